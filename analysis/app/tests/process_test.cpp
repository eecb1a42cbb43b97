// The built program TavrelX2PXR as processes on one virtual display, in a
// world of their own (offscreen, fresh configuration and runtime folders,
// the message boxes answered by the description's transcript): one copy at a
// time under the lock "Tavrel3PXR", a second copy that touches no file, and
// the lock free again once the first has gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "fw/files.h"
#include "fw/thread.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"

namespace {

constexpr const char* kLock = "Tavrel3PXR";

class AnalysisProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = sandbox_.Folder();
    sandbox_.Put("settings.json", R"({"updateServer": "", "reportService": ""})");
    sandbox_.Put("description.json",
                 std::string(R"({ "displays": [ { "id": 1, "connector": "SIM-1", "main": true,
                      "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
                      "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } } ],
                    "settings": ")") +
                     folder_ + R"(/settings.json", "dialogs": { "transcript": ")" + folder_ +
                     R"(/transcript.jsonl" } })");
    environment_ = sim_testing::WorldEnvironment(folder_, folder_ + "/description.json");
    // This process looks at the programs' locks in their runtime folder.
    for (const std::string& e : environment_)
      if (e.starts_with("XDG_RUNTIME_DIR=")) setenv("XDG_RUNTIME_DIR", e.substr(16).c_str(), 1);
  }
  // True once `ready` holds, within `seconds` of real time (the programs are
  // other processes: no clock of this one drives them).
  template <typename Ready>
  static bool Within(double seconds, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  static bool LockTakenWithin(double seconds) {
    return Within(seconds, [] { return fw::NamedLock::HeldElsewhere(kLock); });
  }
  std::string MainFolder() const { return folder_ + "/config/Morvaleen/Tavrel X2"; }
  static std::string Text(const std::string& path) { return fw::ReadFile(path).value_or("<none>"); }

  sim_testing::Sandbox sandbox_;
  std::string folder_;
  std::vector<std::string> environment_;
};

TEST_F(AnalysisProcess, OneCopyAtATime) {
  sim_testing::RunningProgram first(TAVRELX2PXR_PROGRAM, {}, environment_);
  ASSERT_TRUE(first.Started());
  const bool started = LockTakenWithin(60) && Within(60, [this] {
    return fw::FolderItem(MainFolder() + "/DisplayInformation").Children().size() == 1;
  });
  if (!started) first.Wait(0.2);
  ASSERT_TRUE(started) << "the first copy takes the lock and writes its record";
  const std::string prefs = Text(MainFolder() + "/Preferences.xml");
  const auto records = fw::FolderItem(MainFolder() + "/DisplayInformation").Children();
  const std::string record = Text(records[0].Path());

  const sim_testing::ProgramResult second = sim_testing::RunProgram(TAVRELX2PXR_PROGRAM, {}, environment_, 60);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(Text(folder_ + "/transcript.jsonl").find("The application is already running in another window"),
            std::string::npos);
  EXPECT_EQ(Text(MainFolder() + "/Preferences.xml"), prefs) << "the second copy touches no file";
  EXPECT_EQ(Text(records[0].Path()), record);
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere(kLock)) << "the first copy keeps the lock";

  // A killed first copy leaves the lock free: a third start takes it.
  first.Wait(0.2);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock));
  sim_testing::RunningProgram third(TAVRELX2PXR_PROGRAM, {}, environment_);
  EXPECT_TRUE(LockTakenWithin(60));
  third.Wait(0.2);
}

}  // namespace
