// The utility's timing machinery and its first job: the long timer's
// cycles, the gate of the periodic jobs and of the deferred command, the
// command timer, the display records as the utility reads them, the
// lookup-table reload at start-up and after a wake. On the two-display
// description, the driven clock and the scripted services; locks of the
// other programs are held by child processes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "colorsync/device_profiles.h"
#include "colorsync/icc.h"
#include "colorsync/vcgt.h"
#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/wake.h"
#include "globals/Globals.h"
#include "prefs/T3U_Prefs.h"
#include "simpanel/SimPanel.h"
#include "test_world/lock_holder.h"
#include "test_world/world.h"
#include "utility/CommandTimer.h"
#include "utility/JobGate.h"
#include "utility/LoadLUTs.h"
#include "utility/LongTimer.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace {

using utility::UtilityApp;
namespace G = utility::Globals;
constexpr int64_t kTicksPerSecond = 60;

// A child process holding the named lock until it is dropped.
using ChildHolder = test_world::LockHolder;

// --- the long timer --------------------------------------------------------------

class RecordingLongTimer : public utility::LongTimer {
 public:
  std::vector<int64_t> cycles;    // the cycle length at each framework firing
  std::vector<int64_t> endedAt;   // clock microseconds of each ActionLong

 protected:
  // Recorded before the base runs, because the base starts the next cycle and overwrites
  // fSecondsPerCycle.
  void Event_Action() override {
    cycles.push_back(fSecondsPerCycle);
    LongTimer::Event_Action();
  }
  // Replaces the base method, so onActionLong is not called for this timer.
  void Event_ActionLong() override { endedAt.push_back(fw::Microseconds()); }
};

// A period and the cycle lengths it must be cut into, in the order they fire.
struct LongCase {
  std::string name;
  int64_t seconds;
  std::vector<int64_t> cycles;
};

class LongTimerCycles : public ::testing::TestWithParam<LongCase> {
 protected:
  // On the driven clock AllowEventsFor moves the time itself, so periods of many days need not be
  // waited out.
  test_world::World world_{{.drivenClock = true}};
};

TEST_P(LongTimerCycles, CutsThePeriodIntoCyclesAndEndsOnceAtTheRightTime) {
  const LongCase& c = GetParam();
  RecordingLongTimer timer;
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  const int64_t start = fw::Microseconds();
  timer.StartLong(c.seconds);
  EXPECT_LE(timer.Period(), fw::Timer::kMaxPeriod);
  // Stops one second short of the end. For the longer periods the earlier cycles have fired by
  // then, and none of them may have raised ActionLong.
  fw::AllowEventsFor((c.seconds - 1) * kTicksPerSecond);
  EXPECT_TRUE(timer.endedAt.empty());
  // Goes past the end by one second plus a thousandth of the period, about 5001 s for the longest
  // case, so the end is surely reached.
  fw::AllowEventsFor(2 * kTicksPerSecond + c.seconds / 1000 * kTicksPerSecond);
  EXPECT_EQ(timer.cycles, c.cycles);
  ASSERT_EQ(timer.endedAt.size(), 1u);
  // Compared exactly: the cycles must add up to the period without drift at the joins, so 5000000
  // s ends after 5e12 microseconds.
  EXPECT_EQ(timer.endedAt[0] - start, c.seconds * 1000000);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
}

// 2147483 s is the largest period that fits one cycle; one second more is halved to 1073742 twice.
// Thirty days are 2592000 s and halve once. 5000000 s halves twice to 1250000, the 3750000 left
// halve to 1875000, and the last 1875000 fit as they are.
INSTANTIATE_TEST_SUITE_P(
    Periods, LongTimerCycles,
    ::testing::Values(LongCase{"TenSeconds", 10, {10}}, LongCase{"LargestCycle", 2147483, {2147483}},
                      LongCase{"TwoToThe31Milliseconds", 2147484, {1073742, 1073742}},
                      LongCase{"ThirtyDays", 30 * 86400, {1296000, 1296000}},
                      LongCase{"FiveMillionSeconds", 5000000, {1250000, 1875000, 1875000}}),
    [](const ::testing::TestParamInfo<LongCase>& info) { return info.param.name; });

TEST(LongTimer, NothingBelowOneSecondAndStopOrRestartAbandonsTheCountdown) {
  test_world::World world({.drivenClock = true});
  RecordingLongTimer timer;
  // Zero and negative periods take the Stop branch, so no shot is armed.
  timer.StartLong(0);
  timer.StartLong(-5);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  timer.StartLong(100);
  fw::AllowEventsFor(50 * kTicksPerSecond);
  timer.Disable();  // the countdown goes on
  // The end is measured from here. If the 50 s already passed still counted, ActionLong would come
  // 50 s after the restart and the check at 99 s would fail.
  const int64_t restart = fw::Microseconds();
  timer.StartLong(100);
  fw::AllowEventsFor(99 * kTicksPerSecond);
  EXPECT_TRUE(timer.endedAt.empty());
  fw::AllowEventsFor(2 * kTicksPerSecond);
  ASSERT_EQ(timer.endedAt.size(), 1u);
  EXPECT_EQ(timer.endedAt[0] - restart, 100 * 1000000);
  timer.StartLong(10);
  fw::AllowEventsFor(5 * kTicksPerSecond);
  // Stopped halfway through a 10 s period; the 10 s that follow would show a late firing as a
  // second entry in endedAt.
  timer.Stop();
  fw::AllowEventsFor(10 * kTicksPerSecond);
  EXPECT_EQ(timer.endedAt.size(), 1u);
  // StartLong leaves the job switch alone, so it is still off from the Disable above.
  EXPECT_FALSE(timer.fEnabled);
}

// --- the gate ----------------------------------------------------------------------

class JobsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh semaphore, so a slot held in one test cannot block the next. The
  // running app is what the gate asks about the profile manager and what CommandTimer sends its
  // command to.
  void SetUp() override {
    G::DEBUG_ = G::gPlaySounds = false;
    G::gSemaphore = std::make_unique<fw::Semaphore>();
    SetRunningApp(&app_);
  }
  void TearDown() override {
    // Unset before the member app_ is destroyed, so no pointer to a dead object stays behind.
    SetRunningApp(nullptr);
    G::gSemaphore.reset();
    G::DEBUG_ = G::gPlaySounds = false;
  }
  test_world::World world_{{.description = "two-displays.json", .drivenClock = true}};
  // Declared after world_, so it is built inside that world and destroyed before it.
  UtilityApp app_;
};

// What stands in the way of a job: nothing, a lock of another program, the flag of the open
// profile manager, or the job slot itself.
enum class Holder { kNone, kMain, kAnalysis, kManager, kSemaphore };

struct GateCase {
  std::string name;
  Holder holder;
};

class JobGate : public JobsTest, public ::testing::WithParamInterface<GateCase> {};

// Runs all four jobs against one obstacle. Whatever the obstacle, exactly one thing may happen:
// the work runs once with no rearm, or there is one rearm and no work.
TEST_P(JobGate, RunsDefersSixtySecondsOrWaitsItsOwnTimeForEachJob) {
  const Holder holder = GetParam().holder;
  std::optional<ChildHolder> child;
  // The lock has to be held by another process, since that is how the gate sees the other programs
  // running.
  if (holder == Holder::kMain) child.emplace("Tavrel3");
  if (holder == Holder::kAnalysis) child.emplace("Tavrel3PXR");
  if (child) {
    ASSERT_TRUE(child->Holds());
  }
  app_.fDoingProfileManagement = holder == Holder::kManager;
  std::optional<utility::JobSlot> held;
  if (holder == Holder::kSemaphore) {
    // Takes the only slot in this process, so the gate's own TryTake fails and the job falls back
    // to its own wait.
    held.emplace(utility::JobSlot::TryTake());
    ASSERT_TRUE(held->Taken());
  }
  for (const utility::JobKind& job :
       {utility::kAmbientJob, utility::kLoadJob, utility::kCertificationJob, utility::kReminderJob}) {
    std::vector<int64_t> rearms;
    int worked = 0;
    const utility::GateOutcome outcome =
        utility::RunJobGate(job, [&](int64_t ms) { rearms.push_back(ms); }, [&] { ++worked; });
    switch (holder) {
      case Holder::kNone:
        EXPECT_EQ(outcome, utility::GateOutcome::kRan) << job.word;
        EXPECT_EQ(worked, 1) << job.word;
        EXPECT_TRUE(rearms.empty()) << job.word;
        break;
      case Holder::kSemaphore:
        EXPECT_EQ(outcome, utility::GateOutcome::kWaited) << job.word;
        EXPECT_EQ(rearms, std::vector<int64_t>{job.busyWaitMs}) << job.word;
        EXPECT_EQ(worked, 0) << job.word;
        break;
      // Main application, analysis application and profile manager share the fixed 60000 ms. The
      // Ambient job's busy wait is also 60000, so it is the other three jobs that show the right
      // constant is used.
      default:
        EXPECT_EQ(outcome, utility::GateOutcome::kDeferred) << job.word;
        EXPECT_EQ(rearms, std::vector<int64_t>{60000}) << job.word;
        EXPECT_EQ(worked, 0) << job.word;
    }
  }
  // The slot is free again after every job that ran.
  if (!held) {
    // The slot taken here is a temporary and is given back at the end of the statement.
    EXPECT_TRUE(utility::JobSlot::TryTake().Taken());
  }
}

INSTANTIATE_TEST_SUITE_P(Holders, JobGate,
                         ::testing::Values(GateCase{"NothingHeld", Holder::kNone},
                                           GateCase{"MainApplication", Holder::kMain},
                                           GateCase{"AnalysisApplication", Holder::kAnalysis},
                                           GateCase{"ProfileManagerOpen", Holder::kManager},
                                           GateCase{"SemaphoreHeld", Holder::kSemaphore}),
                         [](const ::testing::TestParamInfo<GateCase>& info) { return info.param.name; });

// Four different waits also mean that jobs which find the slot busy at the same moment do not all
// come back together.
TEST_F(JobsTest, TheBusyWaitsAreEachJobsOwn) {
  EXPECT_EQ(utility::kAmbientJob.busyWaitMs, 60000);
  EXPECT_EQ(utility::kLoadJob.busyWaitMs, 30000);
  EXPECT_EQ(utility::kCertificationJob.busyWaitMs, 50000);
  EXPECT_EQ(utility::kReminderJob.busyWaitMs, 40000);
}

// Both gates hold the slot as a local, so unwinding must release it; a slot left taken would keep
// every later job waiting.
TEST_F(JobsTest, AJobThatThrowsGivesTheSemaphoreBackAndTheErrorGoesOn) {
  EXPECT_THROW(utility::RunJobGate(utility::kLoadJob, [](int64_t) {}, [] { throw std::runtime_error("job"); }),
               std::runtime_error);
  EXPECT_TRUE(utility::JobSlot::TryTake().Taken());
  // With no other program running, the command number plays no part in the outcome.
  EXPECT_THROW(utility::RunCommandGate(2368, [] { throw std::runtime_error("command"); }), std::runtime_error);
  EXPECT_TRUE(utility::JobSlot::TryTake().Taken());
}

TEST_F(JobsTest, TheDebugWordAndTheClickOnlyWithTheirSwitches) {
  // Both switches are still off from SetUp, so this run must leave no trace in either list.
  utility::RunJobGate(utility::kLoadJob, [](int64_t) {}, [] {});
  EXPECT_TRUE(world_.Entries("speech").empty());
  EXPECT_TRUE(world_.Entries("sound").empty());
  G::DEBUG_ = G::gPlaySounds = true;
  {
    // With the slot held the gate speaks twice, the job's word and then the notice that it had to
    // wait, while the click comes from the announcement alone and sounds once.
    utility::JobSlot held = utility::JobSlot::TryTake();
    utility::RunJobGate(utility::kLoadJob, [](int64_t) {}, [] {});
  }
  const auto speech = world_.Entries("speech");
  ASSERT_EQ(speech.size(), 2u);
  EXPECT_EQ(speech[0].text, "Load");
  EXPECT_EQ(speech[1].text, "Load had to wait");
  const auto sounds = world_.Entries("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].text, "click");
}

TEST_F(JobsTest, TheCommandVariantDropsInsteadOfDeferring) {
  std::vector<int64_t> ran;
  // Returns the gate's answer and notes the command only if its work really ran, so the answers
  // and the list can be checked against each other.
  auto run = [&](int64_t command) { return utility::RunCommandGate(command, [&] { ran.push_back(command); }); };
  app_.fDoingProfileManagement = true;  // not asked by commands
  // 2363 is not among the commands allowed beside the main application; it runs here because that
  // application is not up yet.
  EXPECT_TRUE(run(2363));
  {
    ChildHolder main("Tavrel3");
    ASSERT_TRUE(main.Holds());
    for (int64_t command : {2360, 2366, 2368, 2369, 2370, 2371, 2372}) EXPECT_TRUE(run(command)) << command;
    // 2361 and 2367 lie next to allowed numbers, so a range drawn too wide would show here.
    for (int64_t command : {2361, 2363, 2364, 2367, 2500, 2600}) EXPECT_FALSE(run(command)) << command;
  }
  {
    utility::JobSlot held = utility::JobSlot::TryTake();
    // Being on the allowed list does not help against a held slot: 2372 ran a moment ago and is
    // dropped now.
    EXPECT_FALSE(run(2372));
  }
  EXPECT_EQ(ran, (std::vector<int64_t>{2363, 2360, 2366, 2368, 2369, 2370, 2371, 2372}));
}

// A second Start within the delay must replace both the command and its title, and must begin the
// countdown again.
TEST_F(JobsTest, TheCommandTimerRunsOnlyTheLaterChoiceHalfASecondAfterIt) {
  std::vector<std::pair<int64_t, int64_t>> ran;  // command, clock ms
  app_.fMenuCommand = [&](int64_t command, const std::string& title) {
    ran.emplace_back(command, fw::Microseconds() / 1000);
    EXPECT_EQ(title, command == 2368 ? "About TavrelUtility..." : "");
    // The slot is taken around the menu command, so another attempt from inside it has to fail.
    EXPECT_FALSE(utility::JobSlot::TryTake().Taken());  // held while it runs
  };
  utility::CommandTimer timer;
  EXPECT_FALSE(timer.Running());
  const int64_t start = fw::Microseconds() / 1000;
  timer.Start(500, 2366, "Preferences...");
  fw::AllowEventsFor(12);  // 200 ms
  timer.Start(500, 2368, "About TavrelUtility...");
  fw::AllowEventsFor(2 * kTicksPerSecond);
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].first, 2368);
  // 200 ms before the second choice plus its full 500 ms. Without the fresh countdown the command
  // would have run at 500.
  EXPECT_EQ(ran[0].second - start, 700);
  EXPECT_FALSE(timer.Running());
  // Running the command does not clear it; the timer keeps the last choice until the next Start.
  EXPECT_EQ(timer.fCommand, 2368);
}

// The command gate has no rearm, so a refused command is gone once the single shot has fired.
TEST_F(JobsTest, ADroppedCommandLeavesNoLineInTheStatusLog) {
  int runs = 0;
  app_.fMenuCommand = [&](int64_t, const std::string&) { ++runs; };
  const std::string log = app_.fStatusLog;
  utility::CommandTimer timer;
  {
    utility::JobSlot held = utility::JobSlot::TryTake();
    ASSERT_TRUE(held.Taken());
    timer.Start(500, 2372, "Quit");
    // One second, so the shot at 500 ms falls while the slot is still held.
    fw::AllowEventsFor(kTicksPerSecond);
  }
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(app_.fStatusLog, log);
}

// --- display records, lookup tables, wake -------------------------------------------

// A display profile whose 'vcgt' table is x^gamma on each channel.
std::string WriteProfile(const std::string& path, double gamma) {
  colorsync::Profile profile;
  colorsync::Header header;
  header.profileVersion = 0x02400000;
  header.profileClass = colorsync::kDisplayClass;
  header.dataColorSpace = colorsync::MakeSignature("RGB ");
  header.connectionSpace = colorsync::MakeSignature("XYZ ");
  header.fileSignature = colorsync::kFileSignature;
  profile.SetHeader(header);
  std::vector<uint8_t> tag = {'v', 'c', 'g', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 0, 2};
  for (int channel = 0; channel < 3; ++channel) {
    for (int i = 0; i < 256; ++i) {
      // The index is scaled to 0..1 and the result to 16 bits. With gamma 1.7, entry 0 stays 0,
      // entry 255 becomes 65535 and entry 128 comes to about 0.31 of full scale.
      const auto v = static_cast<uint16_t>(std::lround(std::pow(i / 255.0, gamma) * 65535.0));
      // High byte first, as ICC profiles store their numbers.
      tag.push_back(static_cast<uint8_t>(v >> 8));
      tag.push_back(static_cast<uint8_t>(v & 0xFF));
    }
  }
  profile.SetTag(colorsync::kVideoCardGammaTag, tag);
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(profile.WriteFile(path), colorsync::Status::kOk);
  return path;
}

// The display's table and the profile's curves, sampled alike, agree.
void ExpectTableOfProfile(uint32_t display, const std::string& path) {
  colorsync::Profile profile;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk);
  colorsync::VideoCardGamma vcgt;
  ASSERT_EQ(colorsync::DecodeVideoCardGamma(*profile.Tag(colorsync::kVideoCardGammaTag), &vcgt),
            colorsync::Status::kOk);
  std::vector<float> r(256), g(256), b(256), er, eg, eb;
  uint32_t count = 0;
  displays::GetTransferByTable(display, 256, r.data(), g.data(), b.data(), &count);
  // Fatal, since the loop below compares entries that would otherwise never have been filled from
  // the display.
  ASSERT_EQ(count, 256u);
  vcgt.Sample(256, &er, &eg, &eb);
  // Steps of 15 hit both ends, 0 and 255. The tolerance is far below the gap to an identity table,
  // which has 0.50 at the middle where gamma 1.7 gives 0.31.
  for (int i = 0; i < 256; i += 15) EXPECT_NEAR(r[i], er[i], 2e-3) << display << " at " << i;
}

class UtilityLoad : public ::testing::Test {
 protected:
  // Sets up two displays with records and profiles, but with identity tables. The order counts:
  // the main application's name must be known before the database is written under it, and the
  // tracker is walked after that.
  void SetUp() override {
    G::DEBUG_ = G::gLogFile = G::gPlaySounds = false;
    G::gSemaphore.reset();
    // Static, so it would carry over from an earlier test; true restores the state of a fresh run.
    utility::LUTLoadTimer::firstTime = true;
    // The records as the main application writes them into its folder: the
    // one the utility reads, "Tavrel X2" when the main program stands beside
    // it (a whole build tree), else "TavrelApplication".
    app_.emplace();
    app_->SetMainAppName();
    DisplayInfo::WriteDatabase("Morvaleen", G::gMainAppName);
    for (plugins::Lumtra d = ::Globals::gGammaTracker.GetFirstGammaObject(); !d.IsNil();
         d = ::Globals::gGammaTracker.GetNextGammaObject(d)) {
      const uint32_t id = d.GetMonitorHandle();
      displays_.push_back(id);
      // The display is already in the list, so its size counts from 1: gamma 1.7 for the first and
      // 2.0 for the second. Different curves show up a table loaded from the wrong profile.
      paths_.push_back(WriteProfile(world_.Folder() + "/display-" + std::to_string(id) + ".icc",
                                    1.4 + 0.3 * static_cast<double>(displays_.size())));
      // Called from SetUp and not from a constructor, so the override of a derived fixture takes
      // effect.
      if (AssignsProfile(displays_.size() - 1)) {
        ASSERT_EQ(colorsync::AssignProfile(id, paths_.back()), colorsync::Status::kOk);
      }
      names_.push_back(DisplayInfo::GetValue(d, "DisplayNameUser", ""));
    }
    ASSERT_EQ(displays_.size(), 2u);
    // Start from tables that match neither profile, so a match later proves that a load took
    // place.
    displays::RestoreIdentityTables();
    // A quit asked for during a test does nothing.
    app_->fQuitter = [](int) {};
  }
  void TearDown() override {
    if (fw::Application* app = fw::Application::Current()) app->ShowAll();
    app_.reset();
    // The trace hooks capture locals of the test that set them, so none may stay for the next
    // test.
    utility::SetStartupTrace(nullptr);
    G::gSemaphore.reset();
    ::Globals::gT3U_Prefs.reset();
    ::Globals::gRBA.reset();
  }
  // Whether the display of that index gets its profile assigned.
  virtual bool AssignsProfile(size_t) const { return true; }
  // The status log's entries without their time stamps.
  std::vector<std::string> LogEntries() const {
    std::vector<std::string> entries;
    size_t at = 0;
    while (at < app_->fStatusLog.size()) {
      // Relies on every entry ending with a newline.
      const size_t end = app_->fStatusLog.find('\n', at);
      const std::string line = app_->fStatusLog.substr(at, end - at);
      const size_t dash = line.find(" - ");
      // Only the first " - " is cut, along with what stands before it, so an entry logged as ""
      // comes back as an empty string and the text of the others stays whole.
      entries.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
      at = end + 1;
    }
    return entries;
  }
  // The entries of a load in which every display succeeds: an empty one, two for each display, an
  // empty one. Two displays make six.
  std::vector<std::string> LoadEntries(const std::string& prefix) const {
    std::vector<std::string> expected = {""};
    for (const std::string& name : names_) {
      expected.push_back(prefix + " " + name + " from profile");
      expected.push_back(UtilityStrings::IDS_ProfileLoaded());
    }
    expected.push_back("");
    return expected;
  }

  test_world::World world_{{.description = "two-displays.json", .drivenClock = true, .records = true}};
  std::optional<UtilityApp> app_;
  std::vector<uint32_t> displays_;
  std::vector<std::string> paths_;
  std::vector<std::string> names_;
};

TEST_F(UtilityLoad, StartUpLoadsEveryCalibratedDisplaysTableFromItsProfile) {
  std::vector<std::string> trace;
  // Set before Event_Open, because the dialogs to be counted come from the start-up load inside
  // it.
  utility::SetStartupTrace([&](const std::string& step) { trace.push_back(step); });
  app_->Event_Open();
  for (size_t i = 0; i < displays_.size(); ++i) ExpectTableOfProfile(displays_[i], paths_[i]);
  // The first display check logs both displays, bound to their records.
  std::vector<std::string> expected = {"Application Launch",
                                       "Monitor Appeared-- Tavrel Panel-1 ( 200, -1512, 1512, 982) 8 DI:0",
                                       "Monitor Appeared-- Tavrel Sim 27-2 ( 0, 0, 2560, 1440) 8 DI:1"};
  for (const std::string& entry : LoadEntries("TavrelUtility startup:")) expected.push_back(entry);
  EXPECT_EQ(LogEntries(), expected);
  EXPECT_FALSE(names_[0].empty());
  // "StartupDialogs" is "Always" by default: one call per display, status 0.
  std::vector<std::string> dialogs;
  for (const std::string& step : trace)
    if (step.rfind("DisplayStartupDialog", 0) == 0) dialogs.push_back(step);
  // Two spaces before the 0: LoadOneLUT leaves the name empty, so only the separators around it
  // remain. The check above shows that the display itself does have a name.
  EXPECT_EQ(dialogs, (std::vector<std::string>{"DisplayStartupDialog  0", "DisplayStartupDialog  0"}));
}

TEST_F(UtilityLoad, AFailedLoadIsSaidAsAFailureAndMarksTheLookupTableLevel) {
  // The launch runs with the library's own load first; the log is then cleared so that only the
  // forced failure is in it.
  app_->Event_Open();
  app_->fStatusLog.clear();
  utility::LoadLUTs::SetLoaderForTesting([](const plugins::Lumtra&) { return int64_t{-208}; });
  app_->MyLoadAllLUTs(true);
  // The replacement is global to the process and would reach the tests that follow.
  utility::LoadLUTs::SetLoaderForTesting(nullptr);
  const std::string failure = "The calibration data from the profile could NOT be loaded into the video card (error -208).";
  EXPECT_EQ(LogEntries(), (std::vector<std::string>{"", "TavrelUtility startup: " + names_[0] + " from profile", failure,
                                                    "TavrelUtility startup: " + names_[1] + " from profile", failure,
                                                    ""}));
  // The failure raises the lookup-table level to 2, and the icon's overall code follows it.
  EXPECT_EQ(app_->fMenuIconLUT, 2);
  EXPECT_EQ(app_->fMenuIconCode, 2);
}

// The second display has no profile: its load is no error, so start-up
// shows no box and goes on, and the log says that nothing was loaded. A
// profile whose file is gone is a real failure, said as one.
class UtilityLoadWithoutProfile : public UtilityLoad {
 protected:
  // Only the first display gets a profile assigned; the second one's file is written but stays
  // unused.
  bool AssignsProfile(size_t index) const override { return index == 0; }
};

TEST_F(UtilityLoadWithoutProfile, ADisplayWithoutAProfileIsNoErrorAndTheLogSaysNothingWasLoaded) {
  // Empties the list of earlier errors, so the next call returns only what the launch raised.
  fw::testing::TakeModalErrors();
  app_->Event_Open();
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
  ExpectTableOfProfile(displays_[0], paths_[0]);
  std::vector<std::string> entries = LogEntries();
  ASSERT_GE(entries.size(), 6u);
  // Keeps the six entries of the load and drops the launch and display entries logged before it.
  entries.erase(entries.begin(), entries.end() - 6);
  EXPECT_EQ(entries, (std::vector<std::string>{"", "TavrelUtility startup: " + names_[0] + " from profile",
                                               UtilityStrings::IDS_ProfileLoaded(),
                                               "TavrelUtility startup: " + names_[1] + " from profile",
                                               UtilityStrings::IDS_ProfileNone(), ""}));
  EXPECT_NE(app_->fMenuIconLUT, 2);
}

TEST_F(UtilityLoad, AProfileWhoseFileIsGoneIsLoggedAsAFailureWithoutABox) {
  app_->Event_Open();
  app_->fStatusLog.clear();
  // The profile stays assigned to the second display while its file is gone, which is a different
  // case from having no profile.
  ASSERT_EQ(std::remove(paths_[1].c_str()), 0);
  fw::testing::TakeModalErrors();
  app_->MyLoadAllLUTs(true);
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});  // the log and the icon say it
  const std::vector<std::string> entries = LogEntries();
  ASSERT_EQ(entries.size(), 6u);
  // Entry 2 is the first display's result and entry 4 the second's; one failing display does not
  // spoil the other's load.
  EXPECT_EQ(entries[2], UtilityStrings::IDS_ProfileLoaded());
  // Only the start of the text is compared, so the test does not depend on the error number the
  // library returns.
  EXPECT_EQ(entries[4].rfind("The calibration data from the profile could NOT be loaded", 0), 0u) << entries[4];
  EXPECT_EQ(app_->fMenuIconLUT, 2);
}

// A preference value, whether the loads fail, and how many dialog calls one start-up load of two
// displays must make.
struct DialogsCase {
  std::string name;
  std::string value;
  bool failing;
  int calls;
};

class StartupDialogs : public UtilityLoad, public ::testing::WithParamInterface<DialogsCase> {};

TEST_P(StartupDialogs, FollowTheRule) {
  const DialogsCase& c = GetParam();
  // Comes before the trace hook, so the dialogs of the launch itself are not counted.
  app_->Event_Open();
  ::Globals::gT3U_Prefs->SetValue("StartupDialogs", c.value, true);
  int calls = 0;
  utility::SetStartupTrace([&](const std::string& step) { calls += step.rfind("DisplayStartupDialog", 0) == 0; });
  if (c.failing) utility::LoadLUTs::SetLoaderForTesting([](const plugins::Lumtra&) { return int64_t{5}; });
  app_->MyLoadAllLUTs(true);
  // A load outside start-up skips the dialog choice, so it must add nothing even under "Always" or
  // with failing loads.
  app_->MyLoadAllLUTs(false);  // never
  utility::LoadLUTs::SetLoaderForTesting(nullptr);
  EXPECT_EQ(calls, c.calls);
}

// "always" in lower case shows that case does not matter. The failing "Sometimes" shows that an
// unknown value counts as no dialog, not as "Always".
INSTANTIATE_TEST_SUITE_P(Values, StartupDialogs,
                         ::testing::Values(DialogsCase{"Never", "Never", true, 0},
                                           DialogsCase{"Always", "always", false, 2},
                                           DialogsCase{"OnlyOnErrorAllWell", "OnlyOnError", false, 0},
                                           DialogsCase{"OnlyOnErrorFailing", "OnlyOnError", true, 2},
                                           DialogsCase{"Other", "Sometimes", true, 0}),
                         [](const ::testing::TestParamInfo<DialogsCase>& info) { return info.param.name; });

TEST_F(UtilityLoad, AWakeReloadsTenSecondsLaterOnceWithTheWakePrefix) {
  app_->Event_Open();
  app_->fStatusLog.clear();
  // Takes back what the launch loaded, so the comparison at the end can only succeed through the
  // reload.
  displays::RestoreIdentityTables();
  fw::FireWakeSignal(fw::WakeSignal::kDidWake);
  EXPECT_TRUE(app_->fWakingFromSleep);
  ASSERT_TRUE(app_->fTimerLUTLoad->Running());
  fw::AllowEventsFor(5 * kTicksPerSecond);
  fw::FireWakeSignal(fw::WakeSignal::kScreensDidWake);  // armed already: nothing changes
  // 294 ticks, which makes 9.9 s since the wake: nothing may be logged yet.
  fw::AllowEventsFor(5 * kTicksPerSecond - 6);
  EXPECT_TRUE(app_->fStatusLog.empty());
  // 10.1 s since the first signal. Had the second signal restarted the countdown, the load would
  // come only at 15 s.
  fw::AllowEventsFor(12);
  EXPECT_EQ(LogEntries(), LoadEntries("Waking from sleep:"));
  for (size_t i = 0; i < displays_.size(); ++i) ExpectTableOfProfile(displays_[i], paths_[i]);
  // Cleared after the load, so the next reload does not carry the wake prefix by mistake.
  EXPECT_FALSE(app_->fWakingFromSleep);
  EXPECT_FALSE(app_->fTimerLUTLoad->Running());
  fw::AllowEventsFor(30 * kTicksPerSecond);
  // Thirty more seconds add nothing; only the number of entries counts here, so the prefix is left
  // empty.
  EXPECT_EQ(LogEntries().size(), LoadEntries("").size());  // one reload only
}

TEST_F(UtilityLoad, ScreensGoingToSleepChangeNothingAndTheWakeAfterStillReloads) {
  app_->Event_Open();
  app_->fStatusLog.clear();
  ASSERT_FALSE(app_->fTimerLUTLoad->Running());
  displays::RestoreIdentityTables();
  fw::FireWakeSignal(fw::WakeSignal::kScreensDidSleep);
  EXPECT_FALSE(app_->fWakingFromSleep);
  EXPECT_FALSE(app_->fTimerLUTLoad->Running());
  // Three times the reload delay, so a load armed by the sleep signal would have shown.
  fw::AllowEventsFor(30 * kTicksPerSecond);
  EXPECT_TRUE(app_->fStatusLog.empty()) << "nothing was loaded";

  fw::FireWakeSignal(fw::WakeSignal::kScreensDidWake);
  EXPECT_TRUE(app_->fWakingFromSleep);
  // 606 ticks, just past the ten seconds.
  fw::AllowEventsFor(10 * kTicksPerSecond + 6);
  EXPECT_EQ(LogEntries(), LoadEntries("Waking from sleep:"));
  for (size_t i = 0; i < displays_.size(); ++i) ExpectTableOfProfile(displays_[i], paths_[i]);
}

// The virtual hardware's panel puts the computer to sleep and wakes it: the
// utility hears the screens' sleep and the wake as from the desktop; the
// sleep loads nothing, the wake reloads the tables ten seconds later.
TEST_F(UtilityLoad, TheComputerAsleepOnThePanelLoadsNothingAndItsWakeReloads) {
  app_->Event_Open();
  app_->fStatusLog.clear();
  displays::RestoreIdentityTables();
  std::vector<fw::WakeSignal> heard;
  // A second observer beside the app's own, to show which signals the panel sends.
  const fw::WakeObserverID id = fw::ObserveWake([&heard](fw::WakeSignal s) { heard.push_back(s); });
  auto panel = fw::NewWindow<SimPanel>();
  panel->Show();
  fw::testing::Click(panel->Asleep);
  fw::testing::ProcessEvents();
  EXPECT_EQ(heard, std::vector<fw::WakeSignal>{fw::WakeSignal::kScreensDidSleep});
  EXPECT_FALSE(app_->fWakingFromSleep);
  EXPECT_FALSE(app_->fTimerLUTLoad->Running());
  fw::AllowEventsFor(30 * kTicksPerSecond);
  EXPECT_TRUE(app_->fStatusLog.empty()) << "nothing was loaded";

  // The same control again: the first click put the computer to sleep, this one wakes it.
  fw::testing::Click(panel->Asleep);
  fw::testing::ProcessEvents();
  // Only the last signal is checked, so others may come before it on the wake.
  EXPECT_EQ(heard.back(), fw::WakeSignal::kDidWake);
  EXPECT_TRUE(app_->fWakingFromSleep);
  fw::AllowEventsFor(10 * kTicksPerSecond + 6);
  EXPECT_EQ(LogEntries(), LoadEntries("Waking from sleep:"));
  for (size_t i = 0; i < displays_.size(); ++i) ExpectTableOfProfile(displays_[i], paths_[i]);
  panel->Close();
  // The observer writes into the local list, so it has to go before the list does.
  fw::StopObservingWake(id);
}

TEST_F(UtilityLoad, TheRecordsAreReadFromTheMainApplicationsFolderAtEveryCall) {
  const plugins::LumtraTracker& tracker = ::Globals::gGammaTracker;
  const plugins::Lumtra first = tracker.GetFirstGammaObject();
  const std::string mainName = G::gMainAppName;
  // Whichever of the two names is not in use, so that no records exist under it.
  const std::string otherName = mainName == "Tavrel X2" ? "TavrelApplication" : "Tavrel X2";
  // The main application never ran under this name: nothing is bound.
  DisplayInfo::UpdateGammaObjects(tracker, otherName);
  for (plugins::Lumtra d = first; !d.IsNil(); d = tracker.GetNextGammaObject(d))
    EXPECT_EQ(d.Get(plugins::LumtraProperty::mDI_Index), -1);
  DisplayInfo::UpdateGammaObjects(tracker, mainName);
  ASSERT_NE(first.Get(plugins::LumtraProperty::mDI_Index), -1);
  EXPECT_EQ(first.Get(plugins::LumtraProperty::mCalibrateThisDisplay), 1);
  // The main application rewrites the record; the next call sees it.
  DisplayInfo::SetValue(first, "UseThisDisplay", "0");
  // SetValue alone changes the value held here; writing the record puts it where the next
  // UpdateGammaObjects reads it.
  DisplayInfo::WriteRecord("Morvaleen", mainName, first);
  // Unbinds the display first, so the 0 checked below must come from the file and not from an
  // earlier binding.
  DisplayInfo::UpdateGammaObjects(tracker, otherName);
  EXPECT_EQ(first.Get(plugins::LumtraProperty::mDI_Index), -1);
  DisplayInfo::UpdateGammaObjects(tracker, mainName);
  EXPECT_EQ(first.Get(plugins::LumtraProperty::mCalibrateThisDisplay), 0);
  // And the start-up load passes that display over.
  app_->Event_Open();
  // Launch, the two displays appeared, the frame and one display's two entries.
  EXPECT_EQ(LogEntries().size(), 1u + 2u + 4u);
}

}  // namespace
