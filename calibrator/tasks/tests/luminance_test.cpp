// The luminance task's set-ups and steps on the headless calibration host:
// targets, instructions and icons by the display's controls, the readings
// behind Update, the check button, the opening and closing steps, the
// maximum-luminance record and the decision to measure it again.
#include <gtest/gtest.h>

#include <cmath>

#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "tasks/CodeListTasks.h"
#include "tasks_env.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using engine_test::EngineTest;
using plugins::LumtraProperty;
using tasks_test::XYZ;

// Takes the colorimeter away along with any other virtual USB device, which is how the tests below
// make a reading fail.
void Unplug() {
  for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
}

TEST(LuminanceTargets, RoundToTheirSteps) {
  struct Case {
    double reading, target;
  };
  // White goes down to a multiple of 5: 123.4 gives 120 and 4.99 gives 0, while 125 is already on
  // a step and stays.
  for (const Case& c : {Case{123.4, 120}, Case{4.99, 0}, Case{125, 125}, Case{0, 0}})
    EXPECT_EQ(CoreLuminance::WhiteTargetFor(c.reading), c.target) << c.reading;
  // Black goes up to the next multiple of 0.05, and a reading already on a step still moves on:
  // 0.12 gives 0.15, but 0.15 gives 0.20. The target therefore lies above the reading, even for 0.
  // Multiples of 0.05 are not exact in binary, hence the tolerance.
  for (const Case& c : {Case{0.12, 0.15}, Case{0.15, 0.20}, Case{0, 0.05}, Case{0.10, 0.15}, Case{0.35, 0.40},
                        Case{0.57, 0.60}})
    EXPECT_NEAR(CoreLuminance::BlackTargetFor(c.reading), c.target, 1e-12) << c.reading;
}

class LuminanceTest : public EngineTest {
 protected:
  void Bind(HeadlessCalibrateHost& host, LuminanceCodeListTask& task) { host.Bind(task, 0); }
  // Writes all three properties on each call, so a case does not inherit a control from the one
  // before it. The global display object holds them, and the task takes its choice of texts, icons
  // and pauses from there.
  static void Controls(bool brightness, bool contrast, bool backlight) {
    Globals::gGamma.Set(LumtraProperty::mHasBrightness, brightness ? 1 : 0);
    Globals::gGamma.Set(LumtraProperty::mHasContrast, contrast ? 1 : 0);
    Globals::gGamma.Set(LumtraProperty::mHasBacklight, backlight ? 1 : 0);
  }
};

TEST_F(LuminanceTest, TheSetUpsGiveTheObjectATargetOnlyWhenItHasNone) {
  LuminanceCodeListTask task(CodeListTask::ParseCodes("0,29"));
  HeadlessCalibrateHost host;
  Bind(host, task);
  const plugins::Lumtra& gamma = Globals::gGamma;
  task.mWhitePoint = XYZ{0, 123.4, 0};
  task.mBlackPoint = XYZ{0, 0.12, 0};
  // -1 stands for no target. If one were set already, the set-ups below would leave it alone and
  // the rounding would go untested.
  ASSERT_EQ(gamma.GetTargetWhiteLuminance(), -1);
  task.SetWhiteLuminanceInit(false, false);
  EXPECT_EQ(gamma.GetTargetWhiteLuminance(), 120);
  EXPECT_EQ(host.target, 120);
  // The bar gets the reading itself, 123.4, while the target beside it is the rounded 120.
  EXPECT_EQ(host.level, 123.4);
  task.SetBlackLuminanceInit(false, false);
  EXPECT_NEAR(gamma.GetTargetBlackLuminance(), 0.15, 1e-12);
  EXPECT_TRUE(host.targetIsBlack);
  // A target already set stays.
  task.mWhitePoint = XYZ{0, 88, 0};
  // Derived anew, these readings would give 85 and 0.55, so unchanged targets show that the
  // set-ups did not compute them again.
  task.mBlackPoint = XYZ{0, 0.5, 0};
  task.SetWhiteLuminanceInit(false, false);
  task.SetBlackLuminanceInit(false, false);
  EXPECT_EQ(gamma.GetTargetWhiteLuminance(), 120);
  EXPECT_NEAR(gamma.GetTargetBlackLuminance(), 0.15, 1e-12);
}

// Runs the white set-up and then the black one for each mix of controls. In the table, a backlight
// or a projector gives white icon 2 and the other displays icon 3. The check button comes with
// white when there is a brightness control, and with black when there is a contrast or backlight
// control.
TEST_F(LuminanceTest, InstructionsIconsAndCheckButtonFollowTheControls) {
  struct Case {
    const char* name;
    bool brightness, contrast, backlight, projector, continuous;
    std::string whiteText;
    int whiteIcon;
    bool whiteCheck;   // offered with offerCheck
    std::string blackText;
    bool blackCheck;
  };
  const std::string t08 = Vask3_10_Strings::IDS_Text08(), t08c = Vask3_10_Strings::IDS_Text08_Cont();
  const std::string t09 = Vask3_10_Strings::IDS_Text09(), t09c = Vask3_10_Strings::IDS_Text09_Medium_cont();
  const std::string t10 = Vask3_10_Strings::IDS_Text10(), t10c = Vask3_10_Strings::IDS_Text10_cont();
  const Case cases[] = {
      {"backlight", false, false, true, false, false, t09, 2, false, t08, true},
      {"backlight, continuous", false, false, true, false, true, t09c, 2, false, t08c, true},
      {"contrast only", false, true, false, false, false, t10, 3, false, t08, true},
      {"contrast only, continuous", false, true, false, false, true, t10c, 3, false, t08c, true},
      {"brightness only", true, false, false, false, false, t10, 3, true, t08, false},
      {"projector", false, false, false, true, true, t09c, 2, false, t08c, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Controls(c.brightness, c.contrast, c.backlight);
    // Monitor type 2 is the projector. It gets the backlight's white text although none of the
    // three controls is set.
    Globals::gGamma.SetMonitorType(c.projector ? 2 : 0);
    // Selects the continuous wording of the texts, and also decides whether the black set-up below
    // leaves the host measuring.
    MainApp().fPrecalContMeas = c.continuous;
    LuminanceCodeListTask task(CodeListTask::ParseCodes("0,29"));
    HeadlessCalibrateHost host;
    Bind(host, task);

    // The first argument offers the check button and the second the Update button, so Update stays
    // hidden here and appears after the black set-up.
    task.SetWhiteLuminanceInit(true, false);
    EXPECT_EQ(host.messages.back(), c.whiteText);
    EXPECT_EQ(host.icons.back(), c.whiteIcon);
    EXPECT_EQ(host.checkShown, c.whiteCheck);
    // The caption names the colour the button would switch to, and it is set even in the cases
    // where the button stays hidden.
    EXPECT_EQ(host.checkCaption, "Check Black");
    EXPECT_TRUE(host.barShown);
    EXPECT_FALSE(host.updateShown);
    EXPECT_EQ(host.log.back().patch, fw::RGB(255, 255, 255));
    EXPECT_TRUE(task.WhiteLum());

    // Clears what the white set-up left. With brightness only, the button was shown for white and
    // must not be for black, so an old true would spoil the check.
    host.checkShown = false;
    task.SetBlackLuminanceInit(true, true);
    EXPECT_EQ(host.messages.back(), c.blackText);
    EXPECT_EQ(host.icons.back(), 1);
    EXPECT_EQ(host.checkShown, c.blackCheck);
    EXPECT_EQ(host.checkCaption, "Check White");
    EXPECT_TRUE(host.updateShown);
    EXPECT_EQ(host.Measuring(), c.continuous);
    EXPECT_EQ(host.log.back().patch, fw::RGB(0, 0, 0));
    EXPECT_TRUE(task.BlackLum());
  }
}

TEST_F(LuminanceTest, MeasureLuminanceStoresTheReadingAndReloadsTheSavedTable) {
  LuminanceCodeListTask task(CodeListTask::ParseCodes("0,29"));
  HeadlessCalibrateHost host;
  Bind(host, task);
  // The patch stays white for both modes, so the level of a reading tells which table was loaded
  // when it was taken.
  host.SetColor(fw::RGB(255, 255, 255));
  // The saved table is the identity; the display holds a darker one.
  std::vector<uint32_t> r, g, b;
  int64_t n = 0;
  ASSERT_EQ(DeviceSupport::GetLUT(1, r, g, b, n), 0);
  // These copies act as the task's saved table. They have to be taken before the white point is
  // lowered to 200 below, or the saved table would be the dark one too.
  task.mAdjustRedLUT = r, task.mAdjustGrnLUT = g, task.mAdjustBluLUT = b, task.mAdjustLUTEntryCount = n;
  task.mValidLUT = true;
  ASSERT_EQ(DeviceSupport::SetWhitepointLUT(1, 200, 200, 200), 0);

  task.mLumMode = 1;  // black: the table stays
  double luminance = 0;
  ASSERT_EQ(task.MeasureLuminance(luminance), 0);
  EXPECT_EQ(luminance, task.mBlackPoint.Y);
  EXPECT_LT(luminance, 150);  // measured on the darker table
  // A black reading keeps its fraction; the white one below is cut down to whole cd/m².
  EXPECT_NE(luminance, std::floor(luminance));

  task.mLumMode = 2;  // white: the saved table first, whole cd/m²
  ASSERT_EQ(task.MeasureLuminance(luminance), 0);
  EXPECT_EQ(luminance, std::floor(task.mWhitePoint.Y));
  EXPECT_GT(task.mWhitePoint.Y, 150);
  int64_t rr = 0, gg = 0, bb = 0;
  ASSERT_EQ(DeviceSupport::GetWhitepointLUT(1, rr, gg, bb), 0);
  // 255 instead of 200 shows that the white measurement put the saved table back into the display.
  EXPECT_EQ(rr, 255);

  // A failed reading stores nothing.
  const XYZ white = task.mWhitePoint;
  // lumMode is still white here, so a reading that wrongly counted as good would overwrite
  // mWhitePoint.
  Unplug();
  EXPECT_NE(task.MeasureLuminance(luminance), 0);
  EXPECT_EQ(task.mWhitePoint.Y, white.Y);
}

TEST_F(LuminanceTest, TheCheckButtonSwitchesAndReadsOneSecondLater) {
  // With continuous measuring on, extra readings could reach the bar and upset the count of two
  // levels below.
  MainApp().fPrecalContMeas = false;
  Controls(true, false, false);
  LuminanceCodeListTask task(CodeListTask::ParseCodes("0,29"));
  HeadlessCalibrateHost host;
  Bind(host, task);
  struct Case {
    int64_t mode, after;
    // Black (1) switches to white (2) and white to black; from 0, where neither is being adjusted,
    // the button starts with black.
    fw::Color patch;
  } cases[] = {{1, 2, fw::RGB(255, 255, 255)}, {2, 1, fw::RGB(0, 0, 0)}, {0, 1, fw::RGB(0, 0, 0)}};
  for (const auto& c : cases) {
    task.mLumMode = c.mode;
    const size_t levels = host.levels.size();
    // Time is taken from the simulator's clock. The second passes inside CheckButtonHit, so the
    // delayed reading has already arrived when the call returns.
    const double start = sim::Now();
    task.CheckButtonHit();
    EXPECT_EQ(task.mLumMode, c.after);
    EXPECT_EQ(host.log.back().patch, c.patch);
    EXPECT_GE(sim::Now() - start, 1.0);
    // The set-up shows the stored reading, then the new one comes.
    EXPECT_EQ(host.levels.size(), levels + 2) << c.mode;
  }
}

// Code 50 opens the black adjustment and 51 waits for the user, but only if the display has a
// brightness control. Otherwise both are passed over and the run goes straight to its end. Both
// host forms are tried because they differ in the progress bar.
TEST_F(LuminanceTest, BlackWithTheBrightnessControlPausesUntilContinue) {
  for (const auto form : {HeadlessHost::Form::kClassic, HeadlessHost::Form::kOmbrix}) {
    for (bool brightness : {false, true}) {
      SCOPED_TRACE(brightness);
      Controls(brightness, false, false);
      LuminanceCodeListTask task(CodeListTask::ParseCodes("0,17,21,50,51,18,29,33"));
      HeadlessCalibrateHost host(form);
      Bind(host, task);
      // An arbitrary marker. If it is still 7 at the end, the skipped steps did not touch the
      // mode; a real pause turns it into 1 and Continue into 0.
      task.mLumMode = 7;
      const bool ended = host.Run();
      EXPECT_EQ(ended, !brightness);
      if (!ended) {
        EXPECT_EQ(task.mTask, 51);
        // The timer has to stand still during the pause, or the run would go on without the user.
        EXPECT_FALSE(host.TimerRunning());
        EXPECT_TRUE(host.continueEnabled);
        EXPECT_TRUE(host.barShown && host.updateShown);
        EXPECT_EQ(task.mLumMode, 1);
        EXPECT_TRUE(host.ContinueAfter(2));
        EXPECT_FALSE(host.barShown || host.updateShown || host.checkShown);
        EXPECT_EQ(task.mLumMode, 0);
        // The classic form brings its progress bar back once after the adjustment; the other form
        // does not show it.
        EXPECT_EQ(host.progressBarShows, form == HeadlessHost::Form::kClassic ? 1 : 0);
      } else {
        EXPECT_EQ(task.mLumMode, 7);
      }
      EXPECT_EQ(host.Result(), 1);
    }
  }
}

// The counterpart for codes 52 and 53: here a contrast or backlight control causes the pause. With
// neither, a run that waited anyway would hang, since no Continue is sent in that case.
TEST_F(LuminanceTest, WhiteAndBlackWithoutContrastOrBacklightDoesNotStall) {
  struct Case {
    bool contrast, backlight, pauses;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const auto& c : cases) {
    Controls(false, c.contrast, c.backlight);
    LuminanceCodeListTask task(CodeListTask::ParseCodes("0,17,19,52,53,18,29,33"));
    HeadlessCalibrateHost host;
    Bind(host, task);
    const bool ended = host.Run();
    EXPECT_EQ(ended, !c.pauses) << c.contrast << c.backlight;
    EXPECT_EQ(host.barShown, c.pauses);
    if (!ended) {
      EXPECT_EQ(task.mTask, 53);
      EXPECT_TRUE(host.updateShown && host.continueEnabled);
      EXPECT_FALSE(host.checkShown);  // offered for white with a brightness control only
      EXPECT_TRUE(host.ContinueAfter(1));
      EXPECT_FALSE(host.barShown || host.updateShown);
    }
    // Counts the Continue presses, so a run that needed none must have passed 53 by itself.
    EXPECT_EQ(host.continues, c.pauses ? 1 : 0);
    EXPECT_EQ(host.Result(), 1);
    EXPECT_EQ(task.mLumMode, 0);
  }
}

TEST_F(LuminanceTest, MaximumLuminanceIsRecordedOnceReadSuccessfully) {
  LuminanceCodeListTask task(CodeListTask::ParseCodes("0,17,19,82,18,29,33"));
  HeadlessCalibrateHost host;
  EXPECT_EQ(tasks_test::RunPausing(host, task, 0), 1);
  const plugins::Lumtra& gamma = Globals::gGamma;
  EXPECT_GT(task.mMaxLuminance, 150);
  EXPECT_EQ(fw::Val(DisplayInfo::GetValue(gamma, "WhiteLumMax", "")), task.mMaxLuminance);
  fw::Date measured;
  ASSERT_TRUE(fw::ParseSQLDateTime(DisplayInfo::GetValue(gamma, "WhiteLumMaxMeasured", ""), measured));
  // The minute leaves room for the time between storing the value and this check.
  EXPECT_NEAR(measured.secondsSince1970, fw::Now().secondsSince1970, 60);
  // Written to the record's file.
  const std::vector<std::string> files = engine_test::Names(RecordFolder());
  ASSERT_EQ(files.size(), 1u);
  const std::string text = engine_test::Read(RecordFolder() + "/" + files[0]);
  EXPECT_NE(text.find("<WhiteLumMax>"), std::string::npos);
  // First and last occurrence coincide, so the element was written once and not appended a second
  // time.
  EXPECT_EQ(text.find("<WhiteLumMax>"), text.rfind("<WhiteLumMax>"));
}

TEST_F(LuminanceTest, AFailedMaximumReadingRecordsNothing) {
  // Pulls the device out at the last moment, so that the steps before 82 still find a colorimeter
  // and the failure falls on the maximum reading itself.
  class UnplugBefore82 : public LuminanceCodeListTask {
   public:
    using LuminanceCodeListTask::LuminanceCodeListTask;
    int64_t LuminanceMeasureMax() override {
      Unplug();
      return LuminanceCodeListTask::LuminanceMeasureMax();
    }
  } task(CodeListTask::ParseCodes("0,17,19,82,18,29,33"));
  HeadlessCalibrateHost host;
  // Has to precede the run, which opens the error window that TakeErrors collects afterwards.
  ExpectErrorWindow();
  EXPECT_NE(tasks_test::RunPausing(host, task, 0), 1);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(task.mTask, 82);
  EXPECT_EQ(task.mMaxLuminance, 0);
  // "none" is the fallback for a value that is not there, which tells a missing entry from an
  // empty one.
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "WhiteLumMax", "none"), "none");
}

// Starts a world whose colorimeter has a known serial, so the tests can store a matching or a
// different one in the display's record.
class FullCalTest : public LuminanceTest {
 protected:
  void SetUp() override {
    engine_test::World world;
    world.colorimeter = R"({ "kind": "H", "serial": "ab12cd34", "display": 1 })";
    StartWorld(world);
  }
};

TEST_F(FullCalTest, MeasuresAgainAfterHalfAYearOrOnAnyDoubt) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // Without a record FullCal is true anyway, as the end of this test shows, and the checks for
  // true would prove nothing.
  ASSERT_NE(gamma.Get(LumtraProperty::mDI_Index), -1);
  LuminanceCodeListTask task(CodeListTask::ParseCodes("0,29"));
  // Never measured: the default of a year ago.
  DisplayInfo::SetValue(gamma, "SensorSN", "AB12CD34");
  DisplayInfo::SetValue(gamma, "WhiteLumMax", "160.5");
  EXPECT_TRUE(task.FullCal());
  // FullCal leaves the serial as the device spells it, in lower case, while the record holds it in
  // capitals; the comparison has to ignore case.
  EXPECT_EQ(Globals::gSensorSerial, "ab12cd34");

  const double day = 86400;
  // The stored form of a moment that many days back, so the rows keep their age whenever the test
  // runs.
  const auto ago = [&](double days) { return fw::SQLDateTime(fw::Date{fw::Now().secondsSince1970 - days * day}); };
  struct Case {
    const char* name;
    std::string serial, maximum, measured;
    bool fullCalibration;
    bool full;
  } cases[] = {
      {"measured 182 days ago", "AB12CD34", "160.5", ago(182), false, false},
      {"measured 183 days ago", "AB12CD34", "160.5", ago(183), false, true},
      {"same serial in another case", "ab12CD34", "160.5", ago(10), false, false},
      {"another colorimeter", "00000002", "160.5", ago(10), false, true},
      {"no maximum stored", "AB12CD34", "", ago(10), false, true},
      {"a time that is no time", "AB12CD34", "160.5", "last spring", false, true},
      {"a full calibration asked for", "AB12CD34", "160.5", ago(10), true, true},
  };
  for (const Case& c : cases) {
    DisplayInfo::SetValue(gamma, "SensorSN", c.serial);
    DisplayInfo::SetValue(gamma, "WhiteLumMax", c.maximum);
    DisplayInfo::SetValue(gamma, "WhiteLumMaxMeasured", c.measured);
    Globals::gFullCalibration = c.fullCalibration;
    EXPECT_EQ(task.FullCal(), c.full) << c.name;
  }
  // The last row left the flag set. With it cleared and a recent time stored, FullCal is false, so
  // the true that follows comes from the missing record index alone.
  Globals::gFullCalibration = false;
  DisplayInfo::SetValue(gamma, "WhiteLumMaxMeasured", ago(10));
  ASSERT_FALSE(task.FullCal());
  gamma.Set(LumtraProperty::mDI_Index, -1);
  EXPECT_TRUE(task.FullCal()) << "no record";
}

}  // namespace
