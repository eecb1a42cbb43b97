// The calibration window's brightness step: the levels of the bar and its
// texts, the panel shown and hidden with targetMet and the instruction
// alert, the measuring timer, the reading guards (a nested request, a
// failed or non-finite reading), the log text of a reading, and luminance
// runs end to end while the scripted user of brightness-user.json turns the
// display's brightness control.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/locale_testing.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "measuring_env.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"

namespace {

using measuring_test::MeasuringTest;
using plugins::LumtraProperty;

// The display the alert is expected on and the model's luminance is read from.
constexpr uint32_t kDisplay = 1;
// The preference that keeps the instruction alert from being shown again.
constexpr const char* kDontShow = "dontShowAgain_AdjustBrightness";

// A task whose luminance readings come from a function; it answers BlackLum
// as told and counts its readings.
class LuminanceTask : public measuring_test::ScriptedTask {
 public:
  bool black = false;
  int reads = 0;
  int64_t status = 0;
  double value = 0;
  std::function<void()> whileReading;  // runs inside a reading, as the colorimeter's wait pumps events
  bool BlackLum() override { return black; }
  // Counts the reading before anything can fail, so reads includes failed ones. A nonzero status
  // returns without touching the caller's luminance.
  int64_t MeasureLuminance(double& luminance) override {
    ++reads;
    if (whileReading) whileReading();
    if (status != 0) return status;
    luminance = value;
    return 0;
  }
};

// Drives a calibration window by hand: a test swaps in its own task, calls one brightness
// operation and compares what the panel shows.
class BrightnessTest : public MeasuringTest {
 protected:
  // Starts the scripted world itself and does not call the base SetUp, so the user and display of
  // brightness-user.json are in place before a window opens.
  void SetUp() override {
    StartWorld(measuring_test::Description("brightness-user.json"));
    // The instruction alert is tested on its own; elsewhere it is turned off.
    Globals::gNewPrefs->SetValue(kDontShow, true);
  }

  // The window keeps a plain pointer to the task. Tests declare the task before the window, so it
  // is still alive when the window goes.
  std::shared_ptr<ombrixCalibrateDialog> OpenWith(LuminanceTask& task) {
    auto w = fw::NewWindow<ombrixCalibrateDialog>(0, false);
    w->mSampler = &task;
    return w;
  }

  // A snapshot of what the panel shows: the bar's range, the tolerance band, the value and both
  // texts.
  struct Bar {
    int64_t minimum, maximum, low, high, value;
    std::string target, current;
    bool operator==(const Bar&) const = default;
  };
  static Bar BarOf(ombrixCalibrateDialog& w) {
    calibrationBrightnessContainer& p = w.targetContainerInstance();
    return Bar{p.Minimum(), p.Maximum(), p.TargetLow(), p.TargetHigh(), p.Value(), p.TargetText(), p.CurrentText()};
  }
  // Comparing this text instead of the struct makes a failed check print the whole bar, not just
  // that two bars differ.
  static std::string Show(const Bar& b) {
    return std::to_string(b.minimum) + ".." + std::to_string(b.maximum) + " band " + std::to_string(b.low) + ".." +
           std::to_string(b.high) + " value " + std::to_string(b.value) + " '" + b.target + "' '" + b.current + "'";
  }

  static void Press(fw::Control& button) { measuring_test::PressAsUser(button); }

  // Y is the luminance that gets judged; X and Z follow it in fixed proportion so that the stored
  // white is a complete colour.
  void SetWhite(double target, double uncorrected) {
    Globals::gGamma.SetUserWhiteLuminance(target);
    Globals::gGamma.SetUncorrectedWhite(CoreSample::XYZColor{uncorrected * 0.95, uncorrected, uncorrected * 1.09});
  }
};

// Kind 1 sets the target, kind 0 brings a reading. A target clears the value and puts the band 10
// to either side, so 120 gives 110..130. A reading near an end moves that end to 10 beyond itself:
// 95 lowers the minimum from 90 to 85, and 145 raises the maximum from 150 to 155. With target 35
// the range starts empty, and each reading moves one end only. Fractions are cut towards zero, so
// the black target's lower band of 0.5 - 10 = -9.5 becomes -9.
TEST_F(BrightnessTest, TheLevelsFollowTheTargetAndTheReadings) {
  struct Step {
    double value;
    int kind;
    Bar expected;
  };
  struct Case {
    const char* name;
    bool black;
    std::vector<Step> steps;
  } cases[] = {
      {"target 120", false, {{120, 1, {90, 150, 110, 130, 0, "Target: 120.0 cd/m^2", "Current: 0.0 cd/m^2"}}}},
      {"target 100", false, {{100, 1, {80, 120, 90, 110, 0, "Target: 100.0 cd/m^2", "Current: 0.0 cd/m^2"}}}},
      {"target 35, empty range",
       false,
       {{35, 1, {35, 35, 25, 45, 0, "Target: 35.0 cd/m^2", "Current: 0.0 cd/m^2"}},
        {35, 0, {25, 35, 25, 45, 35, "Target: 35.0 cd/m^2", "Current: 35.0 cd/m^2"}},
        {35, 0, {25, 45, 25, 45, 35, "Target: 35.0 cd/m^2", "Current: 35.0 cd/m^2"}}}},
      {"range 90 to 150",
       false,
       {{120, 1, {90, 150, 110, 130, 0, "Target: 120.0 cd/m^2", "Current: 0.0 cd/m^2"}},
        {95, 0, {85, 150, 110, 130, 95, "Target: 120.0 cd/m^2", "Current: 95.0 cd/m^2"}},
        {145, 0, {85, 155, 110, 130, 145, "Target: 120.0 cd/m^2", "Current: 145.0 cd/m^2"}},
        {100, 0, {85, 155, 110, 130, 100, "Target: 120.0 cd/m^2", "Current: 100.0 cd/m^2"}}}},
      {"black 0.5",
       true,
       {{0.5, 1, {0, 1, -9, 10, 0, "Target: 0.50 cd/m^2", "Current: 0.00 cd/m^2"}},
        {0.32, 0, {-9, 1, -9, 10, 0, "Target: 0.50 cd/m^2", "Current: 0.32 cd/m^2"}},
        {0.32, 0, {-9, 1, -9, 10, 0, "Target: 0.50 cd/m^2", "Current: 0.32 cd/m^2"}},
        {0.32, 0, {-9, 1, -9, 10, 0, "Target: 0.50 cd/m^2", "Current: 0.32 cd/m^2"}}}},
  };
  for (const Case& c : cases) {
    LuminanceTask task;
    task.black = c.black;
    auto w = OpenWith(task);
    // The steps of a case run on one window, because each reading widens the range left by the one
    // before; 100 changes nothing after 95 has already lowered the minimum to 85.
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      w->SetLevelDisplay(s.value, s.kind);
      EXPECT_EQ(Show(BarOf(*w)), Show(s.expected)) << c.name << " step " << i;
    }
    // Readings must not overwrite the target, so the value of the case's first step is still
    // stored after the last one.
    EXPECT_EQ(w->fBarDisplayTgt, c.steps.front().value) << c.name;
    // The empty range draws (the bar's own guard), with or without a reading.
    w->targetContainerInstance().SetVisible(true);
    fw::testing::PixelAt(*w, w->targetContainerInstance().Left() + 5, w->targetContainerInstance().Top() + 5);
    w->Close();
  }
}

TEST_F(BrightnessTest, TextsFollowTheUsersDecimalMark) {
  LuminanceTask task;
  auto w = OpenWith(task);
  fw::SetUserLocale("de_DE");
  w->SetLevelDisplay(120, 1);
  // One decimal for a white, rounded from 112.26 to 112,3; the black step below shows two.
  w->SetLevelDisplay(112.26, 0);
  const std::string target = w->targetContainerInstance().TargetText();
  const std::string current = w->targetContainerInstance().CurrentText();
  task.black = true;
  w->SetLevelDisplay(0.5, 1);
  const std::string black = w->targetContainerInstance().TargetText();
  // The texts were collected under the German setting and are compared after it is set back, so
  // the checks themselves run in the normal locale.
  fw::SetUserLocale("");
  EXPECT_EQ(target, "Target: 120,0 cd/m^2");
  EXPECT_EQ(current, "Current: 112,3 cd/m^2");
  EXPECT_EQ(black, "Target: 0,50 cd/m^2");
  w->Close();
}

// Both kinds are tried, since a bad target would spoil the stored target as well as the bar.
TEST_F(BrightnessTest, ANonFiniteValueChangesNeitherTheBarNorTheTexts) {
  LuminanceTask task;
  auto w = OpenWith(task);
  w->SetLevelDisplay(120, 1);
  w->SetLevelDisplay(95, 0);
  const Bar before = BarOf(*w);
  // 1e300 is finite but far beyond the range of int64_t. Converting it for the bar would be
  // undefined, so it has to be refused like the others.
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300};
  for (double v : bad) {
    for (int kind : {0, 1}) {
      w->SetLevelDisplay(v, kind);
      EXPECT_EQ(Show(BarOf(*w)), Show(before)) << v << " kind " << kind;
      EXPECT_EQ(w->fBarDisplayTgt, 120) << v << " kind " << kind;
    }
  }
  // Through a reading as well.
  task.value = std::numeric_limits<double>::quiet_NaN();
  // The task reports success here and hands over NaN, so the value itself has to be checked, not
  // just the status.
  w->OnUpdateLuminance();
  EXPECT_EQ(Show(BarOf(*w)), Show(before));
  w->Close();
}

// A good reading of 101 comes first, so a failure that wrote its 0 to the panel would be noticed.
TEST_F(BrightnessTest, AFailedReadingLeavesThePanelAsItWas) {
  LuminanceTask task;
  auto w = OpenWith(task);
  w->SetLevelDisplay(120, 1);
  task.value = 101;
  w->OnUpdateLuminance();
  ASSERT_EQ(w->targetContainerInstance().CurrentText(), "Current: 101.0 cd/m^2");
  // Switched off by hand, so the test can tell whether the failed reading enables it.
  w->targetContainerInstance().SetCanUpdate(false);
  const Bar before = BarOf(*w);
  task.status = 7;
  task.value = 0;
  w->OnUpdateLuminance();
  // The second reading was really attempted; the panel is unchanged because of its status, not
  // because it was skipped.
  EXPECT_EQ(task.reads, 2);
  EXPECT_EQ(Show(BarOf(*w)), Show(before));
  EXPECT_FALSE(w->targetContainerInstance().CanUpdate());
  // The pointer has to return to normal on the failure path too.
  EXPECT_EQ(w->Cursor(), fw::MouseCursor::Standard);
  w->Close();
}

// The white counts as met within 4 % of the target, limits included. For 100 that is 96 to 104, so
// 96.5 and 104 pass while 95.5 and 104.5 do not. A target of -1 means there is none: nothing is
// met, the button is disabled and its caption is left alone.
TEST_F(BrightnessTest, ShowingThePanelJudgesTheWhiteMeasuredBeforeCalibration) {
  struct Case {
    double target, uncorrected;
    bool continuous, targetMet, canUpdate;
    const char* caption;
  } cases[] = {
      {100, 96.5, true, true, true, "Continue"},  {100, 95.5, true, false, true, "Continue"},
      {100, 104, false, true, true, "Update"},    {100, 104.5, false, false, true, "Update"},
      {-1, 100, true, false, false, "unchanged"},
  };
  for (const Case& c : cases) {
    LuminanceTask task;
    MainApp().fPrecalContMeas = c.continuous;
    SetWhite(c.target, c.uncorrected);
    auto w = OpenWith(task);
    // A marker text, so the case without a target can show that the caption was not written.
    w->targetContainerInstance().SetButtonText("unchanged");
    w->ShowLuminanceBar();
    EXPECT_TRUE(w->targetContainerInstance().Visible()) << c.uncorrected;
    EXPECT_EQ(w->targetMet, c.targetMet) << c.target << " " << c.uncorrected;
    EXPECT_EQ(w->targetContainerInstance().CanUpdate(), c.canUpdate) << c.target;
    EXPECT_EQ(w->targetContainerInstance().ButtonText(), c.caption) << c.target;
    ASSERT_TRUE(OKCancelDialog::mDial) << c.target;  // the alert is requested even without a target
    // The request is dropped here so that the check after hiding can tell whether hiding makes a
    // new one.
    OKCancelDialog::mDial.reset();
    // Hidden: targetMet, and no alert.
    w->HideLuminanceBar();
    EXPECT_FALSE(w->targetContainerInstance().Visible());
    // Hiding sets targetMet even for the cases that were out of tolerance a moment ago.
    EXPECT_TRUE(w->targetMet);
    EXPECT_FALSE(OKCancelDialog::mDial);
    // 30 ticks are half a second, longer than the alert's delay, so anything still scheduled runs
    // before the window closes.
    Wait(30);
    w->Close();
  }
  // The setting is global and outlives the test, so it is put back for those that follow.
  MainApp().fPrecalContMeas = true;
}

TEST_F(BrightnessTest, TheInstructionAlertFollowsTheStoredPreference) {
  // Undoes the fixture's setting, which would keep the alert from appearing.
  Globals::gNewPrefs->SetValue(kDontShow, false);
  LuminanceTask task;
  SetWhite(120, 160);
  auto w = OpenWith(task);
  struct Shown {
    std::string message;
    bool cancelVisible;
  };
  std::vector<Shown> shown;
  // This step acts as the user once the alert is open: it records what is shown, ticks the box and
  // presses OK. It is queued beforehand because the modal alert holds up the test until it is
  // closed.
  fw::testing::QueueModalStep([&](fw::Window& window) {
    auto& box = dynamic_cast<OKCancelDialog&>(window);
    shown.push_back({box.m_Message().Text(), box.m_Cancel().Visible()});
    fw::testing::ProcessEvents();
    fw::testing::Click(box.m_DontShowAgain());
    box.m_OK().Press();
  });
  // The stored preference off, the start-up value on: the alert's text is the one for Update.
  MainApp().fPrecalContMeas = true;
  Globals::gNewPrefs->SetValue("Cont_Meas_Precal", false);
  w->ShowLuminanceBar();
  ASSERT_TRUE(OKCancelDialog::mDial);
  const OKCancelDialog& request = *OKCancelDialog::mDial;
  // Two settings are at work: the alert's text follows the stored preference, which is off, while
  // the button's caption follows the start-up value, which is on and gives Continue.
  EXPECT_EQ(request.mStr, TavrelUI::Strings::CalibrationProcess::MeasureBrightnessUpdateDSAinstructions());
  EXPECT_EQ(request.mDontShowAgainIndex, kDontShow);
  EXPECT_EQ(request.mPositionOnDevice, kDisplay);
  EXPECT_EQ(request.mPositionWindow, 2);
  EXPECT_EQ(w->targetContainerInstance().ButtonText(), "Continue");
  Wait(12);  // 200 ms: not yet
  EXPECT_TRUE(shown.empty());
  // 18 ticks in all, or 300 ms. The alert opens between 200 and 300 ms after the request.
  Wait(6);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].message.find("remember to click Update after making changes."), std::string::npos);
  // The line breaks of the text must reach the alert's label.
  EXPECT_NE(shown[0].message.find('\r'), std::string::npos);
  EXPECT_FALSE(shown[0].cancelVisible);
  // Ticking the box is stored at once and is what silences the next request.
  EXPECT_TRUE(Globals::gNewPrefs->GetValueBoolean(kDontShow));

  // The box ticked: the next step's alert is requested but not shown.
  Globals::gNewPrefs->SetValue("Cont_Meas_Precal", true);
  OKCancelDialog::mDial.reset();
  w->ShowLuminanceBar();
  ASSERT_TRUE(OKCancelDialog::mDial);
  // With the stored preference now on, the request carries the instructions for continuous
  // measuring.
  EXPECT_EQ(OKCancelDialog::mDial->mStr,
            TavrelUI::Strings::CalibrationProcess::MeasureBrightnessContinuousDSAinstructions());
  Wait(30);
  // The request is still made, but after half a second no second alert has opened.
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(fw::testing::PendingModalSteps(), 0u);
  w->Close();
}

// Follows the timer through its states: refused, started, started twice, restarted by Update and
// stopped. The count of readings shows how many timers were really ticking.
TEST_F(BrightnessTest, OneMeasuringTimerAtMostAndOnlyWithContinuousMeasuring) {
  LuminanceTask task;
  task.value = 100;
  auto w = OpenWith(task);
  calibrationProgressContainer& progress = w->progressContainerInstance();

  MainApp().fPrecalContMeas = false;
  progress.SetHeaderText("header");
  w->StartMeasuring(30000, 1500);
  EXPECT_FALSE(w->mMeasureTimer);
  // Stopping with no timer must leave the header alone; otherwise it would replace a text that
  // another step has set.
  w->StopMeasuring();
  EXPECT_EQ(progress.HeaderText(), "header");
  // 200 ticks are 3.3 s, more than two periods of 1500 ms, so a timer started by mistake would
  // have taken a reading.
  Wait(200);
  EXPECT_EQ(task.reads, 0);

  MainApp().fPrecalContMeas = true;
  w->StartMeasuring(30000, 1500);
  UpdateMeasurementTimer* first = w->mMeasureTimer.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(progress.HeaderText(), "Measuring brightness continuously...");
  // Starting again must replace the first timer and not add one.
  w->StartMeasuring(30000, 1500);
  ASSERT_NE(w->mMeasureTimer.get(), nullptr);
  EXPECT_EQ(w->mMeasureTimer->fPeriod, 1500);
  // 3 s of ticks from one timer: two readings, not four.
  Wait(181);
  // 181 ticks are just over 3 s, with ticks due at 1.5 s and 3 s. A leftover first timer would
  // double the count.
  EXPECT_EQ(task.reads, 2);

  // Update replaces the running timer and disables Continue.
  progress.SetCanContinue(true);
  w->UpdateLuminance();
  EXPECT_FALSE(progress.CanContinue());
  EXPECT_EQ(progress.HeaderText(), "Measuring brightness continuously...");
  Wait(60);  // the fresh timer's first tick is 1.5 s away
  EXPECT_EQ(task.reads, 2);
  Wait(31);
  // 60 + 31 ticks are about 1.52 s after Update, just past the new timer's first tick. Had the old
  // timer gone on, its rhythm would have been different.
  EXPECT_EQ(task.reads, 3);

  w->StopMeasuring();
  EXPECT_FALSE(w->mMeasureTimer);
  // Stopping a running timer replaces the continuous text, so the header no longer promises
  // readings.
  EXPECT_EQ(progress.HeaderText(), "Measuring...");
  progress.SetHeaderText("header");
  w->StopMeasuring();  // none running: nothing changes
  EXPECT_EQ(progress.HeaderText(), "header");
  Wait(200);
  EXPECT_EQ(task.reads, 3);

  // Without continuous measuring Update takes one reading now.
  MainApp().fPrecalContMeas = false;
  w->UpdateLuminance();
  // The reading is taken inside the call, with no waiting in between.
  EXPECT_EQ(task.reads, 4);
  EXPECT_FALSE(w->mMeasureTimer);
  MainApp().fPrecalContMeas = true;
  w->Close();
}

// A reading pumps events while it waits, so a press or a timer tick can arrive in the middle of
// it. Such a request must be dropped, or it would start a second reading inside the first.
TEST_F(BrightnessTest, ANestedRequestDuringAReadingReturnsAtOnce) {
  LuminanceTask task;
  task.value = 118;
  MainApp().fPrecalContMeas = false;
  auto w = OpenWith(task);
  w->SetLevelDisplay(120, 1);
  w->targetContainerInstance().SetVisible(true);
  w->targetContainerInstance().SetCanUpdate(true);
  int nested = 0;
  task.whileReading = [&] {
    // Only the first reading makes the nested requests. Without this, a missing guard would
    // recurse without end instead of failing the count below.
    if (nested++ > 0) return;
    EXPECT_TRUE(w->ReadingInProgress());
    w->targetContainerInstance().buttonUpdate.Press();  // Update while the reading pumps events
    w->OnMeasurementTimer();                             // and a measuring tick
  };
  w->targetContainerInstance().buttonUpdate.Press();
  // The press and the tick both returned without reading, and the outer reading still delivered
  // its 118.
  EXPECT_EQ(task.reads, 1);
  EXPECT_FALSE(w->ReadingInProgress());
  EXPECT_EQ(w->targetContainerInstance().CurrentText(), "Current: 118.0 cd/m^2");
  // The next request reads again.
  task.whileReading = nullptr;
  // The guard has to be released when the reading ends, or Update would stay dead from then on.
  w->targetContainerInstance().buttonUpdate.Press();
  EXPECT_EQ(task.reads, 2);
  MainApp().fPrecalContMeas = true;
  w->Close();
}

TEST_F(BrightnessTest, TheLogTextOfAReadingUsesPointsInEveryLocale) {
  // Both the process locale and the user's locale are set to German, so a decimal comma from
  // either source would show in the text. That matters because the comma already separates the
  // three values.
  ASSERT_TRUE(fw::testing::UseGermanLocale(folder_ + "/locale"));
  fw::SetUserLocale("de_DE");
  const std::string text = ombrixCalibrateDialog::XYZ2Str(CoreSample::XYZColor{95.047, 100, 108.883});
  const std::string negative = ombrixCalibrateDialog::XYZ2Str(CoreSample::XYZColor{-0.25, 0.5, -12.125});
  fw::SetUserLocale("");
  fw::testing::RestoreLocale();
  // Four decimals each, filled up with zeros, with no space after the separators.
  EXPECT_EQ(text, "95.0470,100.0000,108.8830");
  EXPECT_EQ(negative, "-0.2500,0.5000,-12.1250");
}

// These calls are accepted for the sake of callers shared with the classic window, but have no
// effect on the panel here.
TEST_F(BrightnessTest, TheClassicWindowsButtonAndIconOperationsChangeNothing) {
  LuminanceTask task;
  auto w = OpenWith(task);
  w->SetLevelDisplay(120, 1);
  const Bar before = BarOf(*w);
  const bool visible = w->targetContainerInstance().Visible();
  w->SetIcon(2);
  w->SetCheckButtonBlack();
  w->SetCheckButtonWhite();
  w->ShowCheckButton();
  EXPECT_EQ(Show(BarOf(*w)), Show(before));
  EXPECT_EQ(w->targetContainerInstance().Visible(), visible);
  w->Close();
}

TEST_F(BrightnessTest, SettingTheSensorFlagShowsThePicture) {
  LuminanceTask task;
  auto w = OpenWith(task);
  w->imageSensor().SetVisible(false);
  // Clearing the flag does not bring the picture back; only setting it does.
  w->setSensorPositioned(false);
  EXPECT_FALSE(w->imageSensor().Visible());
  EXPECT_FALSE(w->isSensorPositioned());
  // While the classic main window handles a change of its shortcut pop-up
  // the picture stays as it is.
  std::shared_ptr<AppDialog> classic = AppDialog::Instance();
  classic->shortcutChanged() = true;
  w->setSensorPositioned(true);
  // The flag itself is still taken over while the pop-up change is handled; just the showing of
  // the picture is held back.
  EXPECT_TRUE(w->isSensorPositioned());
  EXPECT_FALSE(w->imageSensor().Visible());
  classic->shortcutChanged() = false;
  w->setSensorPositioned(true);
  EXPECT_TRUE(w->imageSensor().Visible());
  classic->Close();
  fw::DoEvents();
  w->Close();
}

// --- whole luminance runs on brightness-user.json ----------------------------------------------------------

class BrightnessRunTest : public BrightnessTest {
 protected:
  // Counts how often the window reported each ending.
  struct Stage {
    int completed = 0, canceled = 0;
  };

  // A luminance calibration (CalibrateGL) with target 120; a CRT's list has
  // the black step.
  std::shared_ptr<ombrixCalibrateDialog> OpenRun(bool brightnessControl, int64_t monitorType = 0) {
    // The settings go in before the window is created, so the run it sets up is based on them.
    // Unlike OpenWith, this keeps the window's own task, so the whole run is real apart from the
    // modelled display and user.
    const plugins::Lumtra& gamma = Globals::gGamma;
    gamma.SetMonitorType(monitorType);
    gamma.Set(LumtraProperty::mAmbientLight, 0);
    gamma.Set(LumtraProperty::mLuminanceMode, 1);
    gamma.Set(LumtraProperty::mGrayBalanced, 0);
    gamma.Set(LumtraProperty::mHasBacklight, 1);
    // Decides whether the display has a brightness control of its own.
    gamma.Set(LumtraProperty::mHasBrightness, brightnessControl ? 1 : 0);
    gamma.SetUserWhiteLuminance(120);
    auto w = fw::NewWindow<ombrixCalibrateDialog>(0, false);
    w->onCalibrationCompleted = [this] { ++stage_.completed; };
    w->onCalibrationCanceled = [this] { ++stage_.canceled; };
    return w;
  }

  // The current text's number.
  static double Current(ombrixCalibrateDialog& w) {
    // Cuts "Current: 118.0 cd/m^2" after its first space; atof then reads 118.0 and stops at the
    // unit.
    const std::string text = w.targetContainerInstance().CurrentText();
    return std::atof(text.substr(text.find(' ') + 1).c_str());
  }

  // The model's white luminance under the colorimeter now.
  static double ModelWhite() { return sim::MeasureAt(kDisplay, 960, 540).Y; }
  static double ModelBlack() { return ModelWhite(); }  // whatever the patch shows: black in the black step

  bool Waiting(ombrixCalibrateDialog& w) const {
    // A run has stopped for the user when its timer is idle and something can be pressed. An
    // enabled Update button counts only on a visible panel, since it may stay enabled while
    // hidden.
    return w.isComplete || stage_.canceled > 0 || w.Ended() ||
           (!w.TimerRunning() && (w.progressContainerInstance().CanContinue() ||
                                  (w.targetContainerInstance().Visible() &&
                                   w.targetContainerInstance().CanUpdate())));
  }
  // Lets the run go until it waits for the user (or ends).
  void RunUntilWaiting(ombrixCalibrateDialog& w) {
    // The limit is 20000 * 6 ticks, or 2000 s, so a run that never stops fails its test instead of
    // hanging it.
    for (int i = 0; i < 20000 && !Waiting(w); ++i) Wait(6);
  }

  // Presses Continue whenever the run waits, until the brightness step shows
  // the panel.
  void UntilThePanel(ombrixCalibrateDialog& w) {
    // The panel is checked again before each press. Pressing Continue once it is visible would
    // leave the very step the caller wants to look at.
    calibrationBrightnessContainer& panel = w.targetContainerInstance();
    for (int i = 0; i < 100 && !panel.Visible() && !w.isComplete && stage_.canceled == 0; ++i) {
      for (int t = 0; t < 20000 && !panel.Visible() && !Waiting(w); ++t) Wait(6);
      if (!panel.Visible() && w.progressContainerInstance().CanContinue())
        Press(w.progressContainerInstance().buttonContinue());
    }
  }

  Stage stage_;
};

// No brightness control is set here, so the panel opens on the white step. The test waits for the
// first reading, follows the scripted user to the target and then plays the run through to its
// end.
TEST_F(BrightnessRunTest, ContinuousMeasuringFollowsTheUserUntilThePanelsButton) {
  auto w = OpenRun(false);
  ASSERT_EQ(w->CalibrateClassName(), "CalibrateGL");
  Press(w->progressContainerInstance().buttonContinue());
  calibrationBrightnessContainer& panel = w->targetContainerInstance();
  UntilThePanel(*w);
  ASSERT_TRUE(panel.Visible());
  EXPECT_EQ(panel.ButtonText(), "Continue");
  EXPECT_EQ(panel.TargetText(), "Target: 120.0 cd/m^2");
  EXPECT_FALSE(panel.CanUpdate());  // until the first reading
  EXPECT_FALSE(w->progressContainerInstance().CanContinue());
  EXPECT_EQ(w->progressContainerInstance().HeaderText(), "Measuring brightness continuously...");
  ASSERT_TRUE(w->mMeasureTimer);
  // Still short of the timer's 1.5 s period, so no reading can have enabled the button.
  Wait(80);  // 1.33 s
  EXPECT_FALSE(panel.CanUpdate());
  Wait(30);  // the tick at 1.5 s, and the reading's own settling time
  EXPECT_TRUE(panel.CanUpdate());

  // The readings follow the user's brightness control, which comes to the target.
  int followed = 0;
  // Starts far from the target so that the loop runs at least once.
  double last = -1;
  for (int i = 0; i < 400 && std::fabs(last - 120) > 0.04 * 120; ++i) {
    // The user's turns are 4 s apart: within 1.5 s the reading saw the
    // display as it was before or after.
    const double before = std::floor(ModelWhite());
    // 90 ticks are 1.5 s, one measuring period, so each round should see a new reading.
    Wait(90);
    const double after = std::floor(ModelWhite());
    last = Current(*w);
    EXPECT_TRUE(std::fabs(last - before) <= 2 || std::fabs(last - after) <= 2)
        << last << " against " << before << " or " << after << " at " << sim::Now();
    ++followed;
  }
  // More than three rounds shows that the value came to the target gradually and was not there
  // from the start.
  EXPECT_GT(followed, 3);
  // 4 % of 120 is 4.8, so the loop ends between 115.2 and 124.8.
  EXPECT_NEAR(last, 120, 0.04 * 120);
  // The bar holds the whole number of the reading that the text shows.
  EXPECT_EQ(panel.Value(), static_cast<int64_t>(last));

  Press(panel.buttonUpdate);  // "Continue": measuring stops, the run goes on
  EXPECT_FALSE(w->mMeasureTimer);
  // Plays the rest of the run by pressing whichever button is offered, the panel's first. The
  // limit of 300 rounds keeps a stuck run from looping for ever.
  for (int i = 0; i < 300 && !w->isComplete && stage_.canceled == 0; ++i) {
    RunUntilWaiting(*w);
    if (w->isComplete || stage_.canceled) break;
    if (panel.Visible() && panel.CanUpdate()) {
      Press(panel.buttonUpdate);
    } else if (w->progressContainerInstance().CanContinue()) {
      Press(w->progressContainerInstance().buttonContinue());
    }
    Wait(1);
  }
  ASSERT_TRUE(w->isComplete);
  EXPECT_EQ(w->mMsg, 1);
  EXPECT_EQ(stage_.canceled, 0);
  EXPECT_FALSE(panel.Visible());
  // After completion the same button closes the run, and this press is what reports it to the
  // owner.
  Press(w->progressContainerInstance().buttonContinue());  // Finish
  EXPECT_EQ(stage_.completed, 1);
  w->Close();
}

// With the setting off, nothing is read unless Update is pressed. The run goes through the black
// step and the white step, then shows that Update moves on once the target is met.
TEST_F(BrightnessRunTest, WithoutContinuousMeasuringEachUpdateTakesOneReading) {
  MainApp().fPrecalContMeas = false;
  auto w = OpenRun(true, 1);
  ASSERT_EQ(w->CalibrateClassName(), "CalibrateGL");
  Press(w->progressContainerInstance().buttonContinue());
  calibrationBrightnessContainer& panel = w->targetContainerInstance();

  // The black step comes first on a display with a brightness control.
  UntilThePanel(*w);
  ASSERT_TRUE(panel.Visible());
  ASSERT_TRUE(w->mSampler->BlackLum());
  EXPECT_EQ(panel.ButtonText(), "Update");
  const double blackTarget = Globals::gGamma.GetTargetBlackLuminance();
  EXPECT_EQ(panel.TargetText(), "Target: " + fw::Format(blackTarget, "#0.00") + " cd/m^2");
  // Compares lengths, not values: the number may vary, but it must have two decimals, as the black
  // step requires.
  EXPECT_EQ(panel.CurrentText().size(), std::string("Current: 0.00 cd/m^2").size()) << panel.CurrentText();
  // The bar reaches up to twice the target, cut to a whole number.
  EXPECT_EQ(panel.Maximum(), static_cast<int64_t>(blackTarget + blackTarget));
  Press(panel.buttonUpdate);  // one black reading
  EXPECT_NEAR(Current(*w), ModelBlack(), 0.05);
  EXPECT_FALSE(w->mMeasureTimer);
  // Continue leaves the black step here; Update just took a reading and stayed on it.
  Press(w->progressContainerInstance().buttonContinue());

  // The white step.
  UntilThePanel(*w);
  ASSERT_TRUE(panel.Visible());
  ASSERT_FALSE(w->mSampler->BlackLum());
  EXPECT_EQ(panel.ButtonText(), "Update");
  EXPECT_EQ(panel.TargetText(), "Target: 120.0 cd/m^2");
  // No timer is going to bring a first reading, so both buttons are usable from the start.
  EXPECT_TRUE(panel.CanUpdate());
  EXPECT_TRUE(w->progressContainerInstance().CanContinue());
  EXPECT_FALSE(w->mMeasureTimer);
  // No reading comes by itself.
  const std::string shown = panel.CurrentText();
  // Longer than two periods of the measuring timer, so a hidden timer would have changed the text.
  Wait(200);
  EXPECT_EQ(panel.CurrentText(), shown);
  // The user turns the control; each Update takes one reading of the model's luminance.
  for (int i = 0; i < 3; ++i) {
    // 240 ticks are 4 s, the time between two turns of the scripted user, so the readings see
    // different settings.
    Wait(240);
    // Taken before the press, because the reading itself takes time and the user may turn the
    // control meanwhile.
    const double before = ModelWhite();
    Press(panel.buttonUpdate);
    EXPECT_NEAR(Current(*w), std::floor(before), 2.0) << "at " << sim::Now();
    EXPECT_FALSE(w->mMeasureTimer);
  }

  // The white measured before calibration within 4 %: Update ends the step.
  Globals::gGamma.SetUncorrectedWhite(CoreSample::XYZColor{114, 120, 130});
  // The judgement is made when the panel is shown, so the new white counts only after this call.
  w->ShowLuminanceBar();
  ASSERT_TRUE(w->targetMet);
  // The task's step is compared before and after the press: a change means Update moved the run
  // on.
  const int64_t stepBefore = w->mSampler->mTask;
  Press(panel.buttonUpdate);
  EXPECT_NE(w->mSampler->mTask, stepBefore);

  // The brightness steps are done, so Continue is the one button the rest of the run needs.
  for (int i = 0; i < 300 && !w->isComplete && stage_.canceled == 0; ++i) {
    RunUntilWaiting(*w);
    if (w->isComplete || stage_.canceled) break;
    Press(w->progressContainerInstance().buttonContinue());
    Wait(1);
  }
  ASSERT_TRUE(w->isComplete);
  EXPECT_EQ(w->mMsg, 1);
  MainApp().fPrecalContMeas = true;
  w->Close();
}

}  // namespace
