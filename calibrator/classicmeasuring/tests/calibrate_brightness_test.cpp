// The classic calibration window's brightness panel, offscreen on the
// driven clock with a task whose readings the test scripts: the levels of
// the bar and the label, Continue within 4 % of the target, the instruction
// box, Update and continuous measuring, the check button, and the mended
// faults (a failed or throwing reading, a timer outliving the window); the
// text of a reading and the measurement log.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "classicmeasuring/CalibrateDialog.h"
#include "dialogs/OKCancelDialog.h"
#include "engine_env.h"
#include "fw/format.h"
#include "fw/locale_testing.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "prefs/XmlPreferences.h"

namespace {

// SetUp stores true under this key, so showing the luminance bar brings no modal box into tests
// that are not about it.
constexpr const char* kDontShow = "dontShowAgain_AdjustBrightness";
// A tick of the driven clock is a sixtieth of a second, so the waits of 60 ticks below are 1000
// ms, two thirds of a period.
constexpr int64_t kTicksPerPeriod = 90;  // 1500 ms

// A task whose luminance readings the test sets; it answers BlackLum as
// told and counts its readings and check-button presses.
class LuminanceTask : public CoreSample {
 public:
  // With black set, the label shows two decimals and the bar starts from a narrow range near zero;
  // throws wins over a non-zero status.
  bool black = false, throws = false;
  int reads = 0, checks = 0, dispatches = 0;
  int64_t status = 0;
  double value = 0;
  bool BlackLum() override { return black; }
  int64_t MeasureLuminance(double& luminance) override {
    // Counted before any outcome is chosen, so a throwing or failing reading counts too.
    ++reads;
    if (throws) throw std::runtime_error("the colorimeter went away");
    // A failing status returns with the caller's luminance left unwritten.
    if (status != 0) return status;
    luminance = value;
    return 0;
  }
  void CheckButtonHit() override { ++checks; }
  // The task's next step: nothing to do, and not done.
  int64_t Dispatch(int64_t& done) override {
    ++dispatches;
    done = 0;
    return 0;
  }
};

// An empty window that stands as the application's dialog while the calibration window is open.
class Wizard : public fw::Window {};

class CalibrateBrightness : public engine_test::EngineTest {
 protected:
  // Both settings begin switched off for every test; a test that wants the box or continuous
  // measuring turns it on before the call that looks at it.
  void SetUp() override {
    EngineTest::SetUp();
    Globals::gNewPrefs->SetValue(kDontShow, true);
    MainApp().fPrecalContMeas = false;
  }
  // The windows close before the application's raw AppDialog pointer is cleared, and the base
  // class tears down last. The null checks are needed because a test may already have released its
  // window.
  void TearDown() override {
    if (window) window->Close();
    window.reset();
    if (wizard) wizard->Close();
    MainApp().AppDialog = nullptr;
    MainApp().AppDialogExists = false;
    EngineTest::TearDown();
  }
  // Registers the wizard with the application before the calibration window is made. The returned
  // reference is good only until the fixture's window is reset or replaced by another Open.
  CalibrateDialog& Open(LuminanceTask& task) {
    wizard = fw::NewWindow<Wizard>();
    MainApp().AppDialog = wizard.get();
    MainApp().AppDialogExists = true;
    window = fw::NewWindow<CalibrateDialog>();
    window->Show();
    // Put in after Show, so the window's opening has run before the scripted task takes over its
    // readings, button presses and steps.
    window->mSampler = &task;
    return *window;
  }
  static void Wait(int64_t ticks) { MainApp().AllowEventsFor(ticks); }
  // The middle component is the luminance that counts; the others are scaled from it, so 100 gives
  // 95, 100, 109.
  static void SetWhite(double target, double uncorrected) {
    Globals::gGamma.SetTargetFileWhiteLuminance(target);
    Globals::gGamma.SetUncorrectedWhite(CoreSample::XYZColor{uncorrected * 0.95, uncorrected, uncorrected * 1.09});
  }
  // Puts the range, target, value and label into one string, so a single comparison covers them
  // all. %g drops trailing zeros: 120 stays "120" and the black range's low end prints as "-9.55".
  static std::string Bar(CalibrateDialog& w) {
    const CBarDisplay& b = w.m_BarDisplay();
    char out[160];
    std::snprintf(out, sizeof out, "%g..%g target %g value %g", b.GetMin(), b.GetMax(), b.GetTgt(), b.mCurVal);
    return out + std::string(" '") + w.m_CurVal().Text() + "'";
  }

  std::shared_ptr<CalibrateDialog> window;
  std::shared_ptr<Wizard> wizard;
};

// A target sets a range around itself: 120 gives 90..150, 80 gives 60..100. A reading then moves
// the low end to value - 10 if that is lower, as 85 gives 75; otherwise it moves the high end to
// value + 10 if that is higher, as 165 gives 175. Where both would apply, as for 25 in 30..30,
// only the low end moves.
TEST_F(CalibrateBrightness, TheLevelsFollowTheTargetAndTheReadings) {
  struct Step {
    double value;
    // 1 sets the target and puts the value back to the range's start; 0 shows a reading.
    int which;
    const char* expected;
  };
  // The steps of a case share one window, so each expected range depends on the steps before it.
  struct Case {
    bool black;
    std::vector<Step> steps;
  } cases[] = {
      {false, {{120, 1, "90..150 target 120 value 90 'Target: 120.0 cd/m^2\rCurrent: 0.0 cd/m^2'"},
               {85, 0, "75..150 target 120 value 85 'Target: 120.0 cd/m^2\rCurrent: 85.0 cd/m^2'"}}},
      {false, {{120, 1, "90..150 target 120 value 90 'Target: 120.0 cd/m^2\rCurrent: 0.0 cd/m^2'"},
               {165, 0, "90..175 target 120 value 165 'Target: 120.0 cd/m^2\rCurrent: 165.0 cd/m^2'"},
               // value - 10 equal to the minimum, and value + 10 to the maximum: nothing moves.
               {100, 0, "90..175 target 120 value 100 'Target: 120.0 cd/m^2\rCurrent: 100.0 cd/m^2'"},
               {165, 0, "90..175 target 120 value 165 'Target: 120.0 cd/m^2\rCurrent: 165.0 cd/m^2'"}}},
      {false, {{80, 1, "60..100 target 80 value 60 'Target: 80.0 cd/m^2\rCurrent: 0.0 cd/m^2'"}}},
      {false, {{100, 1, "80..120 target 100 value 80 'Target: 100.0 cd/m^2\rCurrent: 0.0 cd/m^2'"}}},
      {false, {{160, 1, "120..200 target 160 value 120 'Target: 160.0 cd/m^2\rCurrent: 0.0 cd/m^2'"}}},
      {false, {{250, 1, "190..310 target 250 value 190 'Target: 250.0 cd/m^2\rCurrent: 0.0 cd/m^2'"}}},
      {true, {{0.5, 1, "0..1 target 0.5 value 0 'Target: 0.50 cd/m^2\rCurrent: 0.00 cd/m^2'"},
              {0.45, 0, "-9.55..1 target 0.5 value 0.45 'Target: 0.50 cd/m^2\rCurrent: 0.45 cd/m^2'"}}},
      // Below 40 the range is empty until a reading widens it; the bar
      // draws its frame and divides by nothing.
      {false, {{30, 1, "30..30 target 30 value 30 'Target: 30.0 cd/m^2\rCurrent: 0.0 cd/m^2'"},
               {25, 0, "15..30 target 30 value 25 'Target: 30.0 cd/m^2\rCurrent: 25.0 cd/m^2'"}}},
  };
  for (const Case& c : cases) {
    LuminanceTask task;
    task.black = c.black;
    CalibrateDialog& w = Open(task);
    w.ShowLuminanceBar();
    for (size_t i = 0; i < c.steps.size(); ++i) {
      w.SetLevelDisplay(c.steps[i].value, c.steps[i].which);
      EXPECT_EQ(Bar(w), c.steps[i].expected) << "step " << i;
      // The colour is not looked at; the call is there to have the bar drawn with this step's
      // range.
      fw::testing::PixelAt(w, w.m_BarDisplay().Left() + 1, w.m_BarDisplay().Top() + 1);
    }
    // Closed while this pass's task still exists; the next case starts with a fresh window and
    // range.
    window->Close();
    window.reset();
  }
}

// Around its frame and beyond the fill the level bar shows black, as the
// patch under it does during a brightness step.
TEST_F(CalibrateBrightness, TheLevelBarStandsOnBlack) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  w.ShowLuminanceBar();
  w.SetLevelDisplay(120, 1);
  // 100 - 10 equals the minimum, so the range stays 90..150 and the value lies a sixth of the way
  // along, far from the right end probed below.
  w.SetLevelDisplay(100, 0);
  const CBarDisplay& bar = w.m_BarDisplay();
  // Above the frame at the bar's right end, and below it: outside the fill
  // and the target zone.
  for (const int y : {bar.Top() + 1, bar.Top() + bar.Height() - 1})
    EXPECT_EQ(fw::testing::PixelAt(w, bar.Left() + bar.Width() - 2, y), fw::RGB(0, 0, 0)) << "y " << y;
}

TEST_F(CalibrateBrightness, TheLabelFollowsTheUsersDecimalMark) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  fw::SetUserLocale("de_DE");
  w.SetLevelDisplay(120, 1);
  w.SetLevelDisplay(112.26, 0);
  // Copied before the locale is put back, so the comparison runs with the German setting already
  // gone; 112.26 is rounded to one decimal.
  const std::string text = w.m_CurVal().Text();
  fw::SetUserLocale("");
  EXPECT_EQ(text, "Target: 120,0 cd/m^2\rCurrent: 112,3 cd/m^2");
}

// 4 % of 120 is 4.8, so 115.2 and 124.8 are the last values accepted, and 115.1 and 124.9 the
// first refused.
TEST_F(CalibrateBrightness, ContinueIsOfferedOnlyWithinFourPercentOfTheTarget) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  struct Case {
    double white;
    bool enabled;
  } cases[] = {{115.2, true}, {115.1, false}, {124.8, true}, {124.9, false}, {120, true}};
  for (const Case& c : cases) {
    SetWhite(120, c.white);
    // Continue is judged anew at each call, from the white and target stored just before.
    w.ShowLuminanceBar();
    EXPECT_TRUE(w.ID_Continue().Visible());
    EXPECT_TRUE(w.m_BarDisplay().Visible());
    EXPECT_EQ(w.ID_Continue().Enabled(), c.enabled) << c.white;
  }
  w.HideLuminanceBar();
  EXPECT_FALSE(w.ID_Continue().Visible());
  EXPECT_FALSE(w.m_CurVal().Visible());
}

TEST_F(CalibrateBrightness, TheInstructionBoxComesOnce250msLaterUnlessNotWanted) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  std::vector<std::string> shown;
  Globals::gNewPrefs->SetValue(kDontShow, false);
  Globals::gNewPrefs->SetValue("Cont_Meas_Precal", true);
  // Queued before the box can appear, because a modal box holds up the test until something hides
  // it.
  fw::testing::QueueModalStep([&](fw::Window& box) {
    shown.push_back(dynamic_cast<OKCancelDialog&>(box).m_Message().Text());
    box.Hide();
  });
  SetWhite(120, 100);
  w.ShowLuminanceBar();
  EXPECT_TRUE(shown.empty());  // not before the task's step has returned
  // 250 ms are 15 ticks, so 20 are enough for the box to come.
  Wait(20);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("The screen brightness will be measured continously", 0), 0u) << shown[0];
  Wait(60);
  EXPECT_EQ(shown.size(), 1u);
  Globals::gNewPrefs->SetValue(kDontShow, true);
  w.ShowLuminanceBar();
  Wait(60);
  EXPECT_EQ(shown.size(), 1u);
  // Zero left over means the queued step was used by the one box.
  EXPECT_EQ(fw::testing::DropModalSteps(), 0u);
}

// Each wait is one whole period and so brings one reading, taken with the value set just before
// it. Pressing Continue must both move the task on and stop the timer, which the two idle periods
// at the end confirm.
TEST_F(CalibrateBrightness, ContinuousMeasuringReadsEvery1500msUntilContinue) {
  MainApp().fPrecalContMeas = true;
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  w.SetLevelDisplay(120, 1);
  w.ShowUpdateLuminance();
  EXPECT_TRUE(w.ID_Update().Visible());
  EXPECT_FALSE(w.ID_Update().Enabled());
  EXPECT_EQ(w.ID_Update().Caption(), "(Measuring...)");
  EXPECT_FALSE(w.UpdateMsg().Visible());
  EXPECT_TRUE(w.Measuring());
  // The user turns the brightness between the ticks; the label follows.
  for (double v : {96.0, 108.0, 119.0}) {
    task.value = v;
    Wait(kTicksPerPeriod);
    EXPECT_NE(w.m_CurVal().Text().find("Current: " + std::to_string(static_cast<int>(v)) + ".0"), std::string::npos)
        << w.m_CurVal().Text();
  }
  EXPECT_EQ(task.reads, 3);
  EXPECT_TRUE(w.ID_Continue().Enabled());
  w.ID_Continue().Press();
  EXPECT_EQ(task.dispatches, 1);  // the task goes on
  EXPECT_FALSE(w.Measuring());
  const int reads = task.reads;
  Wait(2 * kTicksPerPeriod);
  EXPECT_EQ(task.reads, reads);
}

TEST_F(CalibrateBrightness, WithContinuousMeasuringASwitchRestartsTheTimer) {
  MainApp().fPrecalContMeas = true;
  LuminanceTask task;
  task.value = 100;
  CalibrateDialog& w = Open(task);
  w.SetLevelDisplay(120, 1);
  w.ShowUpdateLuminance();
  ASSERT_FALSE(w.ID_Update().Enabled());
  Wait(60);  // 1000 ms into the first period
  w.UpdateLuminance();  // the task's call one second after a black/white switch
  EXPECT_TRUE(w.Measuring());
  Wait(60);  // past the old timer's first tick: the new period began at the switch
  EXPECT_EQ(task.reads, 0);
  // 60 ticks have passed since the switch; 32 more make 92, just past the new period's 90.
  Wait(kTicksPerPeriod - 60 + 2);
  EXPECT_EQ(task.reads, 1);
}

TEST_F(CalibrateBrightness, WithoutContinuousMeasuringEachUpdateTakesOneReading) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  w.SetLevelDisplay(120, 1);
  w.ShowUpdateLuminance();
  EXPECT_TRUE(w.ID_Update().Enabled());
  EXPECT_TRUE(w.ID_Update().Default());
  EXPECT_TRUE(w.UpdateMsg().Visible());
  EXPECT_FALSE(w.Measuring());
  task.value = 101;
  w.ID_Update().Press();
  EXPECT_EQ(task.reads, 1);
  // A running timer would have added two readings in this time.
  Wait(2 * kTicksPerPeriod);
  EXPECT_EQ(task.reads, 1);
  EXPECT_NE(w.m_CurVal().Text().find("Current: 101.0"), std::string::npos);
  w.HideUpdateLuminance();
  EXPECT_FALSE(w.ID_Update().Visible());
  EXPECT_TRUE(w.ID_Continue().Default());
}

TEST_F(CalibrateBrightness, TheCheckButtonSwitchesThroughTheTask) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  w.SetCheckButtonWhite();
  w.ShowCheckButton();
  EXPECT_EQ(w.m_CheckBlackWhite().Caption(), "Check White");
  // The press only reaches the task, which here just counts it; the caption changes when
  // SetCheckButtonBlack is called.
  w.m_CheckBlackWhite().Press();
  EXPECT_EQ(task.checks, 1);
  w.SetCheckButtonBlack();
  EXPECT_EQ(w.m_CheckBlackWhite().Caption(), "Check Black");
  w.HideCheckButton();
  EXPECT_FALSE(w.m_CheckBlackWhite().Visible());
}

TEST_F(CalibrateBrightness, AFailedReadingChangesNothingShownAndIsReportedOnce) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  SetWhite(120, 80);
  w.ShowLuminanceBar();
  w.SetLevelDisplay(120, 1);
  task.value = 101;
  w.ID_Update().Press();
  // Taken after a good reading of 101, so the failed one has a real value it could disturb.
  const std::string before = Bar(w);
  w.ID_Continue().SetEnabled(false);
  task.status = 7;
  ExpectErrorWindow();
  w.ID_Update().Press();
  EXPECT_EQ(Bar(w), before);
  EXPECT_FALSE(w.ID_Continue().Enabled());
  EXPECT_EQ(TakeErrors().size(), 1u);
  // The cursor must be back to normal on the failure path too.
  EXPECT_EQ(w.Cursor(), fw::MouseCursor::Standard);
}

TEST_F(CalibrateBrightness, AThrowingReadingIsReportedAndTheWindowStays) {
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  task.throws = true;
  ExpectErrorWindow();
  w.ID_Update().Press();
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_FALSE(w.IsClosed());
  // The in-progress mark has to be cleared even when the reading throws.
  EXPECT_FALSE(w.ReadingInProgress());
  EXPECT_TRUE(fw::testing::TakeUnhandledExceptions().empty());
  // A throwing tick is dropped and the timer goes on.
  MainApp().fPrecalContMeas = true;
  w.StartMeasuring(1500);
  Wait(kTicksPerPeriod + 2);
  EXPECT_TRUE(w.Measuring());
  // One reading from the button and one from the timer's single tick in 92 ticks.
  EXPECT_EQ(task.reads, 2);
}

TEST_F(CalibrateBrightness, ClosingWhileMeasuringLeavesNoTimer) {
  MainApp().fPrecalContMeas = true;
  LuminanceTask task;
  CalibrateDialog& w = Open(task);
  w.ShowUpdateLuminance();
  ASSERT_TRUE(w.Measuring());
  w.Close();
  EXPECT_FALSE(w.Measuring());
  window.reset();
  // Two periods with the window released: a timer left behind would raise the task's count.
  Wait(2 * kTicksPerPeriod);
  EXPECT_EQ(task.reads, 0);
}

// Fields are separated by commas, so numbers must keep the decimal point even under a locale that
// writes a decimal comma.
TEST_F(CalibrateBrightness, ReadingTextsAndTheLogUnderEitherDecimalMark) {
  const CoreSample::XYZColor c{95.047, 100, 108.883};
  EXPECT_EQ(CalibrateDialog::XYZ2Str(c), "95.0470,100.0000,108.8830");
  LuminanceTask task;
  // The whole ramp is filled, but only this many samples are logged.
  task.mSamplesToTake = 7;
  for (size_t i = 0; i < CoreSample::kRampSize; ++i) task.mBluSamples[i] = CoreSample::XYZColor{1.5 + i, 2, 3};
  CalibrateDialog& w = Open(task);
  ASSERT_TRUE(fw::testing::UseGermanLocale(folder_ + "/locale"));
  EXPECT_EQ(CalibrateDialog::XYZ2Str(c), "95.0470,100.0000,108.8830");
  w.LogMeasurements();
  // Restored before the assertions, since a failing ASSERT leaves the test at once.
  fw::testing::RestoreLocale();
  const std::string log =
      engine_test::Read(ombrixCalibrateDialog::UncorrectedDataFolder().Child("UncorrectedData.csv").Path());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.rfind("measured,1.5000,2.0000,3.0000,2.5000,", 0), 0u) << log;
  size_t fields = 1;
  for (char ch : log) fields += ch == ',';
  // The word "measured" and 7 samples of 3 components make 22 fields; the count starts at 1
  // because 21 commas separate them.
  EXPECT_EQ(fields, 22u);
  EXPECT_EQ(log.back(), '\n');
}

}  // namespace
