// The pre-calibration window offscreen on the driven clock: its texts in
// both notations, the tolerance test, the whole flow on precal-user.json
// (a scripted user turning the gains towards the target while the window
// measures continuously), Update without continuous measuring, a failed
// reading, cancelling, the stored panel place, and the three mends: one
// reading at a time, an exception out of Update, and no measuring timer
// outliving the adjusting state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "colour/conversions.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring/ombrixPreCalDialog.h"
#include "measuring_env.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "tasks/PreCal.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

using measuring_test::MeasuringTest;
using XYZ = plugins::XYZColor;

// Ticks of the driven clock.
constexpr int64_t kMeasuringTicks = 90;  // 1500 ms
constexpr int64_t kTargetKelvin = 6500;

// A round button pressed as a user does: the pointer from elsewhere onto
// it, then a click.
void Press(fw::Control& button) {
  fw::Window& window = *button.TrueWindow();
  fw::testing::MoveMouse(window, 1, 1);
  fw::testing::MouseMoveTo(button, 50, 19);
  fw::testing::Click(button, 50, 19);
}

class PreCalWindowTest : public MeasuringTest {
 protected:
  void SetUp() override { StartWorld(measuring_test::Description("precal-user.json")); }

  // The window as the calibrating stage opens it, for a display with RGB
  // controls and a 6500 K target, recording its two events.
  std::shared_ptr<ombrixPreCalDialog> Open(bool continuous) {
    MainApp().fPrecalContMeas = continuous;
    Globals::gGamma.Set(plugins::LumtraProperty::mHasRGBSliders, 1);
    Globals::gGamma.SetTargetWhitePoint(kTargetKelvin);
    auto w = fw::NewWindow<ombrixPreCalDialog>(0);
    fw::testing::ProcessEvents();
    w->onCalibrationCompleted = [this](ombrixPreCalDialog&) { raised.push_back("CalibrationCompleted"); };
    w->onCalibrationCanceled = [this](ombrixPreCalDialog&) { raised.push_back("CalibrationCanceled"); };
    return w;
  }

  // Continue pressed once, then the run until it waits in the adjusting step.
  void RunToAdjusting(ombrixPreCalDialog& w) {
    Press(w.progressContainerInstance().buttonContinue());
    for (int i = 0; i < 200 && w.TimerRunning(); ++i) Wait(6);
    ASSERT_FALSE(w.TimerRunning());
    ASSERT_TRUE(w.targetContainerInstance().Visible());
  }

  static PreCal& TaskOf(ombrixPreCalDialog& w) { return *dynamic_cast<PreCal*>(w.mSampler); }

  // Counts the colorimeter's samples of the screen (one or more per
  // reading); what it samples is the window's picture there, as the
  // framework's own sampler reports it. The next world drops the sampler.
  void CountSamples(ombrixPreCalDialog& w) {
    sim::SetScreenSampler([this, &w](uint32_t, double x, double y) {
      ++samples;
      const fw::Color c = fw::testing::PixelAt(w, static_cast<int>(x) - w.Left(), static_cast<int>(y) - w.Top());
      return sim::Rgb8{c.red, c.green, c.blue};
    });
  }

  std::vector<std::string> raised;
  int samples = 0;
};

// --- texts and tolerance --------------------------------------------------------------------------------

TEST_F(PreCalWindowTest, TheTargetAndCurrentTextsFollowThePatterns) {
  auto w = Open(false);
  const std::string notAdjust = Vask3_10_Strings::IDS_UncorrectedColor();
  const XYZ d65{0.9505, 1.0, 1.089};
  struct Target {
    int64_t kelvin, luminanceMode;
    double luminance;
    std::string color, kelvinText, brightness;
  };
  const std::string d65xy = "0.313, 0.329 xy";
  // Code 0: the colour temperature of the target XYZ itself.
  const std::string kelvin0 = fw::Format(static_cast<double>(ColorSpaces::XYZ2Kelvin(::XYZColor{0.9505, 1.0, 1.089})),
                                         "#####\\K");
  for (const Target& t : {Target{-1, 1, 120.44, notAdjust, notAdjust, "120.4 cd/m^2"},
                          Target{-65, 1, 20, d65xy, "D65", "20.0 cd/m^2"},
                          Target{0, 1, 19.9996, d65xy, kelvin0, "20.00 cd/m^2"},
                          Target{6500, 1, 15.5, d65xy, "6500K", "15.50 cd/m^2"},
                          Target{6500, 0, 120, d65xy, "6500K", Vask3_10_Strings::IDS_NotApplicable()},
                          Target{6500, 1, -1, d65xy, "6500K", Vask3_10_Strings::IDS_NotApplicable()}}) {
    Globals::gGamma.Set(plugins::LumtraProperty::mLuminanceMode, t.luminanceMode);
    w->DisplayTarget(t.kelvin, d65, t.luminance);
    const precalibrationTargetContainer& p = w->targetContainerInstance();
    EXPECT_EQ(p.TargetColor(), t.color) << t.kelvin;
    EXPECT_EQ(p.TargetKelvin(), t.kelvinText) << t.kelvin;
    EXPECT_EQ(p.TargetBrightness(), t.brightness) << t.kelvin << " " << t.luminance;
  }
  EXPECT_EQ(kelvin0, "6500K");
  // Code 0 with another white: its own temperature.
  const XYZ d50{0.9642, 1.0, 0.8249};
  w->DisplayTarget(0, d50, 120);
  EXPECT_EQ(w->targetContainerInstance().TargetColor(), "0.346, 0.359 xy");
  EXPECT_EQ(w->targetContainerInstance().TargetKelvin(),
            fw::Format(static_cast<double>(ColorSpaces::XYZ2Kelvin(::XYZColor{d50.X, d50.Y, d50.Z})), "#####\\K"));
  EXPECT_NE(w->targetContainerInstance().TargetKelvin(), "6500K");

  struct Current {
    XYZ white;
    std::string color, brightness;
  };
  for (const Current& c : {Current{{19.01, 20, 21.78}, d65xy, "20.0 cd/m^2"},
                           Current{{19.0092, 19.9996, 21.7816}, d65xy, "20.000 cd/m^2"},
                           Current{{14.7328, 15.5, 16.8795}, d65xy, "15.500 cd/m^2"},
                           Current{{114.478, 120.44, 131.159}, d65xy, "120.4 cd/m^2"}}) {
    w->DisplayCurrentReading(c.white);
    EXPECT_EQ(w->targetContainerInstance().ValueColor(), c.color);
    EXPECT_EQ(w->targetContainerInstance().ValueKelvin(),
              fw::Format(static_cast<double>(ColorSpaces::XYZ2Kelvin(::XYZColor{c.white.X, c.white.Y, c.white.Z})),
                         "####0\\K"));
    EXPECT_EQ(w->targetContainerInstance().ValueBrightness(), c.brightness) << c.white.Y;
  }
  w->DisplayDelta(1.234);
  EXPECT_EQ(w->targetContainerInstance().DifferenceColor(), "1.23 Dab");

  // The user's decimal mark.
  fw::SetUserLocale("de_DE");
  w->DisplayTarget(6500, d65, 15.5);
  w->DisplayCurrentReading(XYZ{14.7328, 15.5, 16.8795});
  w->DisplayDelta(1.234);
  fw::SetUserLocale("");
  EXPECT_EQ(w->targetContainerInstance().TargetColor(), "0,313, 0,329 xy");
  EXPECT_EQ(w->targetContainerInstance().TargetBrightness(), "15,50 cd/m^2");
  EXPECT_EQ(w->targetContainerInstance().ValueBrightness(), "15,500 cd/m^2");
  EXPECT_EQ(w->targetContainerInstance().DifferenceColor(), "1,23 Dab");
}

TEST_F(PreCalWindowTest, ADifferenceBelowAQuarterIsWithinTheTolerance) {
  auto w = Open(false);
  struct Case {
    double difference;
    int64_t within;
  };
  for (const Case c : {Case{0.25, 0}, Case{0.2499, 1}, Case{std::numeric_limits<double>::quiet_NaN(), 0},
                       Case{0, 1}, Case{7.5, 0}}) {
    w->targetContainerInstance().mWithinTolerance = -1;
    w->SetWithinTolerance(c.difference);
    EXPECT_EQ(w->targetContainerInstance().mWithinTolerance, c.within) << c.difference;
  }
}

// --- the flow -------------------------------------------------------------------------------------------

// The top row of a bar (first coloured pixel down its middle column) on the
// shown panel's canvas, and whether the zone's outline has a second row.
struct Bars {
  std::vector<int> tops;
  bool thickOutline = false;
  int Spread() const { return *std::max_element(tops.begin(), tops.end()) - *std::min_element(tops.begin(), tops.end()); }
};

Bars ProbeBars(ombrixPreCalDialog& w) {
  precalibrationTargetContainer& p = w.targetContainerInstance();
  p.Canvas1.Refresh(true);
  fw::testing::ProcessEvents();
  const int left = p.Left() + p.Canvas1.Left(), top = p.Top() + p.Canvas1.Top();
  Bars bars;
  for (int column : {46, 115, 184}) {
    int row = p.Canvas1.Height();
    for (int y = 0; y < p.Canvas1.Height(); ++y) {
      const fw::Color c = fw::testing::PixelAt(w, left + column, top + y);
      const int hi = std::max({c.red, c.green, c.blue}), lo = std::min({c.red, c.green, c.blue});
      if (hi - lo > 60) {
        row = y;
        break;
      }
    }
    bars.tops.push_back(row);
  }
  const precalibrationTargetContainer::ToleranceRect& zone = *p.mToleranceRect;
  const fw::Color inner = fw::testing::PixelAt(w, left + 80, top + static_cast<int>(zone.Top) + 1);
  bars.thickOutline = inner == precalibrationTargetContainer::kZoneOutline;
  return bars;
}

TEST_F(PreCalWindowTest, TheScriptedUserBringsTheWhiteWithinToleranceWhileTheWindowMeasures) {
  auto w = Open(true);
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(w->imageSensor().Visible());
  EXPECT_FALSE(w->targetContainerInstance().Visible());
  EXPECT_TRUE(w->progressContainerInstance().CanContinue());
  EXPECT_EQ(w->BackgroundColor().Light(), ombrixPreCalDialog::kBackground);

  // Every reading of the run is what the colorimeter measured of the
  // painted patch.
  Press(w->progressContainerInstance().buttonContinue());
  EXPECT_FALSE(w->imageSensor().Visible());
  EXPECT_TRUE(w->Patch1().Visible());
  EXPECT_EQ(w->Patch1().Width(), w->Width());
  PreCal& task = TaskOf(*w);
  // The target texts are filled while the panel is still hidden.
  EXPECT_FALSE(w->targetContainerInstance().Visible());
  EXPECT_EQ(w->targetContainerInstance().TargetKelvin(), "6500K");
  EXPECT_FALSE(w->targetContainerInstance().TargetColor().empty());
  std::vector<std::string> patches;
  task.mReadingObserver = [&](const CoreSample::Reading& r) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(measuring_test::ColorText(r.patch), measuring_test::ColorText(fw::testing::ScreenPixel(1, 960, 540)));
    patches.push_back(measuring_test::ColorText(r.patch));
  };
  for (int i = 0; i < 200 && w->TimerRunning(); ++i) Wait(6);
  ASSERT_FALSE(w->TimerRunning());
  EXPECT_EQ(patches, (std::vector<std::string>{"255,255,255", "0,0,0", "255,0,0", "0,255,0", "0,0,255"}));

  // The adjusting state.
  precalibrationTargetContainer& panel = w->targetContainerInstance();
  calibrationProgressContainer& progress = w->progressContainerInstance();
  EXPECT_TRUE(panel.Visible());
  EXPECT_FALSE(panel.CanUpdate());
  EXPECT_TRUE(progress.CanContinue());
  EXPECT_EQ(progress.HeaderText(), "Measuring continuously...");
  EXPECT_EQ(progress.HeaderFontSize(), 22);
  EXPECT_EQ(panel.TargetKelvin(), "6500K");
  ASSERT_NE(w->mMeasureTimer, nullptr);
  EXPECT_EQ(panel.mWithinTolerance, 0);
  const Bars first = ProbeBars(*w);
  EXPECT_FALSE(first.thickOutline);
  fw::testing::GrabToPNG(*w, folder_ + "/precal-adjusting.png");

  // The first continuous reading comes 1.5 s after the adjust step.
  patches.clear();
  Wait(kMeasuringTicks - 6);
  EXPECT_TRUE(patches.empty());
  Wait(12);
  EXPECT_EQ(patches, std::vector<std::string>{"255,255,255"});

  // The user turns the gains; the texts follow the model and the bars close in.
  std::vector<double> differences;
  std::string lastDifference;
  for (int i = 0; i < 60 && panel.mWithinTolerance != 1; ++i) {
    Wait(kMeasuringTicks);
    const XYZ white = task.mWhitePoint;
    EXPECT_EQ(panel.ValueColor(), ombrixPreCalDialog::ValueColorText(white));
    EXPECT_EQ(panel.ValueBrightness(), ombrixPreCalDialog::ValueBrightnessText(white.Y));
    if (panel.DifferenceColor() != lastDifference) {
      lastDifference = panel.DifferenceColor();
      differences.push_back(fw::Val(lastDifference));
    }
  }
  ASSERT_EQ(panel.mWithinTolerance, 1) << panel.DifferenceColor();
  ASSERT_GE(differences.size(), 3u);
  EXPECT_LT(differences.back(), 0.25);
  EXPECT_GT(differences.front(), 1.0);
  const Bars last = ProbeBars(*w);
  EXPECT_TRUE(last.thickOutline);
  EXPECT_LT(last.Spread(), first.Spread());
  fw::testing::GrabToPNG(*w, folder_ + "/precal-within.png");

  // Continue completes the window, once, and leaves no measuring timer.
  patches.clear();
  Press(progress.buttonContinue());
  EXPECT_EQ(raised, std::vector<std::string>{"CalibrationCompleted"});
  EXPECT_TRUE(w->isComplete);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(w->mMeasureTimer, nullptr);
  EXPECT_EQ(task.mTask, 29);  // the task's own completion step did not run
  Wait(3 * kMeasuringTicks);
  EXPECT_TRUE(patches.empty());
  EXPECT_EQ(raised, std::vector<std::string>{"CalibrationCompleted"});
  EXPECT_FALSE(w->imageSensor().Visible());
}

TEST_F(PreCalWindowTest, WithoutContinuousMeasuringEachUpdateTakesOneReading) {
  auto w = Open(false);
  RunToAdjusting(*w);
  precalibrationTargetContainer& panel = w->targetContainerInstance();
  EXPECT_TRUE(panel.CanUpdate());
  EXPECT_EQ(w->progressContainerInstance().HeaderText(), Vask3_10_WizardStrings::IDS_CAL_ClickUpdate());
  EXPECT_EQ(w->mMeasureTimer, nullptr);
  PreCal& task = TaskOf(*w);
  int readings = 0;
  task.mReadingObserver = [&](const CoreSample::Reading&) { ++readings; };
  Wait(3 * kMeasuringTicks);
  EXPECT_EQ(readings, 0);
  for (int press = 1; press <= 3; ++press) {
    Press(panel.buttonUpdate);
    EXPECT_EQ(readings, press);
  }
  EXPECT_EQ(w->mMeasureTimer, nullptr);

  // A failed reading (the colorimeter pulled out) leaves everything as it was.
  const std::string color = panel.ValueColor(), difference = panel.DifferenceColor();
  const XYZ white = panel.mWhiteColor;
  const int64_t within = panel.mWithinTolerance;
  for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
  ExpectErrorWindow();
  Press(panel.buttonUpdate);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(panel.ValueColor(), color);
  EXPECT_EQ(panel.DifferenceColor(), difference);
  EXPECT_EQ(panel.mWhiteColor.Y, white.Y);
  EXPECT_EQ(panel.mWithinTolerance, within);
  EXPECT_TRUE(w->Visible());
}

TEST_F(PreCalWindowTest, AnExceptionOutOfUpdateReachesTheApplicationAndTheWindowStaysAsItWas) {
  auto w = Open(false);
  RunToAdjusting(*w);
  const std::string color = w->targetContainerInstance().ValueColor();
  // The display object gone: the reading's first question of it throws.
  const plugins::Lumtra display = Globals::gGamma;
  Globals::gGamma = plugins::Lumtra();
  Press(w->targetContainerInstance().buttonUpdate);
  Globals::gGamma = display;
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions().size(), 1u);
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(w->targetContainerInstance().ValueColor(), color);
  EXPECT_FALSE(w->ReadingInProgress());
  // And the next Update reads again.
  int readings = 0;
  TaskOf(*w).mReadingObserver = [&](const CoreSample::Reading&) { ++readings; };
  Press(w->targetContainerInstance().buttonUpdate);
  EXPECT_EQ(readings, 1);
}

// --- cancelling and closing ----------------------------------------------------------------------------------

TEST_F(PreCalWindowTest, CancelWhileMeasuringHidesAtOnceAndRaisesCanceledOnce) {
  auto w = Open(true);
  Press(w->progressContainerInstance().buttonContinue());
  Wait(30);
  ASSERT_TRUE(w->TimerRunning());
  PreCal& task = TaskOf(*w);
  const int64_t code = task.mTask;
  int readings = 0;
  task.mReadingObserver = [&](const CoreSample::Reading&) { ++readings; };
  w->progressContainerInstance_CancelPressed();
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(raised, std::vector<std::string>{"CalibrationCanceled"});
  Wait(120);
  EXPECT_EQ(readings, 0);
  EXPECT_EQ(task.mTask, code);
  w->progressContainerInstance_CancelPressed();
  EXPECT_EQ(raised, std::vector<std::string>{"CalibrationCanceled"});
  EXPECT_EQ(w->mMeasureTimer, nullptr);
}

TEST_F(PreCalWindowTest, CancelWhileAdjustingDropsTheMeasuringTimer) {
  auto w = Open(true);
  RunToAdjusting(*w);
  ASSERT_NE(w->mMeasureTimer, nullptr);
  w->progressContainerInstance_CancelPressed();
  EXPECT_EQ(w->mMeasureTimer, nullptr);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(raised, std::vector<std::string>{"CalibrationCanceled"});
}

TEST_F(PreCalWindowTest, ClosingTheWindowWithoutContinueOrCancelStopsMeasuring) {
  auto w = Open(true);
  RunToAdjusting(*w);
  int readings = 0;
  TaskOf(*w).mReadingObserver = [&](const CoreSample::Reading&) { ++readings; };
  ASSERT_NE(w->mMeasureTimer, nullptr);
  w->Close();
  EXPECT_EQ(w->mMeasureTimer, nullptr);
  EXPECT_EQ(w->mSampler, nullptr);
  Wait(3 * kMeasuringTicks);
  EXPECT_EQ(readings, 0);
  EXPECT_TRUE(raised.empty());
}

TEST_F(PreCalWindowTest, TheOwnerMayCloseTheWindowDuringAReading) {
  auto w = Open(true);
  RunToAdjusting(*w);
  int readings = 0;
  TaskOf(*w).mReadingObserver = [&](const CoreSample::Reading&) { ++readings; };
  fw::CallLater(0, [&] { w->Close(); });
  w->OnMeasurementTimer();
  EXPECT_EQ(readings, 1);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(w->mMeasureTimer, nullptr);
  EXPECT_EQ(w->mSampler, nullptr);
  Wait(2 * kMeasuringTicks);
  EXPECT_EQ(readings, 1);
}

TEST_F(PreCalWindowTest, AStoredPanelPlaceOutsideTheSixIsTheFirst) {
  struct Case {
    int64_t stored;
    TavrelUI::Positions opened;
  };
  for (const Case c : {Case{7, TavrelUI::Positions::BottomLeft}, Case{-1, TavrelUI::Positions::BottomLeft},
                       Case{3, TavrelUI::Positions::BottomRight}}) {
    Globals::gNewPrefs->SetValue("precalTargetPosition", c.stored);
    auto w = Open(false);
    EXPECT_EQ(w->targetPosition(), c.opened) << c.stored;
    w->Close();
  }
}

// --- one reading at a time --------------------------------------------------------------------------------------

TEST_F(PreCalWindowTest, AnUpdateDuringATicksReadingTakesNoSecondReading) {
  auto w = Open(true);
  RunToAdjusting(*w);
  CountSamples(*w);
  PreCal& task = TaskOf(*w);
  int readings = 0;
  task.mReadingObserver = [&](const CoreSample::Reading&) { ++readings; };
  // One reading alone, for its count of samples at the virtual colorimeter.
  w->OnMeasurementTimer();
  ASSERT_EQ(readings, 1);
  const int perReading = samples;
  ASSERT_GT(perReading, 0);

  // A reading lets events run: an Update and another tick arrive meanwhile.
  samples = 0;
  readings = 0;
  bool nested = false;
  fw::CallLater(0, [&] {
    nested = w->ReadingInProgress();
    w->OnUpdate();
    w->OnMeasurementTimer();
  });
  w->OnMeasurementTimer();
  fw::testing::ProcessEvents();
  ASSERT_TRUE(nested);
  EXPECT_EQ(readings, 1);
  EXPECT_EQ(samples, perReading);
  EXPECT_FALSE(w->ReadingInProgress());
}

}  // namespace
