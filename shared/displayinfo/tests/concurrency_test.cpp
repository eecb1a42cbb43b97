// One process rewrites display records while another reads the folder: the
// reader never meets a half-written file, so nothing becomes ".BAD".
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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

using ConcurrentRecordsTest = RecordsTest;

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
