// The picture decoder's process from the program's side, with a stand-in
// decoder that misbehaves: one that dies by SIGSEGV half-way, spins, stalls,
// allocates past its bound or answers garbage is killed or found dead and
// reaped, its failure told, within its bounds; a cancel ends it at once.
// Nothing it started stays behind. And the real decoder's walls, tried from
// inside it (the tests' copy of it, tests/decoder_tries.h): each try at
// escaping is refused, and the decoder ends with the program.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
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
#include <vector>
#include <zlib.h>

#include "../src/decoder_protocol.h"
#include "../src/sanitizer.h"
#include "image/decoder_process.h"
#include "image/dimensions.h"
#include "image/large_picture.h"
#include "image_testing/jpeg_writer.h"
#include "image_testing/picture_files.h"
#include "image_testing/png_chunks.h"
#include "image_testing/processes.h"
#include "image_testing/short_pictures.h"
#include "image_testing/system_writers.h"
#include "image_testing/tiff_writer.h"
#include "test_world/temp_path.h"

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
    const std::string path = test_world::ProgramTempFolder() + "/decoder_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << image_testing::GreyPng(64, 48);
    return path;
  }
  // The decoder's messages until it ends, buffers handed over as asked (a
  // decoder that fails once it told its end: kFailed); `bufferBytes` gets the buffer's size once the decoder is gone.
  static image::DecoderProcess::Wait Run(image::DecoderProcess& decoder, int64_t* bufferBytes = nullptr) {
    int buffer = -1;
    image::DecoderProcess::Wait wait;
    for (image::DecoderMessage m; (wait = decoder.Next(m)) == image::DecoderProcess::Wait::kMessage;) {
      if (m.type == image::DecoderMessage::kBuffer) {
        buffer = memfd_create("picture", MFD_CLOEXEC);
        EXPECT_EQ(ftruncate(buffer, static_cast<off_t>(image::ImageBytes(m.a, m.b))), 0);
        decoder.HandBuffer(buffer);
      }
      if (m.type == image::DecoderMessage::kDone) {
        if (!decoder.Finish()) wait = image::DecoderProcess::Wait::kFailed;
        break;
      }
    }
    struct stat st {};
    if (bufferBytes) *bufferBytes = buffer >= 0 && fstat(buffer, &st) == 0 ? st.st_size : -1;
    if (buffer >= 0) close(buffer);
    return wait;
  }

  // The stand-in decoder (this process's one child) once its mode word is
  // `word`, 10 s at most; -1 when it did not get there.
  static pid_t WaitForModeWord(const std::string& word) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      for (const pid_t child : image_testing::ChildProcesses()) {
        std::ifstream in("/proc/" + std::to_string(child) + "/cmdline");
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t first = line.find('\0');
        if (first != std::string::npos && line.compare(first + 1, word.size() + 1, word + '\0') == 0) return child;
      }
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::yield();
    }
  }

  image::DecoderBounds bounds_{.baseBytes = 160 * kMiB, .bytesPerPixel = 8, .ceilingBytes = 1024 * kMiB,
                               .cpuSeconds = 20, .wallSeconds = 20};
};

TEST_F(DecoderProcessTest, AMisbehavingDecoderIsEndedWithinItsBoundsAndReaped) {
  const struct {
    const char* file;
    int cpuSeconds, wallSeconds;
    const char* failure;
    // Refused at once, by the program's own look at what came.
    bool atOnce = false;
    // The buffer's size once the decoder is gone.
    int64_t bufferBytes = 64 * 48 * 3;
    // The mode word the stand-in shows once it is ready to be read.
    const char* ready = nullptr;
  } cases[] = {
      {"segv.png", 20, 20, "ended by signal 11"},
      // Its processor time, far below the wall time.
      {"spin.png", 1, 20, "past its time bound"},
      {"stall.png", 20, 1, "past its time bound"},
      {"alloc.png", 20, 20, "past its memory bound"},
      {"garbage.png", 20, 20, "answered out of form", true},
      // An empty record reads as the socket's end; the decoder that sent it
      // is killed, not waited for, also while its own threads are held.
      {"empty.png", 20, 20, "stopped answering while it ran", true},
      {"emptyheld.png", 20, 20, "stopped answering while it ran", true},
      // A size whose bytes wrap is no size: its buffer is never handed over.
      {"wrapwidth.png", 20, 20, "answered out of order", true},
      {"wrapheight.png", 20, 20, "answered out of order", true},
      // A write past the picture's buffer: the kernel's file-size limit
      // (SIGXFSZ) ends the decoder and the buffer keeps its size.
      {"grow.png", 20, 20, "ended by signal 25", true},
      // Cut short before its end: told as such.
      {"shrink.png", 20, 20, "shrank its buffer below the picture", true, 64 * 48 * 3 / 2},
      // A TCP socket over unsent data, lingering 30 s, sent with a record
      // and held by the program alone: refused, and never closed on the
      // program's thread (which its linger would hold); nor when it waits
      // unread behind a record of no form.
      {"linger.png", 20, 20, "answered with a descriptor", true, -1, "sent"},
      {"lingerqueued.png", 20, 20, "answered out of form", true, -1, "sent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    bounds_.cpuSeconds = c.cpuSeconds;
    bounds_.wallSeconds = c.wallSeconds;
    const auto start = std::chrono::steady_clock::now();
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(File(c.file), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
    pid_t decoderPid = -1;
    if (c.ready) {
      decoderPid = WaitForModeWord(c.ready);
      ASSERT_GT(decoderPid, 0) << "the stand-in never got ready";
    }
    const auto reading = std::chrono::steady_clock::now();
    int64_t bufferBytes = -1;
    EXPECT_EQ(Run(decoder, &bufferBytes), image::DecoderProcess::Wait::kFailed);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    EXPECT_EQ(decoder.Failure(), c.failure);
    EXPECT_FALSE(decoder.Running());
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
    EXPECT_LT(seconds, c.atOnce ? 1.0 : std::min(c.cpuSeconds, c.wallSeconds) + 5.0);
    if (c.ready) {
      EXPECT_LT(std::chrono::duration<double>(end - reading).count(), 1.0) << "the program was held";
    }
    if (c.atOnce) std::printf("%s: refused, the decoder gone, %.3f s after its start\n", c.file, seconds);
    if (bufferBytes >= 0) {
      EXPECT_EQ(bufferBytes, c.bufferBytes) << "the buffer changed its size";
    }
    if (decoderPid > 0) {
      // The socket was closed, reset (its far end's holder sees that and
      // ends): refused, not kept open.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!image_testing::RunningProcessesInSession(decoderPid).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
      }
      EXPECT_TRUE(image_testing::RunningProcessesInSession(decoderPid).empty()) << "the socket was kept open";
    }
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

// A decode or check after a look is of the picture the look told: a header
// of another size is refused, the decoder killed; the control tells the
// same size and ends in its picture.
TEST_F(DecoderProcessTest, ADecodeAfterALookThatDeclaresAnotherSizeIsRefused) {
  using Mode = image::DecoderProcess::Mode;
  const struct {
    const char* file;
    Mode after;
    const char* failure;
  } cases[] = {
      {"lookother.png", Mode::kDecode, "declared another size than its look"},
      {"lookother.png", Mode::kCheck, "declared another size than its look"},
      {"checked.png", Mode::kDecode, ""},
      {"checked.png", Mode::kCheck, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.after == Mode::kCheck ? " check" : " decode"));
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(File(c.file), image::PictureKind::kPng, Mode::kLook));
    image::DecoderMessage m;
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    ASSERT_EQ(m.type, image::DecoderMessage::kInfo);
    EXPECT_EQ(m.a, 64);
    EXPECT_EQ(m.b, 48);
    ASSERT_TRUE(decoder.GoOn(c.after));
    EXPECT_EQ(Run(decoder), *c.failure ? image::DecoderProcess::Wait::kFailed : image::DecoderProcess::Wait::kMessage);
    EXPECT_EQ(decoder.Failure(), c.failure);
    EXPECT_FALSE(decoder.Running());
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
  }
}

// A look that waits for its word is the program's wait: the decoder's real
// time does not count meanwhile and counts from the word, so that a check
// that waited its turn past the backstop still ends in its answer; one that
// then stalls is ended at the backstop after the word.
TEST_F(DecoderProcessTest, TheRealTimeOfADecodeAfterALookIsCountedFromTheWord) {
  bounds_.cpuSeconds = bounds_.wallSeconds = 1;
  const struct {
    const char* file;
    const char* failure;
  } cases[] = {{"checked.png", ""}, {"stall.png", "past its time bound"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(File(c.file), image::PictureKind::kPng, image::DecoderProcess::Mode::kLook));
    image::DecoderMessage m;
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    // The time passing is what is tried: the wait goes past the backstop.
    const auto looked = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - looked < std::chrono::milliseconds(1300)) {
      pollfd none{-1, 0, 0};
      poll(&none, 1, 50);
    }
    ASSERT_TRUE(decoder.Looked()) << decoder.Failure();
    const auto word = std::chrono::steady_clock::now();
    ASSERT_TRUE(decoder.GoOn(image::DecoderProcess::Mode::kCheck));
    Run(decoder);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - word).count();
    EXPECT_EQ(decoder.Failure(), c.failure);
    EXPECT_GE(seconds, *c.failure ? 0.9 : 0.0) << "the backstop counted from the word";
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
  }
}

// A decoder ends of itself at once after its last message (done, a refusal,
// a size read's answer, a look told to end): one that stays is ended a
// short grace after it, as failed, far before its real-time backstop; the
// controls end of themselves within the grace.
TEST_F(DecoderProcessTest, ADecoderThatStaysAfterItsLastMessageIsEndedAfterAShortGrace) {
  using Mode = image::DecoderProcess::Mode;
  const struct {
    const char* file;
    Mode mode;
    bool stays;
  } cases[] = {
      {"stays.png", Mode::kDecode, true},  {"staysrefused.png", Mode::kDecode, true},
      // Its first thread ended, the others are not: it has not begun its end.
      {"staysthread.png", Mode::kDecode, true},
      {"stays.png", Mode::kCheck, true},   {"stays.png", Mode::kInfo, true},
      {"stays.png", Mode::kLook, true},    {"checked.png", Mode::kDecode, false},
      {"checked.png", Mode::kCheck, false}, {"lookother.png", Mode::kInfo, false},
      {"checked.png", Mode::kLook, false},
  };
  const double grace = image::DecoderGraceSeconds();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.mode)));
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(File(c.file), image::PictureKind::kPng, c.mode));
    // Its messages up to its last: a look's answer is its last when it is
    // told to end.
    image::DecoderMessage m;
    int buffer = -1;
    for (bool last = false; !last;) {
      ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage) << decoder.Failure();
      if (m.type == image::DecoderMessage::kBuffer) {
        buffer = memfd_create("picture", MFD_CLOEXEC);
        ASSERT_EQ(ftruncate(buffer, static_cast<off_t>(image::ImageBytes(m.a, m.b))), 0);
        ASSERT_TRUE(decoder.HandBuffer(buffer));
      }
      last = m.type == image::DecoderMessage::kDone || m.type == image::DecoderMessage::kRefused ||
             m.type == image::DecoderMessage::kInfo;
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(decoder.Finish(), !c.stays);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (buffer >= 0) close(buffer);
    EXPECT_EQ(decoder.Failure(), c.stays ? "stayed after its last message" : "");
    EXPECT_GE(seconds, c.stays ? grace : 0.0);
    EXPECT_LT(seconds, c.stays ? grace + 1.0 : grace);
    std::printf("%s mode %d: the program waited %.3f s after the last message\n", c.file, static_cast<int>(c.mode),
                seconds);
    EXPECT_FALSE(decoder.Running());
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
  }
}

TEST_F(DecoderProcessTest, TheChecksProgressIsTakenAfterTheHeaderAndBeforeTheBufferAlone) {
  const struct {
    const char* file;
    const char* failure;  // "": the decode ends in its picture
    std::vector<int64_t> checked;
  } cases[] = {
      {"checked.png", "", {12, 24, 48}},
      {"checkedback.png", "answered out of order", {24}},
      {"checkedpast.png", "answered out of order", {}},
      {"checkedlate.png", "answered out of order", {}},
      {"checkedearly.png", "answered out of order", {}},
      // Growing and within the height, but told row by row: a flood.
      {"checkedflood.png", "answered out of order", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(File(c.file), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
    std::vector<int64_t> checked;
    bool buffer = false, done = false;
    image::DecoderProcess::Wait wait;
    for (image::DecoderMessage m; (wait = decoder.Next(m)) == image::DecoderProcess::Wait::kMessage;) {
      if (m.type == image::DecoderMessage::kChecked) {
        EXPECT_FALSE(buffer) << "told after the buffer";
        checked.push_back(m.a);
      }
      if (m.type == image::DecoderMessage::kBuffer) {
        buffer = true;
        const int fd = memfd_create("picture", MFD_CLOEXEC);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(image::ImageBytes(m.a, m.b))), 0);
        decoder.HandBuffer(fd);
        close(fd);
      }
      if (m.type == image::DecoderMessage::kDone) {
        done = decoder.Finish();
        break;
      }
    }
    EXPECT_EQ(decoder.Failure(), c.failure);
    EXPECT_EQ(done, *c.failure == '\0');
    if (std::string(c.file) == "checkedflood.png") {
      EXPECT_EQ(static_cast<int64_t>(checked.size()), image::decoder_protocol::kMaxCheckedReports)
          << "a bounded few, then the decoder is ended";
    } else {
      EXPECT_EQ(checked, c.checked);
    }
    EXPECT_FALSE(decoder.Running());
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
  }
}

TEST_F(DecoderProcessTest, ABackingFileCutShortAfterTheDecodersEndReadsAsDamagedRowsNeverAsTheProgramsEnd) {
  // The decoder leaves a process holding the backing file it was handed,
  // which cuts it to nothing once the program has taken the picture: the
  // rows read after that are zeros, and the picture tells itself damaged.
  // The control: the real decoder's rows in the same kind of file, under
  // its own bounds.
  image::SetDecoderBoundsForTesting(nullptr);
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "control");
    const std::string backing = File(cut ? "shrinklater.back" : "plain.back");
    image::LargePicture picture(64, 48, image::kBackingBlockBytes, backing);
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(File(cut ? "shrinklater.png" : "plain.png"), image::PictureKind::kPng,
                              image::DecoderProcess::Mode::kDecode));
    bool done = false;
    for (image::DecoderMessage m; !done && decoder.Next(m) == image::DecoderProcess::Wait::kMessage;) {
      if (m.type == image::DecoderMessage::kBuffer) {
        ASSERT_TRUE(decoder.HandBuffer(picture.Descriptor()));
      }
      if (m.type == image::DecoderMessage::kDone) done = true;
    }
    ASSERT_TRUE(done) << decoder.Failure();
    ASSERT_TRUE(decoder.Finish()) << decoder.Failure();
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
    // The sign for the process left behind, then its cut.
    ASSERT_EQ(fchmod(picture.Descriptor(), 0640), 0);
    struct stat st {};
    if (cut) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (fstat(picture.Descriptor(), &st) == 0 && st.st_size > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
      }
      ASSERT_EQ(st.st_size, 0) << "never cut";
    }
    for (int64_t y = 0; y < 48; ++y) {
      const std::string row = picture.RowInFormat(y, image::kFormatRGB);
      ASSERT_EQ(row.size(), 64u * 3);
      // The grey of x + 3y, or nothing.
      EXPECT_EQ(static_cast<uint8_t>(row[10 * 3]), cut ? 0 : 10 + 3 * y) << y;
    }
    EXPECT_EQ(picture.Damaged(), cut);
    picture.Close();
    unlink(backing.c_str());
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
  // The kind's bound lets the decoder take 160 MiB and more; a decoder that
  // holds 80 MiB stays within it, and the budget of 64 MiB ends it. (How
  // far a decoder that allocates without end gets past its bound depends on
  // when the watchdog's next look comes, which a busy machine delays.)
  image::SetImportMemoryBudgetForTesting(64 * kMiB);
  struct Reset {
    ~Reset() { image::SetImportMemoryBudgetForTesting(0); }
  } reset;
  ASSERT_LT(80 * kMiB + 64 * kMiB, image::DecoderMemoryBound(bounds_, 64, 48));
  image::DecoderProcess decoder;
  ASSERT_TRUE(decoder.Start(File("allochold.png"), image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
  EXPECT_EQ(Run(decoder), image::DecoderProcess::Wait::kFailed);
  EXPECT_EQ(decoder.Failure(), "past its memory bound");
  EXPECT_GT(decoder.PeakKiB(), 64 * 1024);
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

// The capability mask that /proc/self/status shows under `key`.
uint64_t OwnCapabilities(const std::string& key) {
  const std::string line = StatusLines(getpid(), {key});
  return line.empty() ? 0 : std::stoull(line.substr(key.size() + 2), nullptr, 16);
}

// Whether a decoder this process starts may empty its bounding set: it
// holds CAP_SETPCAP after its exec, which gives it this process's bounding
// set when it runs as root and only the ambient set otherwise. An ordinary
// user's decoder may not, and keeps the bounding set it was given: holding
// no capability, under no new privileges, it gains none from it.
bool DecoderMayEmptyItsBoundingSet() {
  const uint64_t starts = OwnCapabilities(geteuid() == 0 ? "CapBnd" : "CapAmb");
  return ((starts >> CAP_SETPCAP) & 1) != 0;
}

// The fields of /proc/PID/status that show the decoder's walls, each as it
// reads behind them: no capability in any set (the bounding set where the
// decoder may empty it), no new privileges, a system-call filter.
const std::vector<std::pair<std::string, std::string>>& WalledFields() {
  static const std::vector<std::pair<std::string, std::string>> fields = [] {
    std::vector<std::pair<std::string, std::string>> all;
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb"}) {
      if (std::string(set) != "CapBnd" || DecoderMayEmptyItsBoundingSet()) all.emplace_back(set, "0000000000000000");
    }
    all.emplace_back("NoNewPrivs", "1");
    all.emplace_back("Seccomp", "2");
    return all;
  }();
  return fields;
}

// Those fields of process `pid`, and as they read behind the walls.
std::string WallLines(pid_t pid) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : WalledFields()) keys.push_back(key);
  return StatusLines(pid, keys);
}
std::string WalledLines() {
  std::string lines;
  for (const auto& [key, value] : WalledFields()) lines += key + ":\t" + value + "\n";
  return lines;
}

// The control of the walls' reading: a child of this process without the
// walls, which raises what it holds into its inheritable and ambient sets
// and waits to be ended. Where this process holds no capability (an
// ordinary user's), the child takes a user namespace of its own, in which
// it holds every one, so that each field reads otherwise than behind the
// walls for either user. -1 when the kernel refused it that.
pid_t StartUnwalledChild() {
  const bool namespaced = OwnCapabilities("CapEff") == 0;
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    if (namespaced && unshare(CLONE_NEWUSER) != 0) _exit(1);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) _exit(1);
    for (auto& d : data) d.inheritable = d.permitted;
    if (syscall(SYS_capset, &header, data) != 0) _exit(1);
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_SETPCAP, 0, 0) != 0) _exit(1);
    if (write(ready[1], "1", 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char byte = 0;
  const bool started = child > 0 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (child > 0 && !started) waitpid(child, nullptr, 0);
  return started ? child : -1;
}

TEST(DecoderWallsReading, AProcessWithoutTheWallsReadsOtherwiseInEveryField) {
  const pid_t child = StartUnwalledChild();
  ASSERT_GT(child, 0) << "the kernel refused the control a user namespace or the raise of a capability";
  // Every field the decoders' tests assert, the bounding set too, read
  // from a process without the walls: none reads as it does behind them.
  const std::string unwalled =
      StatusLines(child, {"CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb", "NoNewPrivs", "Seccomp"});
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  for (const char* key : {"CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb"}) {
    EXPECT_THAT(unwalled, testing::HasSubstr(std::string(key) + ":\t"));
    EXPECT_THAT(unwalled, testing::Not(testing::HasSubstr(std::string(key) + ":\t0000000000000000\n")));
  }
  EXPECT_THAT(unwalled, testing::HasSubstr("NoNewPrivs:\t0\n"));
  EXPECT_THAT(unwalled, testing::HasSubstr("Seccomp:\t0\n"));
  std::printf("the decoders' bounding set is %s\n",
              DecoderMayEmptyItsBoundingSet() ? "emptied (they start with CAP_SETPCAP)"
                                              : "kept (they start without CAP_SETPCAP, as an ordinary user's do)");
}

// The state letter of process `pid` ('\0' when it is gone).
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() ? '\0' : line[end + 2];
}

TEST_F(DecoderWallsTest, TheDecoderEndsWithTheProgramHoweverItEnds) {
  // Killed: the decoder goes within a second, also one that has stopped
  // every thread of its own (the kernel ends it, not its watcher). Stopped,
  // its watchdog with it: the decoder ends itself a little after its wall
  // time.
  const struct {
    const char* how;
    const char* file;
    int signal;
    int wallSeconds;
    double within;
  } cases[] = {{"killed", "stall", SIGKILL, 60, 1.0},
               {"killed, the decoder's threads held", "held", SIGKILL, 60, 1.0},
               {"stopped", "stall", SIGSTOP, 1, 1 + 2 + 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const std::string stall = File(c.file);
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
    EXPECT_EQ(WallLines(decoderPid), WalledLines());
    ASSERT_EQ(image_testing::RunningProcessesInSession(decoderPid).size(), 1u);
    if (std::string(c.file) == "held") {
      // Until the decoder has stopped itself.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (ProcessState(decoderPid) != 'T' && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      ASSERT_EQ(ProcessState(decoderPid), 'T');
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(program, c.signal), 0);
    pollfd p{pidfd, POLLIN, 0};
    const bool ended = poll(&p, 1, static_cast<int>(c.within * 1000)) == 1;
    EXPECT_TRUE(ended) << "the decoder outlived the program";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: the decoder ended %.3f s after\n", c.how, seconds);
    if (!ended) syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
    close(pidfd);
    EXPECT_TRUE(image_testing::RunningProcessesInSession(decoderPid).empty());
    kill(program, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
  }
}

// The real decoder programs, one for each kind: a small picture of each.
class DecoderProgramsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(image_testing::ChildProcesses().empty()); }
  static std::string Path(const std::string& name) {
    return test_world::ProgramTempFolder() + "/programs_" + std::to_string(getpid()) + "_" + name;
  }
  static std::string Picture(image::PictureKind kind, int w, int h) {
    image_testing::RgbPicture p(w, h);
    for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = static_cast<uint8_t>(i * 7);
    std::string path;
    bool ok = false;
    switch (kind) {
      case image::PictureKind::kJpeg:
        ok = image_testing::WriteJpeg(path = Path("p.jpg"), image_testing::PatternJpeg(w, h, image_testing::JpegKind::kYCbCr));
        break;
      case image::PictureKind::kPng:
        ok = image_testing::SavePicture(path = Path("p.png"), p, image_testing::PixelLayout::kRGB8,
                                        image_testing::FileFormat::kPNG);
        break;
      case image::PictureKind::kTiff:
        ok = image_testing::SavePicture(path = Path("p.tif"), p, image_testing::PixelLayout::kRGB8,
                                        image_testing::FileFormat::kLzwTIFF);
        break;
      case image::PictureKind::kHeif: ok = image_testing::WriteHeic(path = Path("p.heic"), w, h, p.rgb); break;
      case image::PictureKind::kCameraRaw: {
        image_testing::BayerDng dng;
        dng.width = w;
        dng.height = h;
        dng.site = [](int x, int y) { return static_cast<uint16_t>((x * 7 + y * 3) % 4096 * 16); };
        ok = image_testing::WriteBayerDng(path = Path("p.dng"), dng);
        break;
      }
    }
    EXPECT_TRUE(ok);
    return path;
  }
  // The decoder's messages after its start or GoOn until it ends, into a
  // buffer of its own; the kRows counts told, and the kChecked ones (which
  // come before the buffer) into `checked`.
  static bool Decode(image::DecoderProcess& decoder, std::vector<int64_t>& rows,
                     std::vector<int64_t>* checked = nullptr) {
    int buffer = -1;
    bool done = false;
    for (image::DecoderMessage m; decoder.Next(m) == image::DecoderProcess::Wait::kMessage;) {
      if (m.type == image::DecoderMessage::kChecked && checked) {
        EXPECT_LT(buffer, 0);
        checked->push_back(m.a);
      } else if (m.type == image::DecoderMessage::kBuffer) {
        buffer = memfd_create("picture", MFD_CLOEXEC);
        EXPECT_EQ(ftruncate(buffer, m.a * m.b * 3), 0);
        decoder.HandBuffer(buffer);
      } else if (m.type == image::DecoderMessage::kRows) {
        rows.push_back(m.a);
      } else if (m.type == image::DecoderMessage::kDone) {
        done = decoder.Finish();
        break;
      } else if (m.type != image::DecoderMessage::kHeader) {
        break;
      }
    }
    if (buffer >= 0) close(buffer);
    return done;
  }
};

TEST_F(DecoderProgramsTest, EachKindsProgramHoldsItsWallsAndMapsNoOtherKindsLibrary) {
  // Looked at, each kind's decoder waits for the program's word behind its
  // walls: its filter up, no capability, and no other kind's library in
  // its memory. (A TIFF's own codecs include JPEG; a raw's lossy data too.)
  struct Case {
    image::PictureKind kind;
    std::vector<std::string> foreign;
  } cases[] = {
      {image::PictureKind::kJpeg, {"libpng", "libtiff", "libheif", "libde265", "libx265", "libraw"}},
      {image::PictureKind::kPng, {"libjpeg", "libtiff", "libheif", "libde265", "libx265", "libraw"}},
      {image::PictureKind::kTiff, {"libpng", "libheif", "libde265", "libx265", "libraw"}},
      {image::PictureKind::kHeif, {"libjpeg", "libpng", "libtiff", "libraw"}},
      {image::PictureKind::kCameraRaw, {"libpng", "libtiff", "libheif", "libde265", "libx265"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(Picture(c.kind, 64, 48), c.kind, image::DecoderProcess::Mode::kLook));
    image::DecoderMessage m;
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    ASSERT_EQ(m.type, image::DecoderMessage::kInfo);
    EXPECT_EQ(m.a, 64);
    EXPECT_EQ(m.b, 48);
    ASSERT_TRUE(decoder.Looked());
    const std::vector<pid_t> children = image_testing::ChildProcesses();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(WallLines(children[0]), WalledLines());
    std::ifstream maps("/proc/" + std::to_string(children[0]) + "/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(mapped.empty());
    for (const std::string& library : c.foreign) EXPECT_THAT(mapped, testing::Not(testing::HasSubstr(library)));
    // Told to end, it ends of itself.
    EXPECT_TRUE(decoder.Finish()) << decoder.Failure();
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
  }
}

TEST_F(DecoderProgramsTest, ASizeLookAndTheDecodeAfterItTakeOneDecoder) {
  for (const image::PictureKind kind : {image::PictureKind::kJpeg, image::PictureKind::kPng, image::PictureKind::kHeif}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = Picture(kind, 64, 48);
    const int64_t before = image::DecoderStartsForTesting();
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, kind, image::DecoderProcess::Mode::kLook, 0));
    image::DecoderMessage m;
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    ASSERT_EQ(m.type, image::DecoderMessage::kInfo);
    ASSERT_TRUE(decoder.GoOn(image::DecoderProcess::Mode::kDecode, 2));
    std::vector<int64_t> rows;
    EXPECT_TRUE(Decode(decoder, rows)) << decoder.Failure();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 48);
    // And a check after a look.
    ASSERT_TRUE(decoder.Start(path, kind, image::DecoderProcess::Mode::kLook, 0));
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    ASSERT_TRUE(decoder.GoOn(image::DecoderProcess::Mode::kCheck));
    rows.clear();
    EXPECT_TRUE(Decode(decoder, rows)) << decoder.Failure();
    EXPECT_EQ(image::DecoderStartsForTesting() - before, 2);
    EXPECT_TRUE(image_testing::ChildProcesses().empty());
  }
}

// The decoders' own code, judged by the leak checker at their end (in the
// build that has it), in the same decoder without its walls, inside which
// the checker cannot work: every kind decoded, looked at and checked, and
// refused on data that ends early, each ends of itself with no report. The
// control, a decoder that loses a block on purpose, is ended by the report.
TEST_F(DecoderProgramsTest, TheLeakCheckerFindsNothingLostInTheDecodersOwnCode) {
  image::SetDecoderProgramForTesting(LEAKS_DECODER);
  struct Reset {
    ~Reset() { image::SetDecoderProgramForTesting(""); }
  } reset;
  using Mode = image::DecoderProcess::Mode;
  for (const image::PictureKind kind : {image::PictureKind::kJpeg, image::PictureKind::kPng, image::PictureKind::kTiff,
                                        image::PictureKind::kHeif, image::PictureKind::kCameraRaw}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = Picture(kind, 64, 48);
    std::vector<int64_t> rows;
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, kind, Mode::kDecode, 0));
    EXPECT_TRUE(Decode(decoder, rows)) << decoder.Failure();
    image::DecoderMessage m;
    for (const Mode after : {Mode::kCheck, Mode::kDecode}) {
      ASSERT_TRUE(decoder.Start(path, kind, Mode::kLook, 0));
      ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
      ASSERT_TRUE(decoder.GoOn(after, 0));
      EXPECT_TRUE(Decode(decoder, rows)) << decoder.Failure();
    }
    ASSERT_TRUE(decoder.Start(path, kind, Mode::kInfo, 0));
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    EXPECT_TRUE(decoder.Finish()) << decoder.Failure();
  }
  const std::string folder = Path("short");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::vector<image_testing::ShortPicture> shorts = image_testing::WriteShortPictures(folder);
  ASSERT_FALSE(shorts.empty());
  for (const image_testing::ShortPicture& file : shorts) {
    SCOPED_TRACE(file.name);
    const bool tiff = file.path.ends_with(".tif");
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(file.path, tiff ? image::PictureKind::kTiff : image::PictureKind::kJpeg, Mode::kDecode, 0));
    bool refused = false;
    image::DecoderMessage m;
    for (int buffer = -1; decoder.Next(m) == image::DecoderProcess::Wait::kMessage;) {
      if (m.type == image::DecoderMessage::kBuffer) {
        buffer = memfd_create("picture", MFD_CLOEXEC);
        ASSERT_EQ(ftruncate(buffer, m.a * m.b * 3), 0);
        decoder.HandBuffer(buffer);
        close(buffer);
      }
      refused = m.type == image::DecoderMessage::kRefused;
      if (refused) break;
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(decoder.Finish()) << decoder.Failure();
  }
  std::filesystem::remove_all(folder);
  // The control: lost on purpose, found in the build with the checker.
  const std::string png = Picture(image::PictureKind::kPng, 64, 48);
  image::DecoderProcess decoder;
  ASSERT_TRUE(decoder.Start(png, image::PictureKind::kPng, Mode::kDecode, 7777));
  std::vector<int64_t> rows;
  EXPECT_EQ(Decode(decoder, rows), !image::kAddressSanitizer) << decoder.Failure();
  EXPECT_TRUE(image_testing::ChildProcesses().empty());
}

TEST_F(DecoderProgramsTest, AWordOutOfPlaceEndsTheDecoder) {
  // Told to go on before it answered, or as a look again: no decoder's
  // conversation; it is killed and reaped.
  const std::string path = Picture(image::PictureKind::kPng, 64, 48);
  for (const auto mode : {image::DecoderProcess::Mode::kDecode, image::DecoderProcess::Mode::kLook}) {
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, image::PictureKind::kPng, image::DecoderProcess::Mode::kLook));
    image::DecoderMessage m;
    if (mode == image::DecoderProcess::Mode::kLook) {
      ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage);
    }
    EXPECT_FALSE(decoder.GoOn(mode));
    EXPECT_FALSE(decoder.Running());
    EXPECT_EQ(decoder.Failure(), "told to go on out of order");
  }
  // A decoder started to decode outright takes no word.
  image::DecoderProcess decoder;
  ASSERT_TRUE(decoder.Start(path, image::PictureKind::kPng, image::DecoderProcess::Mode::kDecode));
  EXPECT_FALSE(decoder.GoOn(image::DecoderProcess::Mode::kDecode));
  EXPECT_TRUE(image_testing::ChildProcesses().empty());
}

TEST_F(DecoderProgramsTest, RowsAreToldInAFewBandsThatGrowToTheLastRow) {
  // A tall picture decoded row by row is told in bands of a hundredth (or
  // 64 rows), each tenth's end and the row after it, and the last row: a
  // bounded few reports whatever the height, each after its rows are in.
  struct Case {
    image::PictureKind kind;
    int height;
  } cases[] = {{image::PictureKind::kJpeg, 3000}, {image::PictureKind::kPng, 20000}, {image::PictureKind::kTiff, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(Picture(c.kind, 16, c.height), c.kind, image::DecoderProcess::Mode::kDecode, 1));
    std::vector<int64_t> rows;
    ASSERT_TRUE(Decode(decoder, rows)) << decoder.Failure();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), c.height);
    EXPECT_LE(rows.size(), 125u);
    EXPECT_GE(rows.size(), c.kind == image::PictureKind::kTiff ? 10u : 30u) << "told during the decode";
    const int64_t step = std::max(64, c.height / 100), tenth = c.height / 10;
    for (size_t i = 1; i < rows.size(); ++i) {
      EXPECT_GT(rows[i], rows[i - 1]);
      // Closer together only at a tenth or at the end.
      if (rows[i] - rows[i - 1] < step && c.kind != image::PictureKind::kTiff) {
        EXPECT_TRUE(rows[i] % tenth <= 1 || rows[i] == c.height) << rows[i];
      }
    }
  }
}

TEST_F(DecoderProgramsTest, ATiffWhoseSchemeBoundsNothingTellsItsCheckInAFewReportsBeforeTheBuffer) {
  struct Case {
    const char* scheme;
    int compression;
    bool checks;
  } cases[] = {{"CCITT G4", 4, true}, {"ZSTD", 50000, true}, {"LZW", 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    const std::string path = Path("check.tif");
    ASSERT_TRUE(image_testing::WriteTiffThroughLibtiff(path, 64, 5000, c.compression));
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, image::PictureKind::kTiff, image::DecoderProcess::Mode::kDecode));
    std::vector<int64_t> rows, checked;
    ASSERT_TRUE(Decode(decoder, rows, &checked)) << decoder.Failure();
    EXPECT_EQ(rows.back(), 5000);
    if (!c.checks) {
      EXPECT_TRUE(checked.empty());
      continue;
    }
    ASSERT_FALSE(checked.empty());
    EXPECT_EQ(checked.back(), 5000);
    EXPECT_GE(checked.size(), 10u) << "told as the check goes";
    EXPECT_LE(checked.size(), 101u);
  }
}

}  // namespace

namespace {

// A sparse file whose header declares a gigabyte the disk does not hold,
// before the picture's data: a PNG text chunk after the header, or a TIFF
// profile tag. Its bytes are passed over or refused, never held, so the
// look answers the size and the decode reaches the last row within the
// decoder's base memory.
struct GigabyteBeforeThePixels {
  const char* name;
  image::PictureKind kind;
  std::string head;  // the bytes before the gigabyte
  std::string tail;  // and after it
};

GigabyteBeforeThePixels PngWithALongText() {
  const std::string grey = image_testing::GreyPng(64, 48);
  const size_t afterHeader = 8 + 25;
  const uint32_t length = uint32_t{1} << 30;
  uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("tEXt"), 4));
  const std::vector<Bytef> zeros(1 << 20, 0);
  for (uint32_t done = 0; done < length; done += static_cast<uint32_t>(zeros.size())) {
    crc = static_cast<uint32_t>(crc32(crc, zeros.data(), static_cast<uInt>(zeros.size())));
  }
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  return {"long_text.png", image::PictureKind::kPng, grey.substr(0, afterHeader) + be32(length) + "tEXt",
          be32(crc) + grey.substr(afterHeader)};
}

GigabyteBeforeThePixels TiffWithALongProfile() {
  // The grey strip first, the directory after it; the profile's gigabyte
  // lies past the bytes written, in the file's sparse end.
  image_testing::TiffDirectory d;
  d.data.assign(64 * 48, '\x80');
  const uint64_t strip = image_testing::TiffDataOffset(d);
  d.entries = {image_testing::TiffTag(256, 3, {64}),    image_testing::TiffTag(257, 3, {48}),
               image_testing::TiffTag(258, 3, {8}),     image_testing::TiffTag(259, 3, {1}),
               image_testing::TiffTag(262, 3, {1}),     image_testing::TiffTag(273, 4, {strip}),
               image_testing::TiffTag(277, 3, {1}),     image_testing::TiffTag(278, 3, {48}),
               image_testing::TiffTag(279, 4, {64 * 48}),
               image_testing::TiffTagAt(34675, 7, uint64_t{1} << 30, uint64_t{1} << 20)};
  std::string head = image_testing::TiffBytes(d);
  head.resize(uint64_t{1} << 20, '\0');
  return {"long_profile.tif", image::PictureKind::kTiff, head, std::string(16, '\0')};
}

}  // namespace

TEST_F(DecoderProgramsTest, AGigabyteDeclaredBeforeThePixelsIsPassedOverInTheDecodersBaseMemory) {
  for (const GigabyteBeforeThePixels& file : {PngWithALongText(), TiffWithALongProfile()}) {
    SCOPED_TRACE(file.name);
    const std::string path = Path(file.name);
    struct Removed {
      std::string path;
      ~Removed() { std::remove(path.c_str()); }
    } removed{path};
    {
      std::ofstream out(path, std::ios::binary);
      out << file.head;
      out.seekp(static_cast<std::streamoff>(file.head.size() + (uint64_t{1} << 30)));
      out << file.tail;
      ASSERT_TRUE(out.good());
    }
    image::DecoderProcess decoder;
    ASSERT_TRUE(decoder.Start(path, file.kind, image::DecoderProcess::Mode::kLook, 0));
    image::DecoderMessage m;
    ASSERT_EQ(decoder.Next(m), image::DecoderProcess::Wait::kMessage) << decoder.Failure();
    ASSERT_EQ(m.type, image::DecoderMessage::kInfo);
    EXPECT_EQ(m.a, 64);
    EXPECT_EQ(m.b, 48);
    ASSERT_TRUE(decoder.GoOn(image::DecoderProcess::Mode::kDecode, 2));
    std::vector<int64_t> rows;
    EXPECT_TRUE(Decode(decoder, rows)) << decoder.Failure();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), 48);
  }
}
