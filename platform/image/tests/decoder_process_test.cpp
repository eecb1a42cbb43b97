// The picture decoder's process from the program's side, with a stand-in
// decoder that misbehaves: one that dies by SIGSEGV half-way, spins, stalls,
// allocates past its bound or answers garbage is killed or found dead and
// reaped, its failure told, within its bounds; a cancel ends it at once.
// Nothing it started stays behind. And the real decoder's walls, tried from
// inside it (the tests' copy of it, tests/decoder_tries.h): each try at
// escaping is refused, and the decoder ends with the program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../src/sanitizer.h"
#include "image/decoder_process.h"
#include "image_testing/png_chunks.h"
#include "image_testing/processes.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

class DecoderProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    image::SetDecoderProgramForTesting(STANDIN_DECODER);
    image::SetDecoderBoundsForTesting([this](image::PictureKind) { return bounds_; });
    ASSERT_TRUE(image_testing::ChildProcesses().empty());
  }
  void TearDown() override {
    image::SetDecoderProgramForTesting("");
    image::SetDecoderBoundsForTesting(nullptr);
  }
  // A small PNG whose name tells the stand-in what to do.
  static std::string File(const std::string& name) {
    const std::string path = testing::TempDir() + "/decoder_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << image_testing::GreyPng(64, 48);
    return path;
  }
  // The decoder's messages until it ends, buffers handed over as asked.
  static image::DecoderProcess::Wait Run(image::DecoderProcess& decoder) {
    int buffer = -1;
    image::DecoderProcess::Wait wait;
    for (image::DecoderMessage m; (wait = decoder.Next(m)) == image::DecoderProcess::Wait::kMessage;) {
      if (m.type == image::DecoderMessage::kBuffer) {
        buffer = memfd_create("picture", MFD_CLOEXEC);
        EXPECT_EQ(ftruncate(buffer, m.a * m.b * 3), 0);
        decoder.HandBuffer(buffer);
      }
      if (m.type == image::DecoderMessage::kDone) {
        decoder.Finish();
        break;
      }
    }
    if (buffer >= 0) close(buffer);
    return wait;
  }

  image::DecoderBounds bounds_{.baseBytes = 160 * kMiB, .bytesPerPixel = 8, .ceilingBytes = 1024 * kMiB,
                               .cpuSeconds = 20, .wallSeconds = 20};
};

TEST_F(DecoderProcessTest, AMisbehavingDecoderIsEndedWithinItsBoundsAndReaped) {
  const struct {
    const char* file;
    int cpuSeconds, wallSeconds;
    const char* failure;
  } cases[] = {
      {"segv.png", 20, 20, "ended by signal 11"},
      // Its processor time, far below the wall time.
      {"spin.png", 1, 20, "past its time bound"},
      {"stall.png", 20, 1, "past its time bound"},
      {"alloc.png", 20, 20, "past its memory bound"},
      {"garbage.png", 20, 20, "answered out of form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    bounds_.cpuSeconds = c.cpuSeconds;
    bounds_.wallSeconds = c.wallSeconds;
    const auto start = std::chrono::steady_clock::now();
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(File(c.file), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
    EXPECT_EQ(Run(decoder), image::DecoderProcess::Wait::kFailed);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(decoder.Failure(), c.failure);
    EXPECT_FALSE(decoder.Running());
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
    EXPECT_LT(seconds, std::min(c.cpuSeconds, c.wallSeconds) + 5.0);
    if (std::string(c.file) == "alloc.png") {
      // The watchdog reads the resident size every 2 ms: the decoder, which
      // writes 16 MiB blocks as fast as it can, gets little past the bound.
      const int64_t boundKiB = static_cast<int64_t>(image::DecoderMemoryBound(bounds_, 64, 48) / 1024);
      EXPECT_LT(decoder.PeakKiB(), 2 * boundKiB);
      std::printf("bound %lld KiB, peak %lld KiB, past the bound by %lld KiB\n", static_cast<long long>(boundKiB),
                  static_cast<long long>(decoder.PeakKiB()), static_cast<long long>(decoder.PeakKiB() - boundKiB));
    }
  }
}

TEST_F(DecoderProcessTest, ACancelDuringADecodeEndsTheDecoderAtOnce) {
  // The events that run while the decoder works cancel it, by Cancel or by
  // answering false (a quit), once it has told its header.
  for (const bool byCall : {true, false}) {
    SCOPED_TRACE(byCall ? "Cancel" : "false");
    image::DecoderProcess* running = nullptr;
    bool header = false;
    std::chrono::steady_clock::time_point cancelled;
    image::DecoderProcess decoder([&] {
      if (!header) return true;
      cancelled = std::chrono::steady_clock::now();
      if (byCall) running->Cancel();
      return byCall;
    });
    running = &decoder;
    ASSERT_TRUE(decoder.Start(File("stall.png"), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
    image::DecoderMessage m;
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    ASSERT_EQ(m.type, image::DecoderMessage::kHeader);
    header = true;
    EXPECT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kCancelled);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled).count();
    // Killed and reaped before the wait returned.
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
    EXPECT_FALSE(decoder.Running());
    EXPECT_EQ(decoder.Failure(), "cancelled");
    EXPECT_LT(seconds, 1.0);
  }
}

TEST_F(DecoderProcessTest, TheImportsBudgetHoldsADecoderWhoseBoundIsLarger) {
  // The kind's bound lets the decoder take 160 MiB and more; the budget
  // of 64 MiB ends it first.
  image::SetImportMemoryBudgetForTesting(64 * kMiB);
  struct Reset {
    ~Reset() { image::SetImportMemoryBudgetForTesting(0); }
  } reset;
  image::DecoderProcess decoder;
  ASSERT_TRUE(decoder.Start(File("alloc.png"), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
  EXPECT_EQ(Run(decoder), image::DecoderProcess::Wait::kFailed);
  EXPECT_EQ(decoder.Failure(), "past its memory bound");
  EXPECT_LT(decoder.PeakKiB(), 2 * 64 * 1024);
  EXPECT_TRUE(image_testing::ChildProcesses().empty());
}

TEST_F(DecoderProcessTest, ADecoderThatEndedIsReapedWhileTheProgramWaitsForAnother) {
  // A size look's decoder has answered and ends while the program is busy
  // with a second decode (started from the events of the first one's
  // wait): the ended one is no zombie meanwhile. The real decoder answers
  // the look, under its own bounds.
  image::SetDecoderBoundsForTesting(nullptr);
  image::DecoderProcess look, decode;
  ASSERT_TRUE(look.Start(File("plain.png"), image::PictureKind::kPng, image::DecoderProcess::Mode::kInfo));
  image::DecoderMessage m;
  ASSERT_EQ(look.Next(m), image::DecoderProcess::Wait::kMessage);
  ASSERT_EQ(m.type, image::DecoderMessage::kInfo);
  ASSERT_TRUE(decode.Start(File("stall.png"), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
  ASSERT_EQ(decode.Next(m), image::DecoderProcess::Wait::kMessage);
  ASSERT_EQ(m.type, image::DecoderMessage::kHeader);
  // The look's decoder leaves the process list once it has ended, the
  // stalled one alone stays.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (image_testing::ChildProcesses().size() > 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_EQ(image_testing::ChildProcesses().size(), 1u);
  EXPECT_TRUE(look.Finish());
  decode.Cancel();
  EXPECT_TRUE(image_testing::ChildProcesses().empty());
}

TEST_F(DecoderProcessTest, OutsideTheAddressSanitizerTheKernelHoldsTheDataMappingsToTheCeiling) {
  // A bound at the ceiling: the kernel refuses the memory before the
  // watchdog sees it resident (the sanitizer's shadow leaves the watchdog).
  bounds_.baseBytes = bounds_.ceilingBytes = 256 * kMiB;
  image::DecoderProcess decoder;
  ASSERT_TRUE(decoder.Start(File("alloc.png"), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
  EXPECT_EQ(Run(decoder), image::DecoderProcess::Wait::kFailed);
#if IMAGE_ADDRESS_SANITIZER
  EXPECT_EQ(decoder.Failure(), "past its memory bound");
#else
  EXPECT_EQ(decoder.Failure(), "ended with status 5 before its answer") << "its allocation refused";
#endif
  EXPECT_LT(decoder.PeakKiB(), 2 * 256 * 1024);
  EXPECT_TRUE(image_testing::ChildProcesses().empty());
}

TEST(DecoderProcessStart, AFifoOrAFolderInThePicturesPlaceIsRefusedAtOnceAndStartsNoDecoder) {
  const std::string dir = testing::TempDir() + "/decoder_start_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string fifo = dir + "/picture.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, dir}) {
    image::DecoderProcess decoder;
    EXPECT_FALSE(decoder.Start(path, image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode)) << path;
    EXPECT_FALSE(decoder.Running()) << path;
  }
  EXPECT_TRUE(image_testing::ChildProcesses().empty());
  unlink(fifo.c_str());
  rmdir(dir.c_str());
}

// The real decoder, its tries at escaping made inside its walls.
class DecoderWallsTest : public testing::Test {
 protected:
  void SetUp() override {
    image::SetDecoderProgramForTesting(TRIES_DECODER);
    dir_ = testing::TempDir() + "/decoder_walls_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
  }
  void TearDown() override {
    image::SetDecoderProgramForTesting("");
    image::SetDecoderBoundsForTesting(nullptr);
    std::filesystem::remove_all(dir_);
  }
  // A small PNG whose name names the try.
  std::string File(const std::string& name) const {
    const std::string path = dir_ + "/try-" + name + ".png";
    std::ofstream(path, std::ios::binary) << image_testing::GreyPng(64, 48);
    return path;
  }
  std::string dir_;
};

TEST_F(DecoderWallsTest, EachTryAtEscapingIsRefusedAndTheControlIsAllowed) {
  const char* const tries[] = {
      // The network and files through the kernel's ring; files made,
      // written, read or changed by name or through the picture's own
      // descriptor; memory the watchdog does not see.
      "io_uring", "creat", "open_write", "open_read", "reopen", "memfd_create", "fchmod", "fchown", "fsetxattr",
      "utimensat", "rmdir", "userfaultfd", "keyctl", "personality", "socket", "unshare",
      // The program: its descriptors, its memory and environment, signals
      // to it and to the first process.
      "pidfd_open", "parent_mem", "parent_environ", "process_vm_readv", "ptrace", "kill_parent", "kill_init",
      // New processes and programs, code.
      "fork", "execve", "mmap_exec"};
  int64_t landlock = -1;
  for (const char* name : tries) {
    SCOPED_TRACE(name);
    const std::string path = File(name);
    ASSERT_EQ(mkdir((path + ".dir").c_str(), 0700), 0);
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, image::PictureKind::kPng, image::DecoderProcess::Mode::kCheck));
    image::DecoderMessage m;
    if (decoder.Next(m) == image::DecoderProcess::Wait::kMessage) {
      // Refused, with the error of the wall that refused it.
      ASSERT_EQ(m.type, image::DecoderMessage::kRefused) << "allowed";
      EXPECT_THAT(m.b, testing::AnyOf(EPERM, EACCES, ENOSYS)) << std::strerror(static_cast<int>(m.b));
      landlock = m.c;
      EXPECT_TRUE(decoder.Finish()) << decoder.Failure();
    } else {
      // Or the decoder ended by it.
      EXPECT_THAT(decoder.Failure(), testing::StartsWith("ended by signal"));
    }
    // Nothing made, removed or changed.
    EXPECT_FALSE(std::filesystem::exists(path + ".made"));
    EXPECT_TRUE(std::filesystem::is_directory(path + ".dir"));
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
  }
  // The control: a read of the picture the walls allow, made and told in
  // the same place, so that the table above cannot pass by never trying.
  image::DecoderProcess decoder;
  ASSERT_TRUE(decoder.Start(File("control"), image::PictureKind::kPng, image::DecoderProcess::Mode::kCheck));
  image::DecoderMessage m;
  ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
  EXPECT_EQ(m.type, image::DecoderMessage::kHeader);
  ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
  EXPECT_EQ(m.type, image::DecoderMessage::kDone);
  EXPECT_TRUE(decoder.Finish()) << decoder.Failure();
  std::printf("Landlock ABI of the second wall: %lld (0: the kernel has none)\n", static_cast<long long>(landlock));
}

// The lines of /proc/PID/status named `keys`, "Key:\tvalue" each.
std::string StatusLines(pid_t pid, const std::vector<std::string>& keys) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string out;
  for (std::string line; std::getline(in, line);) {
    for (const std::string& key : keys) {
      if (line.rfind(key + ":", 0) == 0) out += line + "\n";
    }
  }
  return out;
}

TEST_F(DecoderWallsTest, TheDecoderEndsWithTheProgramHoweverItEnds) {
  // Killed: the decoder goes within a second. Stopped, its watchdog with it:
  // the decoder ends itself a little after its wall time.
  const struct {
    const char* how;
    int signal;
    int wallSeconds;
    double within;
  } cases[] = {{"killed", SIGKILL, 60, 1.0}, {"stopped", SIGSTOP, 1, 1 + 2 + 2.0}};
  const std::string stall = File("stall");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      // The program: a decode under way, its decoder waiting.
      close(ready[0]);
      image::DecoderBounds bounds = image::DecoderBoundsFor(image::PictureKind::kPng);
      // The decoder's own wall time is that of the largest picture.
      bounds.cpuSeconds = bounds.cpuCeilingSeconds = 1;
      bounds.wallSeconds = c.wallSeconds;
      image::SetDecoderBoundsForTesting([bounds](image::PictureKind) { return bounds; });
      image::DecoderProcess decoder;
      image::DecoderMessage m;
      if (!decoder.Start(stall, image::PictureKind::kPng, image::DecoderProcess::Mode::kCheck) ||
          decoder.Next(m) != image::DecoderProcess::Wait::kMessage) {
        _exit(1);
      }
      if (write(ready[1], "1", 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    const std::vector<pid_t> decoders = image_testing::ChildProcessesOf(program);
    ASSERT_EQ(decoders.size(), 1u);
    const pid_t decoderPid = decoders[0];
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, decoderPid, 0));
    ASSERT_GE(pidfd, 0);
    // The walls as the kernel tells them: no capability left, no new
    // privileges, a filter.
    std::string expected = "CapInh:\t0000000000000000\nCapPrm:\t0000000000000000\nCapEff:\t0000000000000000\n";
    if (geteuid() == 0) expected += "CapBnd:\t0000000000000000\n";
    expected += "CapAmb:\t0000000000000000\nNoNewPrivs:\t1\nSeccomp:\t2\n";
    EXPECT_EQ(StatusLines(decoderPid, {"CapInh", "CapPrm", "CapEff", geteuid() == 0 ? "CapBnd" : "-", "CapAmb",
                                       "NoNewPrivs", "Seccomp"}),
              expected);
    ASSERT_EQ(image_testing::RunningProcessesInSession(decoderPid).size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(program, c.signal), 0);
    pollfd p{pidfd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, static_cast<int>(c.within * 1000)), 1) << "the decoder outlived the program";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: the decoder ended %.3f s after\n", c.how, seconds);
    close(pidfd);
    EXPECT_TRUE(image_testing::RunningProcessesInSession(decoderPid).empty());
    kill(program, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
  }
}

}  // namespace
