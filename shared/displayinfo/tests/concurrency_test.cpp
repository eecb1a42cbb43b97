// One process rewrites display records while another reads the folder: the
// reader never meets a half-written file, so nothing becomes ".BAD". Two
// processes writing different values of one record lose none of them.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "displayinfo/DisplayInfo.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "records_env.h"
#include "sysinfo/sysinfo.h"

extern char** environ;

namespace {

using records_test::RecordsTest;

constexpr const char* kWriterVariable = "DISPLAYINFO_TEST_WRITER_ROOT";
constexpr int kRewrites = 400;

// The writer's side, run in a process of its own by the test below (and
// skipped when ctest runs it alone): rewrites both records of the world the
// parent made, with values of changing length.
TEST(RecordWriterProcess, RewritesTheRecords) {
  const char* root = std::getenv(kWriterVariable);
  if (!root) GTEST_SKIP() << "runs only as the writer of ConcurrentRecordsTest";
  records_test::FakeApp app;
  SetRunningApp(&app);
  auto services = fw::ScriptedServices::Install();
  sysinfo::SetRootForTesting(root);
  plugins::LoadLibraries();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  DisplayInfo::UpdateGammaObjects(Globals::gGammaTracker, "Tavrel X2");
  for (int i = 0; i < kRewrites; ++i) {
    for (plugins::Lumtra gamma = Globals::gGammaTracker.GetFirstGammaObject(); !gamma.IsNil();
         gamma = Globals::gGammaTracker.GetNextGammaObject(gamma)) {
      DisplayInfo::SetValue(gamma, "Notes", std::string(static_cast<size_t>((i * 7919) % 6000), 'n'));
      DisplayInfo::SetValue(gamma, "Counter", std::to_string(i));
      DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", gamma);
    }
  }
  EXPECT_TRUE(services->Transcript().empty());
  Globals::gGammaTracker = plugins::LumtraTracker();
  SetRunningApp(nullptr);
}

constexpr const char* kKeyWriterVariable = "DISPLAYINFO_TEST_KEY_WRITER";  // root:prefix
constexpr int kKeyRounds = 50;

// A writer of its own keys, run in a process of its own by the test below:
// binds the displays once, then sets and writes one new key of the first
// display's record a round, as an application keeps a record in memory and
// writes it after each change.
TEST(RecordWriterProcess, WritesItsOwnKeys) {
  const char* request = std::getenv(kKeyWriterVariable);
  if (!request) GTEST_SKIP() << "runs only as a writer of ConcurrentRecordsTest";
  const std::string root(request, std::strchr(request, ':')), prefix(std::strchr(request, ':') + 1);
  records_test::FakeApp app;
  SetRunningApp(&app);
  auto services = fw::ScriptedServices::Install();
  sysinfo::SetRootForTesting(root);
  plugins::LoadLibraries();
  Globals::gGammaTracker = plugins::LumtraTracker::New();
  Globals::gGammaTracker.Initialize(0);
  DisplayInfo::UpdateGammaObjects(Globals::gGammaTracker, "Tavrel X2");
  const plugins::Lumtra gamma = Globals::gGammaTracker.GetFirstGammaObject();
  for (int i = 0; i < kKeyRounds; ++i) {
    DisplayInfo::SetValue(gamma, prefix + std::to_string(i), std::to_string(i));
    DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", gamma);
  }
  EXPECT_TRUE(services->Transcript().empty());
  Globals::gGammaTracker = plugins::LumtraTracker();
  SetRunningApp(nullptr);
}

using ConcurrentRecordsTest = RecordsTest;

TEST_F(ConcurrentRecordsTest, TwoProcessesWritingOneRecordLoseNoValue) {
  StartUp();
  ShutDown();
  const std::vector<std::string> before = FileNames();
  std::string self = "/proc/self/exe", filter = "--gtest_filter=RecordWriterProcess.WritesItsOwnKeys";
  char* argv[] = {self.data(), filter.data(), nullptr};
  std::vector<pid_t> writers;
  for (const char* prefix : {"Alpha", "Beta"}) {
    setenv(kKeyWriterVariable, (dir_ + "/machine:" + prefix).c_str(), 1);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
    writers.push_back(pid);
  }
  unsetenv(kKeyWriterVariable);
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  EXPECT_EQ(FileNames(), before);
  DisplayInfo::ReadDatabase("Morvaleen", "Tavrel X2");
  ASSERT_EQ(DisplayInfo::NumRecords(), 2);
  const DisplayInfo::Record record = DisplayInfo::RecordAt(0);
  std::vector<std::string> lost;
  for (const char* prefix : {"Alpha", "Beta"}) {
    for (int i = 0; i < kKeyRounds; ++i) {
      const std::string key = prefix + std::to_string(i);
      if (record.Lookup(key, fw::Variant("")).StringValue() != std::to_string(i)) lost.push_back(key);
    }
  }
  EXPECT_TRUE(lost.empty()) << lost.size() << " lost, the first " << lost.front();
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ConcurrentRecordsTest, AReaderNeverRenamesARecordAnotherProcessRewrites) {
  StartUp();
  ShutDown();
  ASSERT_EQ(FileNames().size(), 2u);

  setenv(kWriterVariable, (dir_ + "/machine").c_str(), 1);
  std::string self = "/proc/self/exe", filter = "--gtest_filter=RecordWriterProcess.RewritesTheRecords";
  char* argv[] = {self.data(), filter.data(), nullptr};
  pid_t writer = 0;
  ASSERT_EQ(posix_spawn(&writer, "/proc/self/exe", nullptr, nullptr, argv, environ), 0);
  unsetenv(kWriterVariable);

  // Reads until the writer has ended (the read after its end included);
  // the writer is always waited for, so nothing of it outlives the test.
  int reads = 0, incomplete = 0, status = 0;
  for (;;) {
    const pid_t done = waitpid(writer, &status, WNOHANG);
    DisplayInfo::ReadDatabase("Morvaleen", "Tavrel X2");
    ++reads;
    if (DisplayInfo::NumRecords() != 2) ++incomplete;
    if (done == writer || done < 0) break;
  }
  EXPECT_EQ(incomplete, 0) << "of " << reads << " reads";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FileNames().size(), 2u) << "no .BAD and no temporary file";
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(DisplayInfo::RecordAt(0).Value("Counter").StringValue(), std::to_string(kRewrites - 1));
}

}  // namespace
