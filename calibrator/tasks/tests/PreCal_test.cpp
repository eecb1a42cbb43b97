// The pre-calibration task on the headless host: what it hands its window
// and in which order, the colour difference it computes, the Update
// measurement, a failed reading, the note of code 41, and the texts the
// windows show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_env.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "tasks/PreCal.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using engine_test::EngineTest;
using XYZ = plugins::XYZColor;

// The operation names of the hand-overs, without their texts.
std::vector<std::string> Names(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const std::string& c : calls) out.push_back(c.substr(0, c.find(' ')));
  return out;
}

const std::vector<std::string> kHandOver = {"DisplayDelta",   "DisplayCurrentReading", "SetPhosphors",
                                            "SetTargetWhite", "SetCurrentWhite",       "SetWithinTolerance",
                                            "RefreshTargetGraphic"};

class PreCalTest : public EngineTest {
 protected:
  // Binds the task as a window does: mode 0, then the target of gGamma.
  void Bind(PreCal& task, HeadlessHost& host) {
    host.Bind(task, 0);
    const plugins::Lumtra& gamma = Globals::gGamma;
    XYZ white;
    gamma.GetTargetWhitePoint(white);
    task.SetTargetWhite(gamma.GetTargetKelvin(), white, gamma.GetTargetWhiteLuminance());
  }
};

TEST_F(PreCalTest, TheRunMeasuresOnceAndHandsEverythingToTheWindow) {
  PreCal task;
  HeadlessHost host;
  Bind(task, host);
  ASSERT_EQ(host.preCal.size(), 1u);
  EXPECT_EQ(Names(host.preCal)[0], "DisplayTarget");

  // The run measures white, black and the primaries, then waits at 29 in the
  // adjusting state with Continue allowed.
  EXPECT_FALSE(host.Run());
  EXPECT_EQ(host.Readings(), 5u);
  EXPECT_EQ(task.mTask, 29);
  EXPECT_FALSE(host.TimerRunning());
  EXPECT_TRUE(host.continueEnabled);
  EXPECT_TRUE(host.updateShown);
  std::vector<std::string> expected = {"DisplayTarget", "ShowUpdateButton"};
  expected.insert(expected.end(), kHandOver.begin(), kHandOver.end());
  EXPECT_EQ(Names(host.preCal), expected);
  // The patch is white again for the adjusting.
  EXPECT_EQ(host.log.back().patch, fw::RGB(255, 255, 255));
  EXPECT_TRUE(host.log.back().shown);
  // The current reading is the white read by code 19.
  EXPECT_EQ(host.preCal[3], "DisplayCurrentReading " + PreCalWindow::ChromaticityText(task.mWhitePoint) + " " +
                                PreCalWindow::KelvinText(task.mWhitePoint) + " " +
                                PreCalWindow::LuminanceText(task.mWhitePoint.Y));

  // Update measures the white again and hands the values over again.
  const size_t before = host.preCal.size();
  task.MeasureWhite();
  EXPECT_EQ(host.Readings(), 6u);
  const std::vector<std::string> names = Names(host.preCal);
  EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), kHandOver);

  // Continue ends the run.
  EXPECT_TRUE(host.Continue());
  EXPECT_EQ(host.Result(), kRunCompleted);
}

TEST_F(PreCalTest, OnlyTheChromaticityCounts) {
  PreCal task;
  HeadlessHost host;
  host.Bind(task, 0);
  struct Case {
    XYZ target, current;
    std::string delta, tolerance;
  };
  const std::vector<Case> cases = {
      {{0.9505, 1.0, 1.089}, {95.05, 100.0, 108.9}, "DisplayDelta 0.00 Dab", "SetWithinTolerance on target"},
      {{0.9505, 1.0, 1.089}, {0, 0, 0}, "", "SetWithinTolerance off target"},
      {{0, 0, 0}, {0, 0, 0}, "DisplayDelta 0.00 Dab", "SetWithinTolerance on target"},
  };
  for (const Case& c : cases) {
    host.preCal.clear();
    task.mTargetWhite = c.target;
    task.mWhitePoint = c.current;
    task.DisplayValues();
    ASSERT_EQ(host.preCal.size(), kHandOver.size());
    if (!c.delta.empty()) {
      EXPECT_EQ(host.preCal[0], c.delta);
    }
    EXPECT_EQ(host.preCal[5], c.tolerance);
  }
  // A dark white stays 0, 0, 0.
  EXPECT_EQ(host.preCal[4], "SetCurrentWhite 0.000, 0.000 xy");
}

TEST_F(PreCalTest, AProjectorSettlesLongerBeforeTheUpdateReading) {
  for (int64_t type : {0, 2}) {
    Globals::gGamma.SetMonitorType(type);
    PreCal task;
    HeadlessHost host;
    host.Bind(task, 0);
    const double start = Utils::TickCountD();
    task.MeasureWhite();
    const double ticks = Utils::TickCountD() - start;
    EXPECT_EQ(host.Readings(), 1u);
    EXPECT_EQ(host.preCal.size(), kHandOver.size());
    if (type == 2) {
      EXPECT_GE(ticks, 15 + 60) << "projector";
    } else {
      EXPECT_GE(ticks, 15);
      EXPECT_LT(ticks, 60);
    }
  }
}

TEST_F(PreCalTest, AFailedReadingLeavesTheWindowAsItWas) {
  PreCal task;
  HeadlessHost host;
  host.Bind(task, 0);
  task.mWhitePoint = XYZ{10, 20, 30};
  for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
  ExpectErrorWindow();
  task.MeasureWhite();
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(Vask3_10_Strings::IDS_Text22()), std::string::npos) << errors[0];
  EXPECT_TRUE(host.preCal.empty());
  EXPECT_EQ(task.mWhitePoint.Y, 20);
}

// A pre-calibration task whose list holds code 41.
class WhiteNoteTask : public PreCal {
 protected:
  void InitTaskList(int64_t /*variant*/) override {
    const Enums::eCS codes[] = {0, 41, 29, 33};
    for (size_t i = 0; i < 4; ++i) mTaskList[i] = codes[i];
  }
};

TEST_F(PreCalTest, Code41ShowsAWhitePatchAndWaitsForTheNote) {
  WhiteNoteTask task;
  HeadlessHost host;
  host.Bind(task, 0);
  ExpectErrorWindow();
  // Code 0 runs on into 41, which moves on once the note is closed.
  EXPECT_FALSE(host.Run());
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{Vask3_10_Strings::IDS_DisplayWhi()});
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log.back().patch, fw::RGB(255, 255, 255));
  EXPECT_EQ(task.mTask, 29);
  EXPECT_TRUE(host.Continue());
}

TEST(PreCalWindow, Texts) {
  EXPECT_EQ(PreCalWindow::DeltaText(0.1234), "0.12 Dab");
  EXPECT_EQ(PreCalWindow::DeltaText(12.345), "12.35 Dab");
  EXPECT_EQ(PreCalWindow::ChromaticityText({0.9505, 1.0, 1.089}), "0.313, 0.329 xy");
  EXPECT_EQ(PreCalWindow::LuminanceText(12.3456), "12.346 cd/m^2");
  EXPECT_EQ(PreCalWindow::LuminanceText(160.04), "160.0 cd/m^2");
  EXPECT_EQ(PreCalWindow::LuminanceText(20), "20.0 cd/m^2");
  EXPECT_TRUE(PreCalWindow::WithinTolerance(0.2499));
  EXPECT_FALSE(PreCalWindow::WithinTolerance(0.25));
  EXPECT_EQ(PreCalWindow::KelvinText({0.9505, 1.0, 1.089}), "6500K");
}

}  // namespace
