// The picture decoder's process from the program's side, with a stand-in
// decoder that misbehaves: one that dies by SIGSEGV half-way, spins, stalls,
// allocates past its bound or answers garbage is killed or found dead and
// reaped, its failure told, within its bounds; a cancel ends it at once.
// Nothing it started stays behind.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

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
      // The kernel's processor-time limit, far below the wall time.
      {"spin.png", 1, 20, "ended by signal 24"},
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
#if defined(__SANITIZE_ADDRESS__)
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

}  // namespace
