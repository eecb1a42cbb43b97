// A stand-in for the picture decoder, for the tests: it misbehaves as the
// name of the file on its descriptor 0 says, and hands every other file to
// the picture decoder beside it. Asked for a file's size ("info") it always
// runs the real decoder, so that the import goes on to decode.
//
//   …segv…     the header, the buffer, some rows, then a SIGSEGV
//   …spin…     the header, the buffer, some rows, then spins on the processor
//   …stall…    the header, then waits without end, using no processor time
//   …alloc…    the header, then touches memory as fast as it can, without end
//   …garbage…  the header, then records of no form
//   …slow…     the whole picture, a row every 30 ms, using almost no
//              processor time (a decoder on a busy machine)
//   …flood…    the header, the buffer, then the same rows told without end
//   …overrun…  the header, the buffer, then more rows told than the picture has
//   …fill W×H… (a file named for its size, "fill 4000x3000.tif") the header
//              of that size, the buffer, every row written (0xFF) and told,
//              then the data refused
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../src/decoder_protocol.h"

namespace {

namespace protocol = image::decoder_protocol;

void Send(uint32_t type, int64_t a = 0, int64_t b = 0) {
  protocol::Message m;
  m.type = type;
  m.a = a;
  m.b = b;
  if (send(protocol::kSocketDescriptor, &m, sizeof m, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof m)) std::exit(3);
}

// Header, buffer and the first half of the rows of a w × h picture.
void HalfWay(bool check, int64_t w, int64_t h) {
  Send(protocol::kHeader, w, h);
  if (check) return;
  Send(protocol::kBuffer, w, h);
  const int fd = protocol::ReceiveBuffer(protocol::kSocketDescriptor);
  if (fd < 0) std::exit(3);
  const std::vector<uint8_t> row(static_cast<size_t>(w) * 3, 0x7F);
  for (int64_t y = 0; y < h / 2; ++y) {
    if (pwrite(fd, row.data(), row.size(), static_cast<off_t>(y * w * 3)) != static_cast<ssize_t>(row.size())) {
      std::exit(3);
    }
    Send(protocol::kRows, y + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  char self[PATH_MAX] = {}, file[PATH_MAX] = {};
  if (argc != 6 || readlink("/proc/self/exe", self, sizeof self - 1) <= 0 ||
      readlink("/proc/self/fd/0", file, sizeof file - 1) <= 0) {
    return 2;
  }
  const std::string mode = argv[1], name = std::strrchr(file, '/') + 1;
  auto is = [&](const char* word) { return name.find(word) != std::string::npos; };
  if (mode == "info" || !(is("segv") || is("spin") || is("stall") || is("alloc") || is("garbage") || is("slow") ||
                          is("flood") || is("overrun") || is("fill "))) {
    std::string decoder(self);
    decoder = decoder.substr(0, decoder.rfind('/') + 1) + "picture-decoder";
    execv(decoder.c_str(), argv);
    return 2;
  }
  const bool check = mode == "check";
  // The sizes of the files the tests hand it: small pictures.
  constexpr int64_t kW = 64, kH = 48;
  if (is("segv")) {
    HalfWay(check, kW, kH);
    // A write to a page that allows none, with the default action (not the
    // sanitizer's report).
    signal(SIGSEGV, SIG_DFL);
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  } else if (is("spin")) {
    HalfWay(check, kW, kH);
    volatile uint64_t n = 0;
    for (;;) n = n + 1;
  } else if (is("stall")) {
    Send(protocol::kHeader, kW, kH);
    for (;;) pause();
  } else if (is("alloc")) {
    Send(protocol::kHeader, kW, kH);
    // 16 MiB blocks, each written whole, kept.
    constexpr size_t kBlock = size_t{16} << 20;
    for (;;) {
      auto* block = static_cast<uint8_t*>(std::malloc(kBlock));
      if (!block) return 5;
      std::memset(block, 1, kBlock);
    }
  } else if (is("slow")) {
    Send(protocol::kHeader, kW, kH);
    if (check) {
      Send(protocol::kDone);
      return 0;
    }
    Send(protocol::kBuffer, kW, kH);
    const int fd = protocol::ReceiveBuffer(protocol::kSocketDescriptor);
    if (fd < 0) return 3;
    const std::vector<uint8_t> row(static_cast<size_t>(kW) * 3, 0x7F);
    for (int64_t y = 0; y < kH; ++y) {
      const timespec pause{0, 30'000'000};
      nanosleep(&pause, nullptr);
      if (pwrite(fd, row.data(), row.size(), static_cast<off_t>(y * kW * 3)) != static_cast<ssize_t>(row.size())) {
        return 3;
      }
      Send(protocol::kRows, y + 1);
    }
    Send(protocol::kDone);
    return 0;
  } else if (is("fill ")) {
    long long sw = 0, sh = 0;
    if (std::sscanf(name.c_str() + name.find("fill ") + 5, "%lldx%lld", &sw, &sh) != 2 || sw <= 0 || sh <= 0) return 2;
    const int64_t w = sw, h = sh;
    Send(protocol::kHeader, w, h);
    if (check) return 0;
    Send(protocol::kBuffer, w, h);
    const int fd = protocol::ReceiveBuffer(protocol::kSocketDescriptor);
    if (fd < 0) return 3;
    const int64_t rowBytes = w * 3, rows = std::max<int64_t>(1, (int64_t{64} << 20) / rowBytes);
    const std::vector<uint8_t> band(static_cast<size_t>(rowBytes * rows), 0xFF);
    for (int64_t y = 0; y < h; y += rows) {
      const int64_t n = std::min(rows, h - y);
      if (pwrite(fd, band.data(), static_cast<size_t>(n * rowBytes), static_cast<off_t>(y * rowBytes)) !=
          static_cast<ssize_t>(n * rowBytes)) {
        return 3;
      }
      Send(protocol::kRows, y + n);
    }
    Send(protocol::kRefused, protocol::kData);
    return 0;
  } else if (is("flood") || is("overrun")) {
    Send(protocol::kHeader, kW, kH);
    if (check) return 0;
    Send(protocol::kBuffer, kW, kH);
    if (protocol::ReceiveBuffer(protocol::kSocketDescriptor) < 0) return 3;
    if (is("overrun")) Send(protocol::kRows, kH + 1);
    for (;;) Send(protocol::kRows, 1);
  } else if (is("garbage")) {
    Send(protocol::kHeader, kW, kH);
    char noise[sizeof(protocol::Message) + 7];
    for (size_t i = 0; i < sizeof noise; ++i) noise[i] = static_cast<char>(i * 37 + 11);
    send(protocol::kSocketDescriptor, noise, sizeof noise, MSG_NOSIGNAL);
    send(protocol::kSocketDescriptor, noise, sizeof(protocol::Message), MSG_NOSIGNAL);
    for (;;) pause();
  }
  return 2;
}
