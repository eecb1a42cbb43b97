// The messages between a program and its picture decoder: fixed records on
// a sequenced-packet socket, so that every record arrives whole or not at
// all and the buffer's descriptor travels with the answer to its request.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <cstring>

namespace image::decoder_protocol {

constexpr uint32_t kMagic = 0x54504431;  // "TPD1"

// What the decoder tells, in the order it tells it.
enum Type : uint32_t {
  kHeader = 1,   // a = width, b = height: the size the file's decoder reads, before any pixel
  kInfo = 2,     // a = width, b = height, c = the kind's extra (a JPEG's colour space): the answer of "info"
                 // and the first of "look", which then waits for the program's Word
  kBuffer = 3,   // a = width, b = height: asks for the picture's buffer, three bytes a pixel
  kRows = 4,     // a = rows [0, a) written into the buffer
  kDone = 5,     // every row written
  kRefused = 6,  // a = a Refusal: the file is refused
  kChecked = 7,  // a = rows [0, a) of the file decoded by the check its decoder makes of the whole data before it
                 // asks for the buffer (TIFFs whose scheme sets no bound on what its bytes decode to)
};

// The most kChecked records a decoder sends for one picture: it tells its
// check about every hundredth of the height, and the last row.
constexpr int64_t kMaxCheckedReports = 128;

// Why a file is refused, as the imports tell it.
enum Refusal : int64_t {
  kUnreadable = 0,  // no picture of this kind: no word
  kData = 1,        // the data cannot be the declared picture: the kind's message
  kTooLarge = 2,    // the size is refused: the kind's message about the buffer
};

struct Message {
  uint32_t magic = kMagic;
  uint32_t type = 0;
  int64_t a = 0, b = 0, c = 0;
};

// The program's answer to kBuffer: ok 1 with the buffer's descriptor
// attached, or 0 without one.
struct Answer {
  uint32_t magic = kMagic;
  uint32_t ok = 0;
};

// Sends `size` bytes at `data` as one record on `socket`, with `descriptor`
// attached unless it is below 0; the bytes sent, or -1.
inline ssize_t SendWithDescriptor(int socket, const void* data, size_t size, int descriptor) {
  iovec io{const_cast<void*>(data), size};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  char control[CMSG_SPACE(sizeof(int))] = {};
  if (descriptor >= 0) {
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &descriptor, sizeof descriptor);
  }
  return sendmsg(socket, &msg, MSG_NOSIGNAL);
}

// The program's word after the kInfo of "look": what the decoder goes on to
// do with the file it has looked at (kEnd: nothing, it ends), and for a
// decode the JPEG import's colour model.
enum Next : uint32_t {
  kEnd = 0,
  kDecode = 1,
  kCheck = 2,
};

struct Word {
  uint32_t magic = kMagic;
  uint32_t next = kEnd;
  int64_t option = 0;
};

// The program's answer to kBuffer, read from `socket`: the buffer's
// descriptor, -1 when the program has none, -2 for an answer out of form.
inline int ReceiveBuffer(int socket) {
  Answer answer;
  char control[CMSG_SPACE(sizeof(int))] = {};
  iovec io{&answer, sizeof answer};
  msghdr msg{};
  msg.msg_iov = &io;
  msg.msg_iovlen = 1;
  msg.msg_control = control;
  msg.msg_controllen = sizeof control;
  if (recvmsg(socket, &msg, MSG_CMSG_CLOEXEC) != static_cast<ssize_t>(sizeof answer) || answer.magic != kMagic) {
    return -2;
  }
  if (!answer.ok) return -1;
  cmsghdr* c = CMSG_FIRSTHDR(&msg);
  if (!c || c->cmsg_type != SCM_RIGHTS || c->cmsg_len != CMSG_LEN(sizeof(int))) return -2;
  int fd = -1;
  std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
  return fd;
}

// The decoder's descriptors: the file on 0 (read-only), the socket on 1.
constexpr int kFileDescriptor = 0;
constexpr int kSocketDescriptor = 1;

}  // namespace image::decoder_protocol
