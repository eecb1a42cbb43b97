// A stand-in for the picture decoder, for the tests: it misbehaves as the
// name of the file on its descriptor 0 says, and hands every other file to
// the picture decoder of its kind beside it. Asked for a file's size
// ("info") it always runs the real decoder, so that the import goes on to
// decode; asked to look first ("look"), it answers a small picture's size
// (a JPEG's in YCbCr), then misbehaves in the decode or check it is told
// to go on with.
//
//   …segv…     the header, the buffer, some rows, then a SIGSEGV
//   …spin…     the header, the buffer, some rows, then spins on the processor
//   …stall…    the header, then waits without end, using no processor time
//   …alloc…    the header, then touches memory as fast as it can, without end
//   …allochold… the header, then touches 80 MiB (more than a small budget,
//              less than any kind's bound) and waits without end
//   …garbage…  the header, then records of no form
//   …empty…    the header, then a record of no bytes, then waits without end
//   …emptyheld… the same, with a thread of its own held in a signal handler
//              (as a decoder's own watcher thread could be)
//   …wrapwidth…, …wrapheight… a size whose width or height × 3 wraps to a
//              few bytes, the buffer asked for at it, its rows, done
//   …grow…     the whole picture, then 16 MiB more written past its end
//   …shrink…   the whole picture, its buffer cut to half its size, done
//   …shrinklater… the whole picture, done, and its end; a process it left
//              holding the buffer cuts it to nothing once the buffer's mode
//              changes (the test's sign that the program has taken the
//              picture), a minute at most
//   …linger…   the header, then a record carrying a TCP socket over unsent
//              data with 30 s of linger, whose far end a process it left
//              holds unread; it closes its own copy, then its mode word
//              turns "sent"; …lingerqueued… the same behind a record of no
//              form, so that the socket waits unread in the program's end
//   …script…   plays the file's bytes as its answers, in every mode (the
//              protocol fuzzer's decoder; see PlayScript)
//   …slow…     the whole picture, a row every 30 ms, using almost no
//              processor time (a decoder on a busy machine)
//   …quickcheck… a decoder with a whole core to itself: the header, a check
//              of the data told a tenth at a time at once (as a fax page's
//              or a ZSTD strip's check goes), the buffer, then the rows, each
//              after 30 ms of work on the processor, done
//   …flood…    the header, the buffer, then the same rows told without end
//   …overrun…  the header, the buffer, then more rows told than the picture has
//   …checked…  the header, the check of the data told at 12, 24 and 48 rows,
//              the buffer, every row, done; …checkedback… tells 24 then 12,
//              …checkedpast… a row past the height, …checkedlate… 12 after
//              the buffer, …checkedearly… 12 before the header, and
//              …checkedflood… every row of a picture 4000 rows high
//   …fill W×H… (a file named for its size, "fill 4000x3000.tif") the header
//              of that size, the buffer, every row written (0xFF) and told,
//              then the data refused
//   …together… a check that waits (10 s at most) until another stand-in
//              works on a check beside it, then the header and done (the
//              data refused when none came)
//   …crowd N… a check that works 100 ms, then the header and done, or the
//              data refused when more than N stand-ins worked on checks at
//              once meanwhile
//   …heavy W×H… (named for its size, "heavy 2000x1500.jpg") a look of that
//              size; its check tells the header, takes W × H × 8 bytes more
//              (as a progressive JPEG's coefficients), works 200 ms, done
//   …lookother… a look (and a size read) of 64 × 48, then a header, rows
//              and done of a 640 × 480 picture
//   …lookwait… a look or size read that waits without end before its
//              answer, using no processor time
//   …stays…    the whole picture (a check: the header and done), then waits
//              without end, using no processor time; a look told to end
//              and a size read stay as well; …staysrefused… the header, the
//              data refused, then waits; …staysthread… the whole picture,
//              then its first thread ends while another waits without end
#include <dirent.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "../src/decoder_protocol.h"

namespace {

namespace protocol = image::decoder_protocol;

void Send(uint32_t type, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
  protocol::Message m;
  m.type = type;
  m.a = a;
  m.b = b;
  m.c = c;
  if (send(protocol::kSocketDescriptor, &m, sizeof m, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof m)) std::exit(3);
}

// Header, buffer and the first half of the rows of a w × h picture; the
// buffer's descriptor (-1 for a check).
int HalfWay(bool check, int64_t w, int64_t h) {
  Send(protocol::kHeader, w, h);
  if (check) return -1;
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
  return fd;
}

// The stand-ins (of the program `self`) whose mode word is one of
// `words`, by their process ids: "work" while a check of theirs works,
// "seen" once it saw another.
std::vector<int> ScanStandins(const char* self, std::initializer_list<const char*> words) {
  std::vector<int> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    char path[300], text[4096];
    std::snprintf(path, sizeof path, "/proc/%s/cmdline", e->d_name);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    const ssize_t k = read(fd, text, sizeof text - 1);
    close(fd);
    if (k <= 0) continue;
    text[k] = '\0';
    const size_t first = std::strlen(text);
    if (std::strcmp(text, self) != 0 || first + 1 >= static_cast<size_t>(k)) continue;
    for (const char* word : words)
      if (std::strcmp(text + first + 1, word) == 0) found.push_back(std::atoi(e->d_name));
  }
  closedir(proc);
  return found;
}

// How many of them were so at one moment: those two scans in a row both
// found (one scan reads the processes one after another, so it may count
// one that ended before another began).
int StandinsIn(const char* self, std::initializer_list<const char*> words) {
  const std::vector<int> first = ScanStandins(self, words), second = ScanStandins(self, words);
  return static_cast<int>(std::count_if(first.begin(), first.end(), [&](int pid) {
    return std::find(second.begin(), second.end(), pid) != second.end();
  }));
}

// Sets this stand-in's mode word (as /proc/PID/cmdline shows it).
void SetModeWord(char* mode, const char* word) {
  const size_t n = std::strlen(mode);
  std::memset(mode, 0, n);
  std::memcpy(mode, word, std::min(n, std::strlen(word)));
}

// Waits up to `seconds` for `done`, looking every 2 ms; whether it came.
template <class Done>
bool WaitFor(double seconds, Done done) {
  for (int i = 0; i < static_cast<int>(seconds * 500); ++i) {
    if (done()) return true;
    const timespec pause{0, 2'000'000};
    nanosleep(&pause, nullptr);
  }
  return done();
}

// A loopback TCP connection whose near end has unsent data and 30 s of
// linger: its last close waits that long, its far end (kept by a process
// of its own, which ends once the near end is reset or closed, a minute at
// most) reading nothing. The near end's descriptor, held by this process
// alone, or -1.
int LingeringSocket() {
  const int small = 4096;
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
    return -1;
  }
  const int near = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  setsockopt(near, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  if (connect(near, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return -1;
  const int far = accept(listener, nullptr, nullptr);
  close(listener);
  if (far < 0) return -1;
  // Until the far end's window and the near end's buffer are full.
  const std::vector<char> data(65536, 'x');
  while (send(near, data.data(), data.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
  }
  const linger holds{1, 30};
  if (setsockopt(near, SOL_SOCKET, SO_LINGER, &holds, sizeof holds) != 0) return -1;
  int closed[2];
  if (pipe(closed) != 0) return -1;
  if (fork() == 0) {
    close(near);
    if (write(closed[1], "1", 1) != 1) _exit(1);
    pollfd p{far, POLLRDHUP, 0};
    poll(&p, 1, 60'000);
    _exit(0);
  }
  close(far);
  char byte = 0;
  if (read(closed[0], &byte, 1) != 1) return -1;
  close(closed[0]);
  close(closed[1]);
  return near;
}

// The file's bytes as a decoder's answers, one step each by its first byte:
//   0 T A B C  a record of type T (a byte) and A, B, C (8 bytes each); after
//              a buffer request the program's answer is read, as the
//              decoder does, and the buffer it carried kept
//   1 N …      N bytes (up to a record and 8 more) sent as one record
//   2          a record of no bytes
//   3 T A B C  a record with a descriptor attached
//   4 O        writes a byte at offset O (8 bytes) of the buffer kept
//   5 S        exits with status S
//   6 K        ends by signal K (SIGSEGV, SIGABRT, SIGKILL, SIGTERM)
//   7          closes its socket and waits without end
//   8          reads the program's word, as a decoder waits for it after its
//              look's answer (or the socket's end), whatever it says
//   9          stays: waits without end, its socket open, after whatever it
//              sent last
// The end of the bytes exits with status 0. Missing bytes read as 0.
int PlayScript() {
  std::vector<uint8_t> script;
  uint8_t chunk[4096];
  for (ssize_t n; (n = read(0, chunk, sizeof chunk)) > 0;) script.insert(script.end(), chunk, chunk + n);
  // A write past the buffer is refused by the kernel's file-size limit;
  // that refusal comes as an error, and no core is written for any end.
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  signal(SIGXFSZ, SIG_IGN);
  size_t at = 0;
  auto byte = [&]() -> uint8_t { return at < script.size() ? script[at++] : 0; };
  auto number = [&] {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= uint64_t{byte()} << (8 * i);
    return static_cast<int64_t>(v);
  };
  auto record = [&] {
    protocol::Message m;
    m.type = byte();
    m.a = number();
    m.b = number();
    m.c = number();
    return m;
  };
  int buffer = -1;
  auto answered = [&](const protocol::Message& m) {
    if (m.type != protocol::kBuffer) return;
    const int fd = protocol::ReceiveBuffer(protocol::kSocketDescriptor);
    if (fd >= 0) buffer = fd;
  };
  while (at < script.size()) {
    switch (byte() % 10) {
      case 0: {
        const protocol::Message m = record();
        send(protocol::kSocketDescriptor, &m, sizeof m, MSG_NOSIGNAL);
        answered(m);
        break;
      }
      case 1: {
        char raw[sizeof(protocol::Message) + 8] = {};
        const size_t n = byte() % (sizeof raw + 1);
        for (size_t i = 0; i < n; ++i) raw[i] = static_cast<char>(byte());
        send(protocol::kSocketDescriptor, raw, n, MSG_NOSIGNAL);
        break;
      }
      case 2: send(protocol::kSocketDescriptor, "", 0, MSG_NOSIGNAL); break;
      case 3: {
        const protocol::Message m = record();
        protocol::SendWithDescriptor(protocol::kSocketDescriptor, &m, sizeof m, 0);
        answered(m);
        break;
      }
      case 4: {
        const int64_t offset = number();
        const uint8_t one = 1;
        if (buffer >= 0) pwrite(buffer, &one, 1, static_cast<off_t>(offset & ((int64_t{1} << 40) - 1)));
        break;
      }
      case 5: return byte();
      case 6: {
        const int signals[] = {SIGSEGV, SIGABRT, SIGKILL, SIGTERM};
        signal(SIGSEGV, SIG_DFL);
        signal(SIGABRT, SIG_DFL);
        raise(signals[byte() % 4]);
        return 7;
      }
      case 7:
        close(protocol::kSocketDescriptor);
        for (;;) pause();
      case 8: {
        protocol::Word word;
        recv(protocol::kSocketDescriptor, &word, sizeof word, 0);
        break;
      }
      case 9:
        for (;;) pause();
    }
  }
  return 0;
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
  if (is("script")) return PlayScript();
  // Waits without end, using no processor time.
  auto stay = [] {
    for (;;) pause();
  };
  if (is("lookwait") && (mode == "look" || mode == "info")) stay();
  if ((is("lookother") || is("stays")) && mode == "info") {
    Send(protocol::kInfo, 64, 48, 3);
    if (is("stays")) stay();
    return 0;
  }
  if (mode == "info" || !(is("segv") || is("spin") || is("stall") || is("alloc") || is("garbage") || is("empty") ||
                          is("wrap") || is("grow") || is("slow") || is("flood") || is("overrun") || is("fill ") ||
                          is("checked") || is("quickcheck") || is("together") || is("crowd") || is("shrink") ||
                          is("linger") || is("heavy ") || is("lookother") || is("stays"))) {
    std::string decoder(self);
    decoder = decoder.substr(0, decoder.rfind('/') + 1) + "picture-decoder-" + argv[2];
    execv(decoder.c_str(), argv);
    return 2;
  }
  // The sizes of the files the tests hand it: small pictures.
  constexpr int64_t kW = 64, kH = 48;
  // The size of a file named for it ("fill 4000x3000", "heavy 2000x1500").
  auto namedSize = [&](const char* word, int64_t& w, int64_t& h) {
    long long sw = 0, sh = 0;
    if (std::sscanf(name.c_str() + name.find(word) + std::strlen(word), "%lldx%lld", &sw, &sh) != 2 || sw <= 0 ||
        sh <= 0) {
      std::exit(2);
    }
    w = sw;
    h = sh;
  };
  bool check = mode == "check";
  if (mode == "look") {
    int64_t w = kW, h = kH;
    if (is("heavy ")) namedSize("heavy ", w, h);
    Send(protocol::kInfo, w, h, 3);
    protocol::Word word;
    if (recv(protocol::kSocketDescriptor, &word, sizeof word, 0) != static_cast<ssize_t>(sizeof word) ||
        word.next == protocol::kEnd) {
      if (is("stays")) stay();
      return 0;
    }
    check = word.next == protocol::kCheck;
  }
  if (is("heavy ")) {
    int64_t w = 0, h = 0;
    namedSize("heavy ", w, h);
    Send(protocol::kHeader, w, h);
    const size_t bytes = static_cast<size_t>(w * h * 8);
    auto* held = static_cast<uint8_t*>(std::malloc(bytes));
    if (!held) return 5;
    // Every page written, through a pointer the compiler may not see past.
    volatile uint8_t* pages = held;
    for (size_t at = 0; at < bytes; at += 4096) pages[at] = 1;
    const timespec work{0, 200'000'000};
    nanosleep(&work, nullptr);
    std::free(held);
    if (!check) return 2;
    Send(protocol::kDone);
    return 0;
  }
  if (is("lookother") || is("stays")) {
    const int64_t w = is("lookother") ? 640 : kW, h = is("lookother") ? 480 : kH;
    Send(protocol::kHeader, w, h);
    if (is("staysrefused")) {
      Send(protocol::kRefused, protocol::kData);
      stay();
    }
    if (!check) {
      Send(protocol::kBuffer, w, h);
      const int fd = protocol::ReceiveBuffer(protocol::kSocketDescriptor);
      if (fd < 0) return 3;
      const std::vector<uint8_t> row(static_cast<size_t>(w) * 3, 0x7F);
      for (int64_t y = 0; y < h; ++y) {
        if (pwrite(fd, row.data(), row.size(), static_cast<off_t>(y * w * 3)) != static_cast<ssize_t>(row.size())) {
          return 3;
        }
      }
      Send(protocol::kRows, h);
    }
    Send(protocol::kDone);
    if (is("staysthread")) {
      // Its first thread ends, the process with a thread of its own stays.
      std::thread(stay).detach();
      pthread_exit(nullptr);
    }
    if (is("stays")) stay();
    return 0;
  }
  if (is("together") || is("crowd")) {
    SetModeWord(argv[1], "work");
    bool sound = true;
    if (is("together")) {
      // Once it saw another at work, it stays until that one saw it too.
      sound = WaitFor(10, [&] { return StandinsIn(argv[0], {"work", "seen"}) >= 2; });
      SetModeWord(argv[1], "seen");
      if (sound) WaitFor(10, [&] { return StandinsIn(argv[0], {"work"}) == 0; });
    } else {
      const int most = std::atoi(name.c_str() + name.find("crowd") + 5);
      WaitFor(0.1, [&] {
        const int seen = StandinsIn(argv[0], {"work"});
        sound = sound && seen <= most;
        return false;
      });
    }
    Send(protocol::kHeader, kW, kH);
    if (sound) Send(protocol::kDone);
    else Send(protocol::kRefused, protocol::kData);
    // The leak check a sanitized program makes at its end runs in a process
    // of its own that shares this one's memory, and with it the mode word:
    // "done" keeps it out of the others' counts.
    SetModeWord(argv[1], "done");
    return 0;
  } else if (is("segv")) {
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
  } else if (is("allochold")) {
    Send(protocol::kHeader, kW, kH);
    constexpr size_t kBlock = size_t{16} << 20;
    for (int i = 0; i < 5; ++i) {
      auto* block = static_cast<uint8_t*>(std::malloc(kBlock));
      if (!block) return 5;
      std::memset(block, 1, kBlock);
    }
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
  } else if (is("quickcheck")) {
    Send(protocol::kHeader, kW, kH);
    if (check) {
      Send(protocol::kDone);
      return 0;
    }
    for (int64_t rows = kH / 10; rows < kH; rows += kH / 10) Send(protocol::kChecked, rows);
    Send(protocol::kChecked, kH);
    Send(protocol::kBuffer, kW, kH);
    const int fd = protocol::ReceiveBuffer(protocol::kSocketDescriptor);
    if (fd < 0) return 3;
    const std::vector<uint8_t> row(static_cast<size_t>(kW) * 3, 0x7F);
    for (int64_t y = 0; y < kH; ++y) {
      timespec start{}, now{};
      clock_gettime(CLOCK_MONOTONIC, &start);
      do {
        clock_gettime(CLOCK_MONOTONIC, &now);
      } while ((now.tv_sec - start.tv_sec) * 1'000'000'000 + (now.tv_nsec - start.tv_nsec) < 30'000'000);
      if (pwrite(fd, row.data(), row.size(), static_cast<off_t>(y * kW * 3)) != static_cast<ssize_t>(row.size())) {
        return 3;
      }
      Send(protocol::kRows, y + 1);
    }
    Send(protocol::kDone);
    return 0;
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
    int64_t w = 0, h = 0;
    namedSize("fill ", w, h);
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
  } else if (is("checked")) {
    const int64_t h = is("checkedflood") ? 4000 : kH;
    if (is("checkedearly")) Send(protocol::kChecked, 12);
    Send(protocol::kHeader, kW, h);
    if (check) {
      Send(protocol::kDone);
      return 0;
    }
    if (is("checkedback")) {
      Send(protocol::kChecked, 24);
      Send(protocol::kChecked, 12);
    } else if (is("checkedpast")) {
      Send(protocol::kChecked, h + 1);
    } else if (is("checkedflood")) {
      for (int64_t y = 1; y <= h; ++y) Send(protocol::kChecked, y);
    } else if (!is("checkedlate")) {
      for (const int64_t rows : {12, 24, 48}) Send(protocol::kChecked, rows);
    }
    Send(protocol::kBuffer, kW, h);
    if (protocol::ReceiveBuffer(protocol::kSocketDescriptor) < 0) return 3;
    if (is("checkedlate")) Send(protocol::kChecked, 12);
    Send(protocol::kRows, h);
    Send(protocol::kDone);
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
  } else if (is("empty")) {
    if (is("emptyheld")) {
      // A thread that waits on the socket, then held for good in the
      // handler of a signal sent to it alone.
      signal(SIGUSR1, [](int) {
        for (;;) pause();
      });
      std::thread watcher([] {
        pollfd p{protocol::kSocketDescriptor, 0, 0};
        for (;;) poll(&p, 1, -1);
      });
      pthread_kill(watcher.native_handle(), SIGUSR1);
      watcher.detach();
    }
    Send(protocol::kHeader, kW, kH);
    send(protocol::kSocketDescriptor, "", 0, MSG_NOSIGNAL);
    for (;;) pause();
  } else if (is("wrap")) {
    // 0x5555555555555556 × 3 is 2 modulo 2^64.
    constexpr int64_t kWrapping = 0x5555555555555556;
    const int64_t w = is("wrapwidth") ? kWrapping : 3, h = is("wrapwidth") ? 3 : kWrapping;
    Send(protocol::kHeader, w, h);
    if (check) {
      Send(protocol::kDone);
      return 0;
    }
    Send(protocol::kBuffer, w, h);
    if (protocol::ReceiveBuffer(protocol::kSocketDescriptor) < 0) return 3;
    Send(protocol::kRows, 3);
    Send(protocol::kDone);
    return 0;
  } else if (is("shrink")) {
    const int fd = HalfWay(check, kW, kH);
    if (check) return 0;
    const off_t whole = kW * kH * 3;
    if (is("shrinklater")) {
      struct stat before {};
      if (fstat(fd, &before) != 0) return 6;
      if (fork() == 0) {
        close(protocol::kSocketDescriptor);
        struct stat now {};
        WaitFor(60, [&] { return fstat(fd, &now) != 0 || now.st_mode != before.st_mode; });
        _exit(ftruncate(fd, 0) == 0 ? 0 : 1);
      }
    } else if (ftruncate(fd, whole / 2) != 0) {
      return 6;
    }
    for (int64_t y = kH / 2; y < kH; ++y) Send(protocol::kRows, y + 1);
    Send(protocol::kDone);
    return 0;
  } else if (is("linger")) {
    Send(protocol::kHeader, kW, kH);
    const int near = LingeringSocket();
    if (near < 0) return 6;
    if (is("lingerqueued")) send(protocol::kSocketDescriptor, "?", 1, MSG_NOSIGNAL);
    protocol::Message m;
    m.type = protocol::kRows;
    m.a = 1;
    if (protocol::SendWithDescriptor(protocol::kSocketDescriptor, &m, sizeof m, near) != sizeof m) return 6;
    close(near);
    SetModeWord(argv[1], "sent");
    for (;;) pause();
  } else if (is("grow")) {
    const int fd = HalfWay(check, kW, kH);
    const std::vector<uint8_t> past(size_t{16} << 20, 0x55);
    if (pwrite(fd, past.data(), past.size(), kW * kH * 3) != static_cast<ssize_t>(past.size())) return 6;
    for (int64_t y = kH / 2; y < kH; ++y) Send(protocol::kRows, y + 1);
    Send(protocol::kDone);
    return 0;
  }
  return 2;
}
