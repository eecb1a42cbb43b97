// The launchers of the analysis application and of the menu-bar utility,
// on a temporary install tree whose companions are a small stand-in that
// takes the companion's lock for as long as the test says: the start-up
// file, the fresh colorimeter object, the looks at the lock, the main
// window hidden and shown, and the messages of a missing or refused program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "periphery/PXR_Timer.h"
#include "periphery/Utility_Timer.h"
#include "prefs/AnalysisStartup.h"
#include "prefs/Utils.h"
#include "test_world/world.h"

namespace {

// The scripted services, whose launches start the program for real when
// asked to and note the colorimeter object of that moment.
class SpawningServices : public fw::ScriptedServices {
 public:
  bool spawn = true;
  std::vector<plugins::Vomerix> sensorAtLaunch;
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override {
    sensorAtLaunch.push_back(Globals::gSensor);
    const bool answer = fw::ScriptedServices::Launch(program, arguments);
    if (!answer || !spawn) return answer;
    return real_->Launch(program, arguments);
  }

 private:
  std::shared_ptr<fw::WorkspaceService> real_ = fw::detail::MakeRealWorkspaceService();
};

class LauncherTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json",
            .drivenClock = true,
            .plugins = true,
            .tracker = true,
            .firstDisplay = true,
            .prefs = true,
            .sensor = "CTavrelH"};
  }
  void SetUp() override {
    WorldTest::SetUp();
    programs_ = world().Folder() + "/install/bin";
    std::filesystem::create_directories(programs_);
    fw::SetApplicationFolders(programs_, world().Folder() + "/install/share/tavrel");
    spawning_ = std::make_shared<SpawningServices>();
    fw::SetWorkspaceService(spawning_);
    DisplayInfo::AppendRecord(Globals::gGamma);  // an empty record: no sensor mode
    mainWindow_ = fw::NewWindow<fw::Window>();
    mainWindow_->SetBounds({-1200, 45, 800, 600});
    mainWindow_->Show();
    fw::testing::ProcessEvents();
  }
  void TearDown() override {
    for (const std::string& name : installed_) std::ofstream(programs_ + "/" + name + ".release");
    for (const std::string& name : installed_) WaitUntil([&] { return !LockHeld(name); });
    fw::SetWorkspaceService(world().ServicesPointer());
    fw::SetApplicationFolders("", "");
    mainWindow_.reset();
    DisplayInfo::ClearStore();
    WorldTest::TearDown();
  }

  // Installs the stand-in under the companion's name; with `hold` it takes
  // the lock once started and keeps it until Release.
  void Install(const std::string& name, bool hold) {
    std::filesystem::copy_file(FAKE_COMPANION, programs_ + "/" + name);
    std::filesystem::permissions(programs_ + "/" + name, std::filesystem::perms::owner_all);
    if (hold) std::ofstream(programs_ + "/" + name + ".hold");
    installed_.push_back(name);
  }
  // Waits (real time, bounded) until the started stand-in has noted what it
  // did; the driven clock stands still meanwhile.
  std::string Started(const std::string& name) {
    const std::string file = programs_ + "/" + name + ".started";
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(file); })) << name << " never started";
    return test_world::ReadText(file);
  }
  void Release(const std::string& name) {
    std::ofstream(programs_ + "/" + name + ".release");
    EXPECT_TRUE(WaitUntil([&] { return !LockHeld(name); })) << name << " kept its lock";
  }
  static bool LockHeld(const std::string& name) {
    return fw::NamedLock::HeldElsewhere(name == "TavrelUtility" ? Utility_Timer::kUtilityLock
                                                                  : PXR_Timer::kAnalysisLock);
  }
  template <class F>
  static bool WaitUntil(F done) {
    for (int i = 0; i < 20000; ++i) {
      if (done()) return true;
      usleep(1000);
    }
    return false;
  }
  static int64_t Now() { return fw::Microseconds() / 1000; }
  static void RunFor(int64_t ms) {
    const int64_t end = fw::Microseconds() + ms * 1000;
    while (fw::Microseconds() < end) fw::AllowEventsFor(1);
    fw::testing::ProcessEvents();
  }
  std::shared_ptr<PXR_Timer> NewAnalysisLauncher() {
    return PXR_Timer::New(*mainWindow_, [this] { activations_.push_back(Now()); });
  }
  std::vector<std::string> Launches() const {
    std::vector<std::string> programs;
    for (const fw::TranscriptEntry& e : spawning_->Transcript())
      if (e.kind == "launch") programs.push_back(e.text);
    return programs;
  }
  static std::string StartupFileText() { return test_world::ReadText(PXR_Timer::StartupFile().Path()); }

  std::string programs_;
  std::vector<std::string> installed_;
  std::shared_ptr<SpawningServices> spawning_;
  std::shared_ptr<fw::Window> mainWindow_;
  std::vector<int64_t> activations_;  // clock milliseconds of App.DoActivate
};

TEST_F(LauncherTest, TheAnalysisApplicationHidesTheMainWindowWhileItHoldsItsLock) {
  Install("TavrelX2PXR", true);
  DisplayInfo::SetValue(Globals::gGamma, "DisplayName", "Studio Left");
  const plugins::Vomerix before = Globals::gSensor;
  const int64_t start = Now();

  NewAnalysisLauncher()->GoDisplayAnalysis();  // nobody holds the launcher
  EXPECT_EQ(StartupFileText(), "-1200,45,Studio Left,0") << "no line end";
  ASSERT_EQ(Launches(), std::vector<std::string>{programs_ + "/TavrelX2PXR"});
  ASSERT_EQ(spawning_->sensorAtLaunch.size(), 1u);
  EXPECT_FALSE(spawning_->sensorAtLaunch[0] == before) << "a fresh colorimeter object before the start";
  EXPECT_EQ(spawning_->sensorAtLaunch[0].ClassName(), "CTavrelH");
  EXPECT_TRUE(spawning_->sensorAtLaunch[0] == Globals::gSensor);
  EXPECT_EQ(Started("TavrelX2PXR"), "locked");

  RunFor(PXR_Timer::kFirstLookMilliseconds - 100);
  EXPECT_TRUE(mainWindow_->Visible()) << "no look before ten seconds";
  RunFor(200);
  EXPECT_FALSE(mainWindow_->Visible()) << "hidden at the first look";
  RunFor(3000);  // the analysis application runs on
  EXPECT_FALSE(mainWindow_->Visible());
  EXPECT_TRUE(activations_.empty());

  Release("TavrelX2PXR");
  const int64_t released = Now();
  RunFor(PXR_Timer::kLookAgainMilliseconds + 100);
  EXPECT_TRUE(mainWindow_->Visible());
  ASSERT_EQ(activations_.size(), 1u);
  EXPECT_LE(activations_[0], released + PXR_Timer::kLookAgainMilliseconds) << "at the first look after the release";
  EXPECT_GT(activations_[0], start + PXR_Timer::kFirstLookMilliseconds);
  RunFor(5000);
  EXPECT_EQ(activations_.size(), 1u) << "the launcher has let go";
}

TEST_F(LauncherTest, AnAnalysisApplicationThatQuitsAtOnceIsNeverWaitedFor) {
  Install("TavrelX2PXR", false);
  std::weak_ptr<PXR_Timer> launcher;
  {
    auto made = NewAnalysisLauncher();
    launcher = made;
    made->GoDisplayAnalysis();
  }
  EXPECT_EQ(Started("TavrelX2PXR"), "quit");
  EXPECT_FALSE(launcher.expired()) << "its timer keeps it alive";
  RunFor(PXR_Timer::kFirstLookMilliseconds - 100);
  EXPECT_TRUE(activations_.empty());
  RunFor(200);
  EXPECT_TRUE(mainWindow_->Visible()) << "never hidden";
  ASSERT_EQ(activations_.size(), 1u) << "shown and activated at the first look";
  RunFor(10);
  EXPECT_TRUE(launcher.expired());
}

TEST_F(LauncherTest, TheAnalysisProgramIsNamedAfterTheApplication) {
  struct Case {
    const char* application;
    const char* bundle;
    const char* program;
  };
  for (const Case& c : {Case{"Tavrel X2", "Tavrel X2 PXR.app", "TavrelX2PXR"},
                        Case{"TavrelDebug X2", "Tavrel X2PXR.app", "TavrelX2PXR"},
                        Case{"Other", "OtherPXR.app", "OtherPXR"}}) {
    const std::string bundle = PXR_Timer::AnalysisProgramNameFor(c.application);
    EXPECT_EQ(bundle, c.bundle) << c.application;
    EXPECT_EQ(Utils::CompanionProgram(bundle).Path(), programs_ + "/" + c.program) << c.application;
  }
  EXPECT_EQ(PXR_Timer::AnalysisProgram().Path(), programs_ + "/TavrelX2PXR");
}

TEST_F(LauncherTest, ADisplayNameWithACommaReadsBackWhole) {
  Install("TavrelX2PXR", false);
  DisplayInfo::SetValue(Globals::gGamma, "DisplayName", "Studio, Left");
  DisplayInfo::SetValue(Globals::gGamma, "SensorMode", "2");
  NewAnalysisLauncher()->GoDisplayAnalysis();
  const std::optional<AnalysisStartup::Request> request = AnalysisStartup::Parse(StartupFileText());
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, (AnalysisStartup::Request{-1200, 45, "Studio, Left", "2"}));
  Started("TavrelX2PXR");
}

TEST_F(LauncherTest, TheUtilityIsFirstLookedAtAfterFiveSecondsAndWatchedUntilItQuits) {
  Install("TavrelUtility", true);
  auto launcher = Utility_Timer::New();
  ASSERT_TRUE(launcher->LaunchUtility());
  EXPECT_EQ(Launches(), std::vector<std::string>{programs_ + "/TavrelUtility"});
  EXPECT_EQ(Started("TavrelUtility"), "locked");
  // A second request while it watches starts a launcher of its own.
  auto second = Utility_Timer::New();
  ASSERT_TRUE(second->LaunchUtility());
  EXPECT_EQ(Launches().size(), 2u);
  launcher.reset();
  second.reset();
  RunFor(Utility_Timer::kFirstLookMilliseconds + 3 * Utility_Timer::kLookAgainMilliseconds);
  Release("TavrelUtility");
  RunFor(Utility_Timer::kLookAgainMilliseconds + 100);
  EXPECT_TRUE(mainWindow_->Visible()) << "the utility's launcher changes nothing";
  EXPECT_TRUE(activations_.empty());
}

TEST_F(LauncherTest, TheUtilitysFirstLookComesAtFiveSeconds) {
  // The utility never takes its lock: the first look ends the watch.
  Install("TavrelUtility", false);
  std::weak_ptr<Utility_Timer> launcher;
  {
    auto made = Utility_Timer::New();
    launcher = made;
    ASSERT_TRUE(made->LaunchUtility());
  }
  EXPECT_EQ(Started("TavrelUtility"), "quit");
  RunFor(Utility_Timer::kFirstLookMilliseconds - 100);
  ASSERT_FALSE(launcher.expired());
  EXPECT_TRUE(launcher.lock()->Watching());
  RunFor(200);
  EXPECT_TRUE(launcher.expired()) << "looked at 5 s and let go";
}

TEST_F(LauncherTest, AMissingOrRefusedProgramIsReportedAndNothingIsWatched) {
  const std::string analysisMissing =
      "Advanced Analysis could not be performed at this time (missing PXR components).";
  const std::string utilityMissing = "TavrelUtility could not be launched.";
  struct Case {
    bool installed;
    bool launchSucceeds;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.installed);
    if (c.installed) {
      Install("TavrelX2PXR", false);
      Install("TavrelUtility", false);
    }
    spawning_->launchSucceeds = c.launchSucceeds;
    spawning_->spawn = false;
    std::vector<std::string> shown;
    auto read = [&shown](DisplayErrorDial& dialog) { shown.push_back(dialog.msg.Text()); };

    test_world::AnswerErrorWindow(read);
    std::weak_ptr<PXR_Timer> analysis;
    {
      auto made = NewAnalysisLauncher();
      analysis = made;
      made->GoDisplayAnalysis();
    }
    EXPECT_TRUE(analysis.expired()) << "no timer keeps it";
    EXPECT_EQ(std::filesystem::exists(PXR_Timer::StartupFile().Path()), c.installed);

    test_world::AnswerErrorWindow(read);
    std::weak_ptr<Utility_Timer> utility;
    {
      auto made = Utility_Timer::New();
      utility = made;
      EXPECT_FALSE(made->LaunchUtility());
    }
    EXPECT_TRUE(utility.expired());
    EXPECT_EQ(shown, (std::vector<std::string>{analysisMissing, utilityMissing}));
    RunFor(PXR_Timer::kFirstLookMilliseconds + 100);
    EXPECT_TRUE(mainWindow_->Visible());
    EXPECT_TRUE(activations_.empty());
  }
}

}  // namespace
