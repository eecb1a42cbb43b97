// The grey-balanced task on the virtual display: the full correction (102)
// with four ramps and the fast one (103) with the grey ramp alone, their
// history records and ramp stamps, the display object that is not
// grey-balanced, the decision between the two, and the date count of the
// framework against the calibration library's stamps.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "globals/Globals.h"
#include "history/DisplayHistory.h"
#include "tasks/CodeListTasks.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;
using plugins::LumtraProperty;
using tasks_test::XYZ;

constexpr int64_t kGreyBalancedSolver = 2;  // LumtraTracker.kGTCalGB
constexpr const char* kFullList = "0,17,54,56,7,10,19,21,98,104,26,27,28,25,102,18,29,33";
constexpr const char* kFastList = "0,17,54,56,7,10,19,21,98,104,22,23,24,25,103,18,29,33";

class GrayBalancedTest : public EngineTest {
 protected:
  void SetUp() override {
    engine_test::World world;
    world.colorimeter = R"({ "kind": "H", "serial": "ab12cd34", "display": 1 })";
    StartWorld(world);
    MakeGreyBalanced();
  }
  static void MakeGreyBalanced() {
    Globals::gGammaTracker.ReplaceCurrent(kGreyBalancedSolver);
    Globals::RefreshGammaObject();
  }
  int64_t Run(const char* list) {
    GrayBalancedCodeListTask task(CodeListTask::ParseCodes(list));
    HeadlessCalibrateHost host;
    return tasks_test::RunPausing(host, task, 0);
  }
  static bool HasRamp(const std::string& record, char letter) {
    return record.find(std::string("<") + letter + "255>") != std::string::npos;
  }
};

TEST_F(GrayBalancedTest, AFullCalibrationHandsOverFourRampsAndAFastOneTheGreyAlone) {
  ASSERT_EQ(Run(kFullList), 1);
  const plugins::Lumtra& gamma = Globals::gGamma;
  std::vector<std::string> records = tasks_test::HistoryRecords(HistoryFolder());
  ASSERT_EQ(records.size(), 1u);
  for (char ramp : {'R', 'G', 'B', 'W'}) EXPECT_TRUE(HasRamp(records[0], ramp)) << ramp;
  const uint32_t red = gamma.GetRawTimeStamp(0), grey = gamma.GetRawTimeStamp(3);
  EXPECT_NE(red, 0u);
  EXPECT_EQ(grey, red);
  double curve[16] = {};
  EXPECT_TRUE(gamma.GetCorrection(0, 16, curve));

  // The stamps count whole seconds: a second later the fast run's grey
  // stamp is a new one, the colour ramps keep theirs.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  ASSERT_EQ(Run(kFastList), 1);
  EXPECT_EQ(gamma.GetRawTimeStamp(0), red);
  EXPECT_EQ(gamma.GetRawTimeStamp(2), red);
  EXPECT_GT(gamma.GetRawTimeStamp(3), grey);
  records = tasks_test::HistoryRecords(HistoryFolder());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(HasRamp(records[1], 'W'));
  for (char ramp : {'R', 'G', 'B'}) EXPECT_FALSE(HasRamp(records[1], ramp)) << ramp;
}

TEST_F(GrayBalancedTest, AnotherSolverGetsNothingAndEndsTheRun) {
  MakeGreySolver();
  const plugins::Lumtra& gamma = Globals::gGamma;
  for (const char* list : {kFullList, kFastList}) {
    SCOPED_TRACE(list);
    // The run measures black but only the download would store it.
    XYZ before;
    gamma.GetUncorrectedBlack(before);
    ExpectErrorWindow();
    GrayBalancedCodeListTask task(CodeListTask::ParseCodes(list));
    HeadlessCalibrateHost host;
    EXPECT_EQ(tasks_test::RunPausing(host, task, 0), kEngineFailed);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(task.mTask == 102 || task.mTask == 103);
    XYZ after;
    gamma.GetUncorrectedBlack(after);
    EXPECT_EQ(after.Y, before.Y);
    EXPECT_TRUE(tasks_test::HistoryRecords(HistoryFolder()).empty());
  }
}

// The calibration library stamps in seconds since 1904 local time; the
// framework's date count agrees with it in every zone, so the full
// calibration's "now" and the stamps count from one origin.
TEST_F(GrayBalancedTest, TheDateCountAgreesWithTheLibrarysStamps) {
  const std::optional<std::string> previous =
      std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
  const plugins::CCalGB solver = plugins::CCalGB::Cast(Globals::gGamma);
  std::array<XYZ, CoreSample::kSampleBlockEntries> ramp{};
  for (size_t i = 0; i < 16; ++i) ramp[i] = XYZ{double(i), double(i) + 1, double(i)};
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe"}) {
    setenv("TZ", zone, 1);
    tzset();
    const int64_t before = fw::SecondsSince1904(fw::Date{static_cast<double>(std::time(nullptr))});
    ASSERT_EQ(solver.SetSamplesRGBG(16, ramp.data(), ramp.data(), ramp.data(), ramp.data()), 0);
    const int64_t after = fw::SecondsSince1904(fw::Date{static_cast<double>(std::time(nullptr))});
    for (int64_t i = 0; i < 4; ++i) {
      const int64_t stamp = Globals::gGamma.GetRawTimeStamp(i);
      EXPECT_GE(stamp, before) << zone << " " << i;
      EXPECT_LE(stamp, after) << zone << " " << i;
    }
  }
  if (previous) {
    setenv("TZ", previous->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(GrayBalancedTest, AFullCalibrationIsDueOnAnyChangeOrAfterHalfAYear) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  GrayBalancedCodeListTask task(CodeListTask::ParseCodes("0,29"));
  // A display object that never had a correction.
  EXPECT_TRUE(task.FullCalGB()) << "no correction";
  ASSERT_EQ(Run(kFullList), 1);
  const std::string serial = Globals::gSensorSerial;
  ASSERT_EQ(serial, "ab12cd34");
  // "Now" comes from the framework's clock, which the test sets days ahead.
  const auto at = [](double days) {
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, static_cast<double>(std::time(nullptr)) + days * 86400));
  };
  // Before the calibration is saved the display's profile names no display
  // ("?"), and on this platform a changed name calls for a full calibration.
  ASSERT_FALSE(MainApp().IsBigSurOrLaterOnM1());
  at(10);
  EXPECT_EQ(gamma.GetProfileMonitorName(), "?");
  EXPECT_TRUE(task.FullCalGB()) << "the profile names another display";
  ASSERT_EQ(Save("GB"), 0);
  ASSERT_EQ(gamma.GetProfileMonitorName(), DeviceSupport::GetMonitorNameNEW(gamma.GetMonitorHandle()));

  struct Case {
    const char* name;
    double days;
    std::string recordSerial;
    bool fullCalibration;
    int64_t previousMode;  // colorimeter mode of the last calibration
    bool full;
  } cases[] = {
      {"182 days later", 182, serial, false, MainApp().m_displayType, false},
      {"183 days later", 183, serial, false, MainApp().m_displayType, true},
      {"the same serial in another case", 10, "AB12CD34", false, MainApp().m_displayType, false},
      {"another colorimeter", 10, "99999999", false, MainApp().m_displayType, true},
      {"the profile's serial stands in for a missing one", 10, "", false, MainApp().m_displayType, false},
      {"a full calibration asked for", 10, serial, true, MainApp().m_displayType, true},
      {"another colorimeter mode", 10, serial, false, MainApp().m_displayType + 1, true},
  };
  for (const Case& c : cases) {
    at(c.days);
    DisplayInfo::SetValue(gamma, "SensorSN", c.recordSerial);
    Globals::gFullCalibration = c.fullCalibration;
    MainApp().m_prev_displayType = c.previousMode;
    EXPECT_EQ(task.FullCalGB(), c.full) << c.name;
  }
  Globals::gFullCalibration = false;
  MainApp().m_prev_displayType = MainApp().m_displayType;
  DisplayInfo::SetValue(gamma, "SensorSN", serial);
  at(10);
  gamma.Set(LumtraProperty::mDI_Index, -1);
  EXPECT_TRUE(task.FullCalGB()) << "no record";
  fw::SetClockSource(nullptr);
}

// A correction the calibration object refuses ends its step: the run stays
// on the code, and there is no calibration time and no history record.
TEST_F(GrayBalancedTest, ARefusedCorrectionEndsTheStepWithoutDateOrRecord) {
  struct Case {
    const char* name;
    Enums::eCS code;
    bool greyBalanced;
  } cases[] = {{"57 with luminance", 57, false}, {"74", 74, false}, {"102", 102, true}, {"103", 103, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.greyBalanced) {
      MakeGreyBalanced();
    } else {
      MakeGreySolver();
    }
    const plugins::Lumtra& gamma = Globals::gGamma;
    GrayBalancedCodeListTask task(std::vector<Enums::eCS>{0, c.code, 29});
    HeadlessCalibrateHost host;
    host.Bind(task, 0);
    task.mTask = c.code;
    // Ramps of nothing but black give the solver nothing to invert, and a
    // white-point scale of 10/255 makes a table too dark to load.
    for (auto* ramp : {&task.mRedSamples, &task.mGrnSamples, &task.mBluSamples, &task.mGraSamples})
      for (auto& s : *ramp) s = XYZ{0, 0, 0};
    task.mWhitePoint = task.mBlackPoint = XYZ{0, 0, 0};
    gamma.SetWhitePointScale(10, 10, 10);
    const uint32_t stamp = gamma.GetCalibrationDateTime();
    ExpectErrorWindow();
    int64_t done = 0;
    const int64_t status = task.Dispatch(done);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, 1);
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(task.mTask, c.code);
    EXPECT_EQ(gamma.GetCalibrationDateTime(), stamp);
    EXPECT_TRUE(tasks_test::HistoryRecords(HistoryFolder()).empty());
  }
}

TEST_F(GrayBalancedTest, EngineRunCalibratesGreyBalanced) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "one-display.json");
  int exitStatus = -1;
  const std::vector<std::string> lines = tasks_test::RunTool(dir, {kFullList}, exitStatus);
  EXPECT_EQ(exitStatus, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "result 1");
  // Four ramps of 16 patches each were read, and the record holds them.
  for (const char* code : {"26 ", "27 ", "28 ", "25 "})
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(code, 0) == 0; }),
              16)
        << code;
  const std::vector<std::string> records =
      tasks_test::HistoryRecords(dir + "/config/Morvaleen/Tavrel X2/" + DisplayHistory::HistoryFolderName());
  ASSERT_EQ(records.size(), 1u);
  for (char ramp : {'R', 'G', 'B', 'W'}) EXPECT_TRUE(HasRamp(records[0], ramp)) << ramp;
}

}  // namespace
