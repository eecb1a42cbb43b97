#include "image/decoder_process.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "decoder_protocol.h"
#include "sanitizer.h"
#include "image/dimensions.h"
#include "image/png_probe.h"
#include "regularfile/regularfile.h"
#include "sysinfo/sysinfo.h"

namespace image {
namespace {

namespace protocol = decoder_protocol;

std::mutex gTestingMutex;
std::string gProgram;
std::function<DecoderBounds(PictureKind)> gBounds;
std::atomic<int64_t> gLastPeakKiB{-1};
std::atomic<uint64_t> gBudget{0};
std::atomic<int64_t> gStarts{0};

constexpr uint64_t kMiB = uint64_t{1} << 20;

// The address sanitizer's shadow, redzones and quarantine of freed blocks
// take about as much again as the program's own memory, and its checks make
// decoding two to three times slower.
constexpr bool kSanitized = kAddressSanitizer;
std::atomic<bool> gAbortOnCrash{false};

// How long a decoder may take to end after its last message: its exit, and
// under the sanitizer the leak check it makes at its end.
constexpr std::chrono::milliseconds kGraceAfterLastMessage{kSanitized ? 3000 : 1000};

const char* KindName(PictureKind kind) {
  switch (kind) {
    case PictureKind::kJpeg: return "jpeg";
    case PictureKind::kPng: return "png";
    case PictureKind::kTiff: return "tiff";
    case PictureKind::kHeif: return "heif";
    case PictureKind::kCameraRaw: return "raw";
  }
  return "";
}

const char* ModeName(DecoderProcess::Mode mode) {
  switch (mode) {
    case DecoderProcess::Mode::kDecode: return "decode";
    case DecoderProcess::Mode::kInfo: return "info";
    case DecoderProcess::Mode::kCheck: return "check";
    case DecoderProcess::Mode::kLook: return "look";
  }
  return "";
}

int PidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }
void PidfdKill(int pidfd) { syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0); }

// The text of /proc/PID/NAME, at most `size` - 1 bytes, into `text`; false
// when it cannot be read.
bool ReadProcFile(pid_t pid, const char* name, char* text, size_t size) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/%s", static_cast<int>(pid), name);
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t n = read(fd, text, size - 1);
  close(fd);
  if (n <= 0) return false;
  text[n] = '\0';
  return true;
}

// The decoder's peak resident size in bytes (the kernel's high-water mark
// since it started: a peak between two looks counts too); 0 when it cannot
// be read.
uint64_t PeakResidentBytes(pid_t pid) {
  char text[4096];
  if (!ReadProcFile(pid, "status", text, sizeof text)) return 0;
  const char* line = std::strstr(text, "\nVmHWM:");
  unsigned long long kib = 0;
  if (!line || std::sscanf(line + 7, "%llu", &kib) != 1) return 0;
  return kib * 1024;
}

// Starts `run` on a thread that lives as long as the program and takes
// none of its signals; false when no thread could be started.
bool StartLastingThread(std::function<void()> run) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  bool started = true;
  try {
    std::thread(std::move(run)).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return started;
}

// The one worker of a kind (its Run on a lasting thread of its own), made
// at the first call and again in a forked child, whose copy of the thread
// is gone; nullptr when no thread could start. Called with `mutex` held,
// which a fork holds too.
template <class Worker>
struct Lasting {
  static inline std::mutex mutex;
  static inline Worker* worker = nullptr;
  static Worker* Get() {
    static const bool forkHandled = pthread_atfork([] { mutex.lock(); }, [] { mutex.unlock(); },
                                                   [] {
                                                     worker = nullptr;
                                                     mutex.unlock();
                                                   }) == 0;
    (void)forkHandled;
    if (!worker) {
      auto* made = new Worker;  // never freed: its thread lives as long as the program
      if (!StartLastingThread([made] { made->Run(); })) {
        delete made;
        return nullptr;
      }
      worker = made;
    }
    return worker;
  }
};

// Decoders are started from one thread that lives as long as the program:
// a decoder has the kernel end it when the thread that started it ends
// (its parent-death signal, which it sets before it reads a byte), so the
// end of a thread that merely asked for a decode must not take one with it.
struct Spawner {
  std::mutex mutex;
  std::condition_variable changed;
  const std::function<int()>* job = nullptr;
  int result = 0;
  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return job != nullptr; });
      result = (*job)();
      job = nullptr;
      changed.notify_all();
    }
  }
};

// Runs `spawn` on the lasting thread, one start at a time; its answer, or
// EAGAIN when the thread could not be started.
int SpawnOnLastingThread(const std::function<int()>& spawn) {
  std::lock_guard<std::mutex> once(Lasting<Spawner>::mutex);
  Spawner* spawner = Lasting<Spawner>::Get();
  if (!spawner) return EAGAIN;
  std::unique_lock<std::mutex> lock(spawner->mutex);
  spawner->job = &spawn;
  spawner->changed.notify_all();
  spawner->changed.wait(lock, [spawner] { return spawner->job == nullptr; });
  return spawner->result;
}

// Closes `descriptor` and whatever its queue holds: a socket is reset
// first; a local socket is shut (nothing more can be sent to it) and its
// unread records taken, the descriptors they carry closed the same way, so
// that none is left for the kernel to close as it lingers.
void CloseAsideNow(int descriptor) {
  std::vector<int> left{descriptor};
  // A bound on the records taken: a queue shut holds a finite few.
  for (int records = 0; !left.empty();) {
    const int d = left.back();
    left.pop_back();
    struct stat st {};
    int domain = 0;
    socklen_t size = sizeof domain;
    if (fstat(d, &st) == 0 && S_ISSOCK(st.st_mode)) {
      const linger reset{1, 0};
      setsockopt(d, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      if (getsockopt(d, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 && domain == AF_UNIX) {
        shutdown(d, SHUT_RDWR);
        for (; records < 100'000; ++records) {
          char byte;
          iovec io{&byte, 1};
          char control[CMSG_SPACE(sizeof(int) * 253)];
          msghdr msg{};
          msg.msg_iov = &io;
          msg.msg_iovlen = 1;
          msg.msg_control = control;
          msg.msg_controllen = sizeof control;
          const ssize_t n = recvmsg(d, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
          if (n < 0) break;
          bool carried = false;
          for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
            carried = true;
            for (size_t i = 0; i < (c->cmsg_len - CMSG_LEN(0)) / sizeof(int); ++i) {
              int fd;
              std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
              left.push_back(fd);
            }
          }
          // The end of the queue (an empty record and the end read alike,
          // but the end carries nothing).
          if (n == 0 && !carried) break;
        }
      }
    }
    close(d);
  }
}

// Descriptors whose last close may hold the thread that makes it: a socket
// a decoder sent (a TCP socket with unsent data and a linger time holds its
// closer up to that time), and the program's end of a decoder's socket,
// whose unread records may carry such sockets (closing it closes those, on
// the same thread). They are closed on one lasting thread of their own,
// never the program's; a socket among them is reset first, so that not even
// that thread waits for its linger.
struct Closer {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> descriptors;
  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [this] { return !descriptors.empty(); });
      std::vector<int> now;
      now.swap(descriptors);
      lock.unlock();
      for (const int d : now) CloseAsideNow(d);
      lock.lock();
    }
  }
};

// Hands `descriptor` to the closing thread. Should no thread start, the
// descriptor stays open: a descriptor lost is better than a program held.
void CloseAside(int descriptor) {
  if (descriptor < 0) return;
  std::lock_guard<std::mutex> once(Lasting<Closer>::mutex);
  Closer* closer = Lasting<Closer>::Get();
  if (!closer) return;
  std::lock_guard<std::mutex> lock(closer->mutex);
  closer->descriptors.push_back(descriptor);
  closer->changed.notify_all();
}

// The processor time process `pid` has spent, all its threads, in seconds;
// 0 when it cannot be read.
double ProcessorSeconds(pid_t pid) {
  char text[1024];
  if (!ReadProcFile(pid, "stat", text, sizeof text)) return 0;
  // After the name in parentheses (which may hold anything): state, then
  // eleven fields to utime and stime.
  const char* after = std::strrchr(text, ')');
  unsigned long long user = 0, system = 0;
  if (!after || std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
    return 0;
  }
  static const long ticks = sysconf(_SC_CLK_TCK);
  return static_cast<double>(user + system) / static_cast<double>(ticks > 0 ? ticks : 100);
}

// Whether every thread of process `pid` has begun its end (the kernel
// tears its memory down, which takes a while for a large one): a thread
// that ends alone leaves the others running. False when it cannot be read,
// also when no whole listing of the threads could be taken.
bool Exiting(pid_t pid) {
  std::vector<int> ids;
  if (!sysinfo::ThreadIDs(static_cast<int>(pid), &ids) || ids.empty()) return false;
  for (const int id : ids) {
    char path[96], text[1024];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/stat", static_cast<int>(pid), id);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) close(fd);
    if (n > 0) text[n] = '\0';
    const char* after = n > 0 ? std::strrchr(text, ')') : nullptr;
    unsigned long flags = 0;
    constexpr unsigned long kExiting = 0x4;  // PF_EXITING
    if (!after || std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %lu", &flags) != 1 || !(flags & kExiting))
      return false;
  }
  return true;
}

}  // namespace

DecoderBounds DecoderBoundsFor(PictureKind kind) {
  {
    std::lock_guard<std::mutex> lock(gTestingMutex);
    if (gBounds) return gBounds(kind);
  }
  DecoderBounds b;
  // The most any decoder's working set may be: above what the largest real
  // pictures take (a 150 MP camera raw about 2.4 GB with its working image,
  // a 400 MP progressive JPEG's coefficients 1.2 GB), far below what the
  // size check lets a header declare (16 GiB of RGB alone).
  b.baseBytes = 160 * kMiB;
  b.ceilingBytes = 4096 * kMiB;
  switch (kind) {
    // The first tenth of the rows before the buffer, and a progressive
    // file's coefficients (two bytes a sample, up to three samples a pixel).
    case PictureKind::kJpeg: b.bytesPerPixel = 8; break;
    // The first tenth of the rows, four bytes a pixel, and a row.
    case PictureKind::kPng: b.bytesPerPixel = 2; break;
    // A band as four bytes a pixel and as three, and the strip or tile the
    // library converts (a JBIG strip may be the whole picture).
    case PictureKind::kTiff: b.bytesPerPixel = 6; break;
    // The planes of R, G and B, the YCbCr planes and the decoder's own
    // pictures.
    case PictureKind::kHeif: b.bytesPerPixel = 12; break;
    // The raw data, the processor's working image of four 16-bit samples,
    // its demosaic scratch and the rows of the picture.
    case PictureKind::kCameraRaw: b.bytesPerPixel = 32; break;
  }
  // Processor time, the decoder's own (all its threads), whatever the load
  // of the machine: a ZSTD TIFF or a PNG takes 12 to 25 ms a megapixel, a
  // TIFF of a scheme whose data is read through once before its rows (CCITT,
  // JBIG, ZSTD) twice that; a progressive JPEG and HEIC more, and the raw
  // processor's threads about 80 ms. Each kind gets four to five times its
  // slowest file's need, and 30 s whatever the size.
  b.cpuSeconds = 30;
  switch (kind) {
    case PictureKind::kJpeg:
    case PictureKind::kPng:
    case PictureKind::kTiff: b.cpuSecondsPerMegapixel = 0.1; break;
    case PictureKind::kHeif: b.cpuSecondsPerMegapixel = 0.2; break;
    case PictureKind::kCameraRaw: b.cpuSecondsPerMegapixel = 0.4; break;
  }
  // Real time only as a far backstop against a decoder that waits without
  // working: four times the processor-time bound, so that a decoder given a
  // quarter of a core on a busy machine still ends its work.
  b.wallSeconds = 4 * b.cpuSeconds;
  // Above the bound of the largest picture the size check lets through
  // (16 GiB of RGB, 5,700 megapixels: 600 s), and of the largest HEIC or
  // camera raw the memory ceiling lets through: the kernel's limit.
  b.cpuCeilingSeconds = 900;
  if (kSanitized) {
    // The sanitizer's shadow and quarantine, and its checks, which make the
    // decoding two to three times slower.
    b.baseBytes = 512 * kMiB;
    b.bytesPerPixel *= 3;
    b.ceilingBytes *= 2;
    b.cpuSeconds *= 3;
    b.wallSeconds *= 3;
    b.cpuSecondsPerMegapixel *= 3;
  }
  // A TIFF's header holds its profile, up to the probe's cap.
  if (kind == PictureKind::kTiff) b.baseBytes += TiffDecoderProfileBytes(kMaxProfileBytes);
  return b;
}

double DecoderCpuBound(const DecoderBounds& bounds, int64_t width, int64_t height) {
  double seconds = bounds.cpuSeconds;
  if (width > 0 && height > 0) {
    seconds += bounds.cpuSecondsPerMegapixel * static_cast<double>(width) * static_cast<double>(height) / 1e6;
  }
  return bounds.cpuCeilingSeconds > 0 ? std::min(seconds, static_cast<double>(bounds.cpuCeilingSeconds)) : seconds;
}

double DecoderWallBound(const DecoderBounds& bounds, int64_t width, int64_t height) {
  const double multiple =
      bounds.cpuSeconds > 0 ? static_cast<double>(bounds.wallSeconds) / static_cast<double>(bounds.cpuSeconds) : 1.0;
  return multiple * DecoderCpuBound(bounds, width, height);
}

uint64_t DecoderMemoryBound(const DecoderBounds& bounds, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return bounds.baseBytes;
  const double bytes = static_cast<double>(bounds.baseBytes) +
                       bounds.bytesPerPixel * static_cast<double>(width) * static_cast<double>(height);
  return bytes >= static_cast<double>(bounds.ceilingBytes) ? bounds.ceilingBytes : static_cast<uint64_t>(bytes);
}

uint64_t ImportMemoryBudget() {
  if (const uint64_t forTesting = gBudget) return forTesting;
  const uint64_t quarter = sysinfo::MemoryBytes() / 4, ceiling = uint64_t{8} << 30;
  // A machine whose memory is not known is taken for one of 8 GiB.
  const uint64_t budget = quarter == 0 ? uint64_t{2} << 30 : std::min(quarter, ceiling);
  return kSanitized ? 2 * budget : budget;
}

uint64_t ImportMemoryNeed(PictureKind kind, int64_t width, int64_t height, bool pictureInMemory) {
  const uint64_t bytes = ImageBytes(width, height);
  if (bytes == 0) return UINT64_MAX;
  const uint64_t picture = pictureInMemory ? bytes : 0;
  return picture + DecoderMemoryBound(DecoderBoundsFor(kind), width, height);
}

void SetImportMemoryBudgetForTesting(uint64_t bytes) { gBudget = bytes; }

bool LimitDecoder(pid_t pid, const DecoderBounds& bounds) {
  // Two seconds past the watchdog's largest bound, which judges first.
  const int seconds = std::max(bounds.cpuCeilingSeconds, bounds.cpuSeconds) + 2;
  const rlimit cpu{static_cast<rlim_t>(seconds), static_cast<rlim_t>(seconds + 1)};
  if (prlimit(pid, RLIMIT_CPU, &cpu, nullptr) != 0) return false;
  if (kSanitized) return true;
  const rlimit data{static_cast<rlim_t>(bounds.ceilingBytes), static_cast<rlim_t>(bounds.ceilingBytes)};
  return prlimit(pid, RLIMIT_DATA, &data, nullptr) == 0;
}

void SetDecoderProgramForTesting(const std::string& path) {
  std::lock_guard<std::mutex> lock(gTestingMutex);
  gProgram = path;
}

void AbortOnDecoderCrashForTesting(bool abortOnCrash) { gAbortOnCrash = abortOnCrash; }

void SetDecoderBoundsForTesting(std::function<DecoderBounds(PictureKind)> bounds) {
  std::lock_guard<std::mutex> lock(gTestingMutex);
  gBounds = std::move(bounds);
}

std::string DecoderProgram(PictureKind kind) {
  {
    std::lock_guard<std::mutex> lock(gTestingMutex);
    if (!gProgram.empty()) return gProgram;
  }
  // Beside the running program, in the build tree as in an installed one.
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1) + "picture-decoder-" + KindName(kind);
}

int64_t DecoderStartsForTesting() { return gStarts; }

double DecoderGraceSeconds() { return std::chrono::duration<double>(kGraceAfterLastMessage).count(); }

int64_t LastDecoderPeakKiB() { return gLastPeakKiB; }

DecoderProcess::DecoderProcess(std::function<bool()> letEventsRun) : letEventsRun_(std::move(letEventsRun)) {}

DecoderProcess::~DecoderProcess() { Cancel(); }

bool DecoderProcess::Start(const std::string& path, PictureKind kind, Mode mode, int64_t option) {
  Cancel();
  kind_ = kind;
  mode_ = mode;
  failure_.clear();
  peakKiB_ = -1;
  width_ = height_ = -1;
  rows_ = checked_ = checkedCount_ = 0;
  lookWidth_ = lookHeight_ = -1;
  bufferAsked_ = ended_ = cancelRequested_ = looked_ = pastTime_ = false;
  bounds_ = DecoderBoundsFor(kind);
  cpuBound_ = DecoderCpuBound(bounds_, 0, 0);
  wallBound_ = DecoderWallBound(bounds_, 0, 0);
  // Until the decoder has read the size, a header's worth; HEIF and camera
  // raw read theirs only by decoding their container, within the ceiling.
  budget_ = ImportMemoryBudget();
  memoryBound_ = std::min(kind == PictureKind::kHeif || kind == PictureKind::kCameraRaw ? bounds_.ceilingBytes
                                                                                         : bounds_.baseBytes,
                          budget_);
  const std::string program = DecoderProgram(kind);
  // A FIFO or a device in the picture's place would hold the program at the
  // open itself: only a regular file is handed to the decoder.
  const int file = regularfile::OpenForReading(path);
  if (file < 0) return false;
  int sockets[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sockets) != 0) {
    close(file);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, file, protocol::kFileDescriptor);
  posix_spawn_file_actions_adddup2(&actions, sockets[1], protocol::kSocketDescriptor);
  // The sanitizer's reports go to the program's standard error.
  posix_spawn_file_actions_addclosefrom_np(&actions, kSanitized ? 3 : 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  // The decoder bounds itself by the bounds of the largest size: the size
  // it reads is judged here.
  const int cpuCeiling = std::max(bounds_.cpuCeilingSeconds, bounds_.cpuSeconds);
  const double wallCeiling = bounds_.cpuSeconds > 0 ? static_cast<double>(bounds_.wallSeconds) * cpuCeiling /
                                                          bounds_.cpuSeconds
                                                    : bounds_.wallSeconds;
  const std::string optionText = std::to_string(option), cpuText = std::to_string(cpuCeiling),
                    wallText = std::to_string(std::min<int64_t>(3600, static_cast<int64_t>(std::ceil(wallCeiling))));
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(ModeName(mode)),
                  const_cast<char*>(KindName(kind)), const_cast<char*>(optionText.c_str()),
                  const_cast<char*>(cpuText.c_str()), const_cast<char*>(wallText.c_str()), nullptr};
  char* envp[] = {nullptr};
  pid_t pid = -1;
  const int spawned = SpawnOnLastingThread(
      [&] { return posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp); });
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(file);
  close(sockets[1]);
  if (spawned != 0) {
    close(sockets[0]);
    return false;
  }
  ++gStarts;
  pid_ = pid;
  socket_ = sockets[0];
  pidfd_ = PidfdOpen(pid);
  // The decoder set these limits on itself already; a decoder that did not
  // gets them now (one that set lower ones keeps those).
  LimitDecoder(pid, bounds_);
  if (pidfd_ < 0) {
    // Without a pidfd nothing could kill it safely later: it goes now.
    kill(pid, SIGKILL);
    Reap();
    return false;
  }
  stopWatch_ = false;
  awaitingWord_ = false;
  wallStart_ = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  watchdogKill_ = 0;
  maxResident_ = 0;
  watchdogReaped_ = false;
  watchdog_ = std::thread([this] { Watch(); });
  return true;
}

void DecoderProcess::Watch() {
  // The decoder is reaped here as soon as it has ended, however long the
  // program's main thread is busy elsewhere: no ended decoder stays behind.
  auto reap = [this] {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
    watchdogReaped_ = true;
  };
  pollfd p{pidfd_, POLLIN, 0};
  while (!stopWatch_) {
    // The pidfd turns readable when the decoder ends; until then it is
    // looked at every 2 ms.
    if (poll(&p, 1, 2) != 0) {
      if (p.revents) return reap();
      continue;
    }
    const uint64_t resident = PeakResidentBytes(pid_);
    if (resident > maxResident_) maxResident_ = resident;
    const bool pastMemory = resident > memoryBound_;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() - wallStart_;
    // While it waits for the word after its look, the wait is the
    // program's: its real time does not count.
    const bool pastWall = !awaitingWord_ && wall > wallBound_;
    if (pastMemory || pastWall || ProcessorSeconds(pid_) > cpuBound_) {
      watchdogKill_ = pastMemory ? 1 : 2;
      PidfdKill(pidfd_);
      return reap();
    }
  }
}

void DecoderProcess::Reap() {
  if (pid_ <= 0) return;
  stopWatch_ = true;
  if (watchdog_.joinable()) watchdog_.join();
  int status = status_;
  bool killedRunning = false;
  if (!watchdogReaped_) {
    // A decoder that still runs is killed first: the program never waits
    // for one to end of itself here, whatever it sent or holds.
    pollfd p{pidfd_, POLLIN, 0};
    if (poll(&p, 1, 0) == 0) {
      PidfdKill(pidfd_);
      killedRunning = true;
    }
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // The high-water mark the watchdog read last: the maximum wait4 reports
  // for a child started through vfork, as posix_spawn starts it, counts its
  // parent's memory as well.
  peakKiB_ = static_cast<int64_t>(maxResident_ / 1024);
  gLastPeakKiB = peakKiB_;
  // The kernel's processor-time limit ends it by SIGXCPU, then SIGKILL.
  pastTime_ = watchdogKill_ == 2 || (failure_.empty() && watchdogKill_ == 0 && WIFSIGNALED(status) &&
                                     WTERMSIG(status) == SIGXCPU);
  if (failure_.empty()) {
    if (watchdogKill_ == 1) failure_ = "past its memory bound";
    else if (watchdogKill_ == 2) failure_ = "past its time bound";
    else if (killedRunning && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) failure_ = "stopped answering while it ran";
    else if (WIFSIGNALED(status)) failure_ = std::string("ended by signal ") + std::to_string(WTERMSIG(status));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ended_) {
      failure_ = "ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) +
                 (ended_ ? "" : " before its answer");
    }
  }
  // A death by any signal but the bounds' own (the kernel's processor-time
  // limit, a kill) is a crash: a finding where crashes are looked for.
  if (gAbortOnCrash && WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL && WTERMSIG(status) != SIGXCPU) {
    std::fprintf(stderr, "picture decoder ended by signal %d\n", WTERMSIG(status));
    std::abort();
  }
  if (bufferFile_ >= 0) {
    // The buffer holds the picture and nothing more: a decoder that made
    // its file longer (its file-size limit gone) has failed.
    struct stat st {};
    if (failure_.empty() && fstat(bufferFile_, &st) != 0) failure_ = "left its buffer unreadable";
    else if (failure_.empty() && static_cast<uint64_t>(st.st_size) > bufferBytes_) failure_ = "grew its buffer past the picture";
    else if (failure_.empty() && static_cast<uint64_t>(st.st_size) < bufferBytes_) failure_ = "shrank its buffer below the picture";
    close(bufferFile_);
    bufferFile_ = -1;
  }
  pid_ = -1;
  if (pidfd_ >= 0) close(pidfd_);
  // Its unread records may hold descriptors the decoder sent.
  CloseAside(socket_);
  pidfd_ = socket_ = -1;
}

void DecoderProcess::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
  if (pidfd_ >= 0) PidfdKill(pidfd_);
  Reap();
}

void DecoderProcess::Cancel() {
  if (pid_ <= 0) return;
  cancelRequested_ = true;
  Fail("cancelled");
}

DecoderProcess::Wait DecoderProcess::Next(DecoderMessage& message) {
  for (;;) {
    if (pid_ <= 0) return cancelRequested_ ? Wait::kCancelled : Wait::kFailed;
    protocol::Message m;
    char extra[sizeof m + 1];
    iovec io{extra, sizeof extra};
    msghdr msg{};
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    // Room for the most descriptors one record can carry (the kernel's
    // SCM_MAX_FD): any that did not fit would be closed by the kernel on
    // this thread, which a lingering socket among them would hold.
    char control[CMSG_SPACE(sizeof(int) * 253)];
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(socket_, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // The decoder sends no descriptors: any it sent (with a record of any
    // length, an empty one too) are closed unused, away from this thread.
    bool sentDescriptors = false;
    for (cmsghdr* c = n >= 0 ? CMSG_FIRSTHDR(&msg) : nullptr; c; c = CMSG_NXTHDR(&msg, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
      const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (size_t i = 0; i < count; ++i) {
        int fd;
        std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
        CloseAside(fd);
      }
      sentDescriptors = true;
    }
    if (sentDescriptors) {
      Fail("answered with a descriptor");
      return Wait::kFailed;
    }
    if (n > 0) {
      if (n != static_cast<ssize_t>(sizeof m) || (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC))) {
        Fail("answered out of form");
        return Wait::kFailed;
      }
      std::memcpy(&m, extra, sizeof m);
      if (m.magic != protocol::kMagic) {
        Fail("answered out of form");
        return Wait::kFailed;
      }
      // Each message in its place: anything else is no decoder's answer.
      bool inOrder = !ended_;
      switch (m.type) {
        case protocol::kHeader:
          inOrder = inOrder && mode_ != Mode::kInfo && mode_ != Mode::kLook && width_ < 0 && m.a >= 0 && m.b >= 0;
          // After a look, the decode or check is of the picture the look
          // told: a size of another picture is no answer of the same file.
          if (inOrder && looked_ && (m.a != lookWidth_ || m.b != lookHeight_)) {
            Fail("declared another size than its look");
            return Wait::kFailed;
          }
          if (inOrder) {
            width_ = m.a;
            height_ = m.b;
            SetBoundsOfSize(m.a, m.b);
          }
          break;
        case protocol::kInfo:
          inOrder = inOrder && (mode_ == Mode::kInfo || (mode_ == Mode::kLook && !looked_)) && m.a >= 0 && m.b >= 0;
          // After a look's answer the decoder waits for the word of GoOn.
          if (mode_ == Mode::kLook) {
            looked_ = inOrder;
            awaitingWord_ = inOrder;
            lookWidth_ = m.a;
            lookHeight_ = m.b;
          } else {
            ended_ = inOrder;
          }
          break;
        case protocol::kBuffer:
          inOrder = inOrder && mode_ == Mode::kDecode && !bufferAsked_ && m.a == width_ && m.b == height_ &&
                    CheckImageDimensions(m.a, m.b);
          bufferAsked_ = inOrder;
          break;
        case protocol::kChecked:
          // The decoder's check of the whole data before it asks for the
          // buffer, of a size that passes: growing, within the height, and
          // a few reports at most.
          inOrder = inOrder && mode_ == Mode::kDecode && CheckImageDimensions(width_, height_) && !bufferAsked_ &&
                    m.a > checked_ && m.a <= height_ && checkedCount_ < protocol::kMaxCheckedReports;
          if (inOrder) {
            checked_ = m.a;
            ++checkedCount_;
          }
          break;
        case protocol::kRows:
          inOrder = inOrder && bufferAsked_ && m.a > rows_ && m.a <= height_;
          if (inOrder) rows_ = m.a;
          break;
        case protocol::kDone:
          inOrder = inOrder && (mode_ == Mode::kCheck ? width_ >= 0 : mode_ == Mode::kDecode && bufferAsked_ && rows_ == height_);
          ended_ = inOrder;
          break;
        case protocol::kRefused:
          inOrder = inOrder && m.a >= protocol::kUnreadable && m.a <= protocol::kTooLarge;
          ended_ = inOrder;
          break;
        default: inOrder = false;
      }
      if (!inOrder) {
        Fail("answered out of order");
        return Wait::kFailed;
      }
      message.type = static_cast<DecoderMessage::Type>(m.type);
      message.a = m.a;
      message.b = m.b;
      message.c = m.c;
      return Wait::kMessage;
    }
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      // The socket closed, or an empty record came (a sequenced-packet
      // socket tells them alike): the answer has ended without its end.
      Reap();
      return Wait::kFailed;
    }
    pollfd p[2] = {{socket_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
    const int ready = poll(p, 2, 10);
    if (ready > 0 && !(p[0].revents & POLLIN) && (p[1].revents & POLLIN)) {
      // Ended, and nothing more to read.
      Reap();
      return Wait::kFailed;
    }
    if (letEventsRun_ && !letEventsRun_()) {
      Cancel();
      return Wait::kCancelled;
    }
    if (cancelRequested_) return Wait::kCancelled;
  }
}

void DecoderProcess::SetBoundsOfSize(int64_t width, int64_t height) {
  // A size the check refuses earns no more than no size.
  const bool sized = CheckImageDimensions(width, height);
  memoryBound_ = std::min(DecoderMemoryBound(bounds_, sized ? width : 0, sized ? height : 0), budget_);
  cpuBound_ = DecoderCpuBound(bounds_, sized ? width : 0, sized ? height : 0);
  wallBound_ = DecoderWallBound(bounds_, sized ? width : 0, sized ? height : 0);
}

bool DecoderProcess::HandBuffer(int descriptor) {
  if (pid_ <= 0 || !bufferAsked_) return false;
  if (descriptor >= 0) {
    // The decoder may make no file longer than the buffer as it is handed
    // over (the kernel refuses a write past it), and its size is looked at
    // again once the decoder has ended.
    struct stat st {};
    bufferFile_ = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (bufferFile_ < 0 || fstat(bufferFile_, &st) != 0 || st.st_size <= 0) {
      Fail("had no buffer to write");
      return false;
    }
    bufferBytes_ = static_cast<uint64_t>(st.st_size);
    const rlimit fileSize{static_cast<rlim_t>(bufferBytes_), static_cast<rlim_t>(bufferBytes_)};
    if (prlimit(pid_, RLIMIT_FSIZE, &fileSize, nullptr) != 0) {
      Fail("could not be held to its buffer");
      return false;
    }
  }
  protocol::Answer answer;
  answer.ok = descriptor >= 0 ? 1 : 0;
  if (protocol::SendWithDescriptor(socket_, &answer, sizeof answer, descriptor) != static_cast<ssize_t>(sizeof answer)) {
    Fail("took no buffer");
    return false;
  }
  if (descriptor < 0) {
    // The decoder ends without writing; its end is waited for now.
    ended_ = true;
    Finish();
  }
  return true;
}

bool DecoderProcess::GoOn(Mode mode, int64_t option) {
  if (!Looked() || (mode != Mode::kDecode && mode != Mode::kCheck)) {
    Fail("told to go on out of order");
    return false;
  }
  // The decoder works from the word on, also while the program reads
  // nothing of it (a check ahead of its turn): it has the bounds of the
  // size its look told from then, as it would from its header.
  SetBoundsOfSize(lookWidth_, lookHeight_);
  if (!SendWord(mode == Mode::kDecode ? protocol::kDecode : protocol::kCheck, option)) return false;
  mode_ = mode;
  return true;
}

bool DecoderProcess::SendWord(uint32_t next, int64_t option) {
  // Its real time counts again from the word.
  wallStart_ = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  awaitingWord_ = false;
  protocol::Word word;
  word.next = next;
  word.option = option;
  if (send(socket_, &word, sizeof word, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof word)) {
    Fail("took no word");
    return false;
  }
  return true;
}

bool DecoderProcess::Finish() {
  if (pid_ <= 0) return failure_.empty();
  if (Looked()) {
    // A look that goes no further: the decoder is told to end.
    if (!SendWord(protocol::kEnd, 0)) return false;
    ended_ = true;
  }
  // The decoder ends of itself after its last message, at once: one that
  // stays past a short grace holds the program for nothing it could still
  // tell, and is ended as failed. One whose end is under way (a large
  // picture's memory given back) is let end, within its bounds.
  const auto deadline = std::chrono::steady_clock::now() + kGraceAfterLastMessage;
  pollfd p{pidfd_, POLLIN, 0};
  while (pid_ > 0 && poll(&p, 1, 10) == 0) {
    if (std::chrono::steady_clock::now() > deadline && !Exiting(pid_)) {
      Fail("stayed after its last message");
      return false;
    }
    if (letEventsRun_ && !letEventsRun_()) {
      Cancel();
      return false;
    }
    if (cancelRequested_) return false;
  }
  Reap();
  return failure_.empty();
}

}  // namespace image
