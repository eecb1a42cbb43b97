// The calibration families on the virtual hardware beyond one plain run
// each: the synthetic ramp of a CRT taken for an LCD, the luminance run with
// a user at the brightness control and its second run, the grey-balanced
// run full and fast, the room-light run's whites, its uploads and a failed
// save in the middle of it, and the faults every family meets the same way.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "colour/conversions.h"
#include "displayinfo/DisplayInfo.h"
#include "engine/HeadlessCalibrateHost.h"
#include "fw/date.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/http.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "online_test/LocalHTTPServer.h"
#include "prefs/XmlPreferences.h"
#include "reportlocal/ShareInfoLocal.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "settings/Settings.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "tasks/CalibrateGBL_ARLS.h"
#include "tasks/CalibrateTasks.h"
#include "tasks/CalibrationChoice.h"
#include "tasks_env.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using engine_test::EngineTest;
using plugins::LumtraProperty;

constexpr const char* kPeak250 =
    R"("model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                  "white": [0.3127, 0.3290], "black": 0.25, "peak": 250, "response": { "gamma": 2.2 },
                  "noise": { "sigma": 0.001, "seed": 7 } })";

// The scripted user turning the brightness down towards the target while
// the run waits at 17 and 83.
constexpr const char* kUserEvents = R"(, "events": [
    { "at": 30, "display": 1, "action": "controls", "controls": { "brightness": 100 } },
    { "at": 52, "display": 1, "action": "controls", "controls": { "brightness": 92 } },
    { "at": 56, "display": 1, "action": "controls", "controls": { "brightness": 84 } },
    { "at": 60, "display": 1, "action": "controls", "controls": { "brightness": 78 } } ])";

// Files a failed write might have left: the atomic writers' temporaries.
std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.path().filename().string().ends_with(".tmp")) found.push_back(e.path().string());
  return found;
}

bool Contains(const CoreSample::TaskList& list, Enums::eCS code) {
  return std::find(list.begin(), list.end(), code) != list.end();
}

struct Family {
  const char* className;
  int64_t ambient, luminance, grayBalanced;
};
constexpr Family kFamilies[] = {{"CalibrateG", 0, 0, 0},   {"CalibrateGI", 0, 0, 2},  {"CalibrateGB", 0, 0, 1},
                                {"CalibrateGL", 0, 1, 0},  {"CalibrateGBL", 0, 1, 1}, {"CalibrateGBL_ARLS", 2, 1, 0}};

class Families : public EngineTest {
 protected:
  void Start(const std::string& model = kPeak250, const std::string& extra = "") {
    engine_test::World world;
    world.model = model;
    world.extra = extra;
    StartWorld(world);
  }
  // The window's choice for the settings; fails the test on another class.
  std::unique_ptr<CoreSample> Choose(const Family& f) {
    const plugins::Lumtra& gamma = Globals::gGamma;
    gamma.Set(LumtraProperty::mAmbientLight, f.ambient);
    gamma.Set(LumtraProperty::mLuminanceMode, f.luminance);
    gamma.Set(LumtraProperty::mGrayBalanced, f.grayBalanced);
    std::string name;
    std::unique_ptr<CoreSample> task = calibration_choice::ChooseCalibrateTask(false, &name);
    EXPECT_EQ(name, f.className);
    return task;
  }
  std::string Record() const {
    const std::vector<std::string> names = engine_test::Names(RecordFolder());
    return names.empty() ? "" : engine_test::Read(RecordFolder() + "/" + names[0]);
  }
};

// --- the record keys of every family ----------------------------------------------------------

TEST_F(Families, EveryFamilyRecordsTheColorimeterAndTheLuminanceOnesTheirMaximum) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.className);
    Start();
    const plugins::Lumtra& gamma = Globals::gGamma;
    std::unique_ptr<CoreSample> task = Choose(f);
    HeadlessCalibrateHost host;
    ASSERT_EQ(tasks_test::RunPausing(host, *task, 0), kRunCompleted) << task->Refusal();
    std::string version, serial;
    Globals::gSensor.GetDeviceInformation(version, serial);
    EXPECT_EQ(DisplayInfo::GetValue(gamma, "SensorSN", ""), serial);
    EXPECT_EQ(DisplayInfo::GetValue(gamma, "SensorVersion", ""), version);
    EXPECT_FALSE(DisplayInfo::GetValue(gamma, "SensorMode", "").empty());
    // Only the lists that measure the maximum luminance record it.
    const bool measuresMax = Contains(task->mTaskList, 82);
    EXPECT_EQ(measuresMax, std::string(f.className) == "CalibrateGL");
    EXPECT_EQ(DisplayInfo::GetValue(gamma, "WhiteLumMax", "").empty(), !measuresMax);
    EXPECT_EQ(DisplayInfo::GetValue(gamma, "WhiteLumMaxMeasured", "").empty(), !measuresMax);
    // What is in memory is in the record file.
    const std::string record = Record();
    EXPECT_NE(record.find(serial), std::string::npos);
    EXPECT_EQ(record.find("WhiteLumMax") == std::string::npos, !measuresMax);
  }
}

// --- a CRT taken for an LCD --------------------------------------------------------------------

// Keeps the grey ramp the correction was made of.
class WatchedG : public CalibrateG {
 public:
  Samples given{};
  int64_t DownloadCorrection() override {
    const int64_t status = CalibrateG::DownloadCorrection();
    given = mGraSamples;
    return status;
  }
};

TEST_F(Families, ACRTNotKnownAsOneGetsTheSyntheticRampItsCorrectionIsMadeOf) {
  // Channels of different response: measured greys leave the white's
  // chromaticity, the synthetic ramp keeps it.
  struct Case {
    int64_t monitorType, grayBalanced;
    bool synthetic;
  } cases[] = {{1, 1, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.monitorType);
    Start(tasks_test::kTintedModel);
    Globals::gGamma.SetMonitorType(c.monitorType);
    Globals::gRealCRT = 0;
    Choose({"CalibrateG", 0, 0, c.grayBalanced});
    WatchedG task;
    HeadlessCalibrateHost host;
    ASSERT_EQ(tasks_test::RunPausing(host, task, 0), kRunCompleted) << task.Refusal();
    ASSERT_EQ(tasks_test::HistoryRecords(HistoryFolder()).size(), 1u);
    const size_t last = static_cast<size_t>(task.mSamplesToTake);
    const auto& top = task.given[last];
    const Types::xyYColor white = ColorSpaces::XYZ2xyY({top.X, top.Y, top.Z});
    double worst = 0;
    for (size_t i = 0; i < last; ++i) {
      const Types::xyYColor s = ColorSpaces::XYZ2xyY({task.given[i].X, task.given[i].Y, task.given[i].Z});
      worst = std::max({worst, std::fabs(s.x - white.x), std::fabs(s.y - white.y)});
    }
    if (c.synthetic) {
      EXPECT_LT(worst, 1e-6);
      // One power curve from the floor of 0.3 to the white: the exponent
      // of one step predicts the others.
      auto at = [&](size_t i) { return double(i + 1) / double(last + 1); };
      const double g = std::log((task.given[last / 2].Y - 0.3) / (top.Y - 0.3)) / std::log(at(last / 2));
      for (size_t i : {size_t{0}, last / 4, last * 3 / 4})
        EXPECT_NEAR(task.given[i].Y, std::pow(at(i), g) * (top.Y - 0.3) + 0.3, 1e-6) << i;
    } else {
      EXPECT_GT(worst, 0.001);
    }
  }
}

// --- the luminance run with a user, and its second run ---------------------------------------

// The luminance of the white the white-point and luminance iteration (78)
// ended with.
double LastIteratedWhite(const HeadlessCalibrateHost& host) {
  double y = -1;
  for (const HeadlessHost::LogEntry& e : host.log)
    if (e.code == 78 && e.read) y = e.xyz.Y;
  return y;
}

TEST_F(Families, ALuminanceRunFollowsTheUserAndASecondRunWithinHalfAYearSkipsTheMaximum) {
  Start(engine_test::World().model, kUserEvents);
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.Set(LumtraProperty::mHasBrightness, 1);
  gamma.SetUserWhiteLuminance(120);
  gamma.SetMonitorType(0);

  std::unique_ptr<CoreSample> task = Choose({"CalibrateGL", 0, 1, 0});
  HeadlessCalibrateHost host;
  std::vector<Enums::eCS> paused;
  ASSERT_EQ(tasks_test::RunPausing(host, *task, 20, &paused), kRunCompleted) << task->Refusal();
  EXPECT_EQ(paused, (std::vector<Enums::eCS>{17, 83}));
  EXPECT_NEAR(fw::Val(DisplayInfo::GetValue(gamma, "WhiteLumMax", "")), 160, 2);
  EXPECT_NEAR(LastIteratedWhite(host), 120, 4);
  const std::string measured = DisplayInfo::GetValue(gamma, "WhiteLumMaxMeasured", "");
  ASSERT_FALSE(measured.empty());
  ASSERT_EQ(Save("First"), 0);

  // 90 days on, the same colorimeter: the maximum is still good.
  sim::Advance(90.0 * 86400);
  std::unique_ptr<CoreSample> second = Choose({"CalibrateGL", 0, 1, 0});
  HeadlessCalibrateHost again;
  std::vector<Enums::eCS> pausedAgain;
  ASSERT_EQ(tasks_test::RunPausing(again, *second, 20, &pausedAgain), kRunCompleted) << second->Refusal();
  EXPECT_EQ(pausedAgain, (std::vector<Enums::eCS>{83}));
  for (Enums::eCS skipped : {105, 92, 89, 90, 82}) EXPECT_FALSE(Contains(second->mTaskList, skipped)) << skipped;
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "WhiteLumMaxMeasured", ""), measured);
  EXPECT_NEAR(LastIteratedWhite(again), 120, 4);
  EXPECT_EQ(tasks_test::HistoryRecords(HistoryFolder()).size(), 2u);
}

// --- grey-balanced, full and fast ---------------------------------------------------------------

TEST_F(Families, AGreyBalancedRunIsFullFirstAndFastOnceTheDisplayHasItsProfile) {
  Start();
  std::unique_ptr<CoreSample> full = Choose({"CalibrateGB", 0, 0, 1});
  HeadlessCalibrateHost host;
  ASSERT_EQ(tasks_test::RunPausing(host, *full, 0), kRunCompleted) << full->Refusal();
  EXPECT_TRUE(Contains(full->mTaskList, 102));
  EXPECT_TRUE(Contains(full->mTaskList, 26));
  ASSERT_EQ(Save("Full"), 0);

  std::unique_ptr<CoreSample> fast = Choose({"CalibrateGB", 0, 0, 1});
  HeadlessCalibrateHost again;
  ASSERT_EQ(tasks_test::RunPausing(again, *fast, 0), kRunCompleted) << fast->Refusal();
  EXPECT_TRUE(Contains(fast->mTaskList, 103));
  EXPECT_FALSE(Contains(fast->mTaskList, 26));
  EXPECT_LT(again.Readings(), host.Readings());
  EXPECT_EQ(tasks_test::HistoryRecords(HistoryFolder()).size(), 2u);
  ASSERT_EQ(Save("Fast"), 0);
  EXPECT_NE(AssignedProfile().find("Fast.icc"), std::string::npos);
}

// --- the room-light run: whites, uploads and a failed save ------------------------------------

// Notes what each save found: the pass's target, its level-255 grey and the
// corrected white the profile was saved with; the time of the save; and the
// diagnostic record it left.
class WatchedRoomLight : public CalibrateGBL_ARLS {
 public:
  struct Saved {
    std::string suffix;
    double target = 0;
    XYZColor top, corrected;
    std::string at;
    std::string report;
  };
  std::vector<Saved> saves;
  void SaveProfile(const std::string& suffix) override {
    Saved s{suffix, Globals::gGamma.GetTargetWhiteLuminance(), mGraSamples[static_cast<size_t>(mSamplesToTake)],
            {}, fw::SQLDateTime(fw::Now()), {}};
    CalibrateGBL_ARLS::SaveProfile(suffix);
    Globals::gGamma.GetCorrectedWhite(s.corrected);
    if (const auto record = ShareInfo::FindXML()) s.report = fw::ReadFile(record->Path()).value_or("");
    saves.push_back(s);
  }
};

class RoomLight : public Families {
 protected:
  void SetUp() override {
    Families::SetUp();
    Start();
    std::ofstream(folder_ + "/settings.json") << R"({"reportService": ")" << server.Base() << R"(/"})";
    settings::UseFile(folder_ + "/settings.json");
    fw::AllowPlainHTTP(server.Base());
    server.Script("/shareinfo/", online_test::Answer{200, "thanks"});
    server.Script("/errorreport/", online_test::Answer{200, ""});
    // The application's record parts, and the error windows' reports as the
    // application sends them.
    ShareInfoLocal::Install();
    ShareInfo::InstallErrorWindowReports();
    ShareInfo::Storage().mRunningUploads.clear();
  }
  void TearDown() override {
    ShareInfo::CleanUpThreads();
    DisplayErrorDial::SetReportSender(nullptr);
    ShareInfo::SetLocalParts(nullptr);
    fw::ClearPlainHTTPAllowances();
    settings::UseFile("");
    Families::TearDown();
  }
  size_t Uploads() {
    fw::RunModalLoop([] {
      for (const auto& u : ShareInfo::Storage().mRunningUploads)
        if (u->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.target.find("shareinfo/") != std::string::npos;
    return n;
  }
  void Consent(bool share, bool firstRun) {
    Globals::gNewPrefs->SetValue("shareInformation", share);
    Globals::gNewPrefs->SetValue("firstRun", firstRun);
  }
  online_test::LocalHTTPServer server;
};

TEST_F(RoomLight, EachTableAimsAtItsRoomAndAFailedSaveLeavesTheRestToTheNextPass) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  DisplayInfo::SetValue(gamma, "DisplayNameUser", "Desk/Left:1");
  gamma.Set(LumtraProperty::mAmbientLight, 2);
  gamma.Set(LumtraProperty::mLuminanceMode, 1);
  Consent(true, false);
  // A folder where "_med" would be written.
  std::filesystem::create_directories(folder_ + "/data/icc/DeskLeft1_med.icc");
  ExpectErrorWindow(2);

  calibration_choice::ChooseCalibrateTask(false, nullptr);  // the solver the choice makes
  WatchedRoomLight task;
  HeadlessCalibrateHost host;
  ASSERT_EQ(tasks_test::RunPausing(host, task, 0), kRunCompleted) << task.Refusal();

  // The whites: the pass's level-255 grey within the iteration's reach of
  // 180, 120 and 90; "_med" and "_low" saved with that grey as their white.
  ASSERT_EQ(task.saves.size(), 3u);
  const double targets[] = {180, 120, 90};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(task.saves[i].suffix);
    EXPECT_EQ(task.saves[i].target, targets[i]);
    EXPECT_NEAR(task.saves[i].top.Y, targets[i], 4);
    EXPECT_NEAR(task.saves[i].corrected.Y, targets[i], 4);
    if (i > 0) {
      EXPECT_EQ(task.saves[i].corrected.Y, task.saves[i].top.Y);
      EXPECT_EQ(task.saves[i].corrected.X, task.saves[i].top.X);
    }
  }

  // "_med" failed with its error (the library's naming the file, then the
  // run's); "_low" was saved and is the display's; the record carries the
  // time of "_low".
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("DeskLeft1_med.icc<<<"), std::string::npos) << errors[0];
  for (const std::string& e : errors)
    EXPECT_NE(e.find(Vask3_10_Strings::IDS_ErrProfileCreation()), std::string::npos) << e;
  EXPECT_EQ(ProfileFiles(), (std::vector<std::string>{"DeskLeft1_high.icc", "DeskLeft1_low.icc", "DeskLeft1_med.icc"}));
  EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/data/icc/DeskLeft1_med.icc"));
  EXPECT_EQ(AssignedProfile(), folder_ + "/data/icc/DeskLeft1_low.icc");
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "LastCalibrated", ""), task.saves[2].at);
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "LastVorpin", ""), task.saves[2].at);
  EXPECT_NE(Record().find(task.saves[2].at), std::string::npos);
  EXPECT_EQ(Leftovers(folder_), std::vector<std::string>{});

  // One upload for every save, the failed one too: its two error windows
  // send none of their own, its record carries the error.
  EXPECT_EQ(Uploads(), 3u);
  for (const auto& saved : task.saves) {
    SCOPED_TRACE(saved.suffix);
    const bool failed = saved.suffix == "_med";
    EXPECT_EQ(saved.report.find("<Error>") != std::string::npos, failed);
    if (failed) {
      // The code the error window showed ("... | 456 (0x1C8)").
      const std::string shown = errors[1].substr(errors[1].find(" | ") + 3);
      EXPECT_NE(saved.report.find("<Code>" + shown.substr(0, shown.find(' ')) + "</Code>"), std::string::npos)
          << saved.report;
      EXPECT_NE(saved.report.find("<Where>CalibrateGBL_ARLS SaveProfile</Where>"), std::string::npos);
    }
  }
  // None without consent, nor before the first-run answer.
  Consent(false, false);
  task.SaveProfile("_x");
  Consent(true, true);
  task.SaveProfile("_y");
  EXPECT_EQ(Uploads(), 3u);
}

// --- faults across the families ---------------------------------------------------------------

struct Fault {
  const char* name;
  size_t atReading;
  void (*make)();
  std::string error;  // part of the error window's text ("" = any)
};
const Fault kFaults[] = {
    {"colorimeter_unplugged", 10,
     [] {
       for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
     },
     Vask3_10_Strings::IDS_Text22()},
    {"display_removed", 8, [] { sim::RemoveDisplay(1); }, ""},
};

TEST_F(Families, AFaultEndsEveryFamilysRunWithItsErrorAndKeepsTheProfile) {
  for (const Family& f : kFamilies) {
    for (const Fault& fault : kFaults) {
      SCOPED_TRACE(std::string(f.className) + " " + fault.name);
      Start();
      ASSERT_EQ(Save("Before"), 0);
      const std::string before = AssignedProfile();
      std::unique_ptr<CoreSample> task = Choose(f);
      HeadlessCalibrateHost host;
      host.Bind(*task, 0);
      size_t readings = 0;
      task->mReadingObserver = [&, log = task->mReadingObserver](const CoreSample::Reading& r) {
        if (log) log(r);
        if (++readings == fault.atReading) fault.make();
      };
      ExpectErrorWindow();
      for (bool ended = host.Run(); !ended;) ended = host.ContinueAfter(0);
      EXPECT_NE(host.Result(), kRunCompleted);
      EXPECT_NE(host.Result(), 0);
      EXPECT_FALSE(host.TimerRunning());
      const std::vector<std::string> errors = TakeErrors();
      ASSERT_EQ(errors.size(), 1u);
      if (!fault.error.empty()) {
        EXPECT_NE(errors[0].find(fault.error), std::string::npos) << errors[0];
      }
      sim::AttachDisplay(1);
      EXPECT_EQ(AssignedProfile(), before);
      EXPECT_EQ(ProfileFiles(), std::vector<std::string>{"Before.icc"});
      EXPECT_EQ(Leftovers(folder_), std::vector<std::string>{});
    }
  }
}

TEST_F(Families, AFullDiskAtTheRoomLightSavesReportsEachAndTheRunGoesOn) {
  Start();
  ASSERT_EQ(Save("Before"), 0);
  const std::string before = AssignedProfile();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing past 1 KiB fails with EFBIG instead of killing the process.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 1024;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", "Desk");
    std::unique_ptr<CoreSample> task = Choose(kFamilies[5]);
    for (int i = 0; i < 20; ++i) ExpectErrorWindow();
    HeadlessCalibrateHost host;
    if (tasks_test::RunPausing(host, *task, 0) != kRunCompleted) _exit(11);
    // The history the run could not write is reported too. Every failed
    // save twice: by the library with the file, then by the run.
    size_t byLibrary = 0, byRun = 0;
    for (const std::string& e : TakeErrors()) {
      if (e.find(Vask3_10_Strings::IDS_ErrProfileCreation()) == std::string::npos) continue;
      ++(e.find(">>>file://") != std::string::npos ? byLibrary : byRun);
    }
    if (byLibrary != 3 || byRun != 3) _exit(13);
    if (ProfileFiles() != std::vector<std::string>{"Before.icc"}) _exit(14);
    if (AssignedProfile() != before) _exit(15);
    if (!Leftovers(folder_).empty()) _exit(16);
    if (!DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated", "").empty()) _exit(17);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ProfileFiles(), std::vector<std::string>{"Before.icc"});
  EXPECT_EQ(Leftovers(folder_), std::vector<std::string>{});
}

}  // namespace
