// A calibration and then two checks of it on the one-display world: the
// first check passes every judged row and renews the display record's
// "LastCalibrated"; after the display's brightness control is turned down
// by 15 % the second check fails the brightness row and leaves the record
// file as it was.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring/modalVorpinSummary.h"
#include "measuring/ombrixVorpinDialog.h"
#include "measuring_env.h"
#include "sim/sim.h"
#include "tasks/CalibrationChoice.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace {

constexpr uint32_t kDisplay = 1;
constexpr int64_t kSheetTicks = (TavrelUI::OmbrixModal::kSlideMilliseconds + 100) * 60 / 1000;

class VorpinEndToEndTest : public measuring_test::MeasuringTest {
 protected:
  void SetUp() override { StartWorld(measuring_test::Description("one-display.json")); }

  // The calibration: the grey class through a measuring window that covers
  // the display, Continue whenever it waits; the brightness then judged
  // against the calibrated white.
  void Calibrate() {
    MakeGreySolver();
    std::unique_ptr<CoreSample> calibration = calibration_choice::MakeCalibrateTask("CalibrateG");
    ASSERT_NE(calibration, nullptr);
    auto window = fw::NewWindow<measuring_test::TestOmbrixDialog>(true);
    window->Show();
    window->mSampler = calibration.get();
    window->FinishCreateSelf(0);
    window->OnOK();
    for (int i = 0; i < 100 && !window->Ended(); ++i) {
      while (!window->Ended() && window->TimerRunning()) Wait(6);
      if (!window->Ended()) window->OnOK();
    }
    ASSERT_EQ(window->mMsg, kRunCompleted);
    window->Close();
    const plugins::Lumtra& gamma = Globals::gGamma;
    gamma.Set(plugins::LumtraProperty::mLuminanceMode, 1);
    gamma.SetUserWhiteLuminance(gamma.GetCorrectedWhiteLuminance());
    ASSERT_NE(gamma.GetTargetKelvin(), -1);
  }

  // The check through the window, from placement to Finish; true when it
  // completed.
  bool Check() {
    auto d = fw::NewWindow<ombrixVorpinDialog>();
    bool completed = false;
    d->onCalibrationCompleted = [&](ombrixVorpinDialog& w) {
      completed = true;
      w.Close();
    };
    d->onCalibrationCanceled = [](ombrixVorpinDialog& w) { w.Close(); };
    fw::testing::ProcessEvents();
    // The user clicks Continue: the pointer is on the button, off the patch.
    fw::Control& button = d->progressContainerInstance().buttonContinue();
    fw::testing::MoveMouse(*d, d->Width() - 1, d->Height() - 1);
    fw::testing::ProcessEvents();
    fw::testing::MouseMoveTo(button, button.Width() / 2, button.Height() / 2);
    fw::testing::Click(button);
    fw::testing::ProcessEvents();
    for (int i = 0; i < 3000 && !d->isComplete && !d->IsClosed(); ++i) Wait(6);
    if (d->isComplete) d->progressContainerInstance_ContinuePressed();  // Finish
    return completed;
  }

  // The summary over a window of its own, shown until it has judged.
  struct Shown {
    std::shared_ptr<TavrelUI::OmbrixWindow> window;
    modalVorpinSummary* sheet;
  };
  Shown Summary() {
    auto window = fw::NewWindow<TavrelUI::OmbrixWindow>();
    window->SetBounds(fw::Rect{100, 100, 800, 560});
    window->Show();
    auto made = std::make_unique<modalVorpinSummary>();
    modalVorpinSummary* sheet = made.get();
    TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(made)), window.get());
    Wait(kSheetTicks);
    return {window, sheet};
  }

  std::string RecordText() const {
    for (const std::string& name : engine_test::Names(RecordFolder()))
      if (DisplayInfo::IsRecordFileName(name)) return engine_test::Read(RecordFolder() + "/" + name);
    return "";
  }

  // The record's values without its write stamp: every run's start rewrites
  // the record with the colorimeter's fields, so the stamp alone may move.
  std::string RecordValues() const {
    return std::regex_replace(RecordText(), std::regex(R"re( DateTime="[^"]*")re"), "");
  }
};

bool Passed(const fw::Canvas& mark) {
  const fw::Picture p = mark.Backdrop();
  if (!p) return false;
  const fw::Color c = p.Pixel(p.Width() / 5, p.Height() / 2);
  return c.green > c.red;
}

TEST_F(VorpinEndToEndTest, ACheckPassesAfterACalibrationAndCatchesADimmedDisplay) {
  Calibrate();
  ASSERT_TRUE(Check());
  DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", "2001-01-01 00:00:00");
  {
    Shown s = Summary();
    for (int row = 0; row < 3; ++row) EXPECT_TRUE(Passed(*s.sheet->canvasesValid[static_cast<size_t>(row)])) << row;
    EXPECT_NE(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated"), "2001-01-01 00:00:00");
    EXPECT_NE(RecordText().find("<LastCalibrated>" + DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated")),
              std::string::npos);
    s.window->Close();
  }

  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &state));
  sim::Controls dimmed = state.controls;
  dimmed.brightness = state.controls.brightness * 0.85;
  ASSERT_TRUE(sim::SetControls(kDisplay, dimmed));
  const std::string before = RecordValues();
  ASSERT_TRUE(Check());
  {
    Shown s = Summary();
    EXPECT_TRUE(Passed(*s.sheet->canvasesValid[0]));
    EXPECT_FALSE(Passed(*s.sheet->canvasesValid[2]));
    EXPECT_EQ(RecordValues(), before);
    s.window->Close();
  }
}

// "Follow the patch" ticked, the colorimeter put aside in a corner: each
// reading of the check is taken on the check window's patch, not on the
// progress panel over it, and the check passes.
TEST_F(VorpinEndToEndTest, ACheckFollowingThePatchPasses) {
  Calibrate();
  ASSERT_TRUE(sim::MoveColorimeter("00000001", kDisplay, 5, 5));
  ASSERT_TRUE(sim::SetFollowPatch("00000001", true));
  ASSERT_TRUE(Check());
  const sim::ColorimeterState sensor = sim::Colorimeters().at(0);
  EXPECT_EQ(sensor.display, kDisplay);
  EXPECT_GT(sensor.x, 5);
  Shown s = Summary();
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(Passed(*s.sheet->canvasesValid[static_cast<size_t>(row)])) << row;
  s.window->Close();
}

}  // namespace

// The computer goes to sleep (its displays dark) while the check measures:
// the check stops at once with the message that says so, nothing of it is
// offered (no completion, no summary), and once the display wakes it shows
// its profile's table.
TEST_F(VorpinEndToEndTest, ASleepDuringTheCheckStopsItWithoutAResultAndKeepsTheProfilesTable) {
  Calibrate();
  ASSERT_EQ(Save("Checked"), 0);
  sim::DisplayState profile;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &profile));

  auto d = fw::NewWindow<ombrixVorpinDialog>();
  bool completed = false, cancelled = false;
  d->onCalibrationCompleted = [&](ombrixVorpinDialog& w) {
    completed = true;
    w.Close();
  };
  d->onCalibrationCanceled = [&](ombrixVorpinDialog& w) {
    cancelled = true;
    w.Close();
  };
  fw::testing::ProcessEvents();
  fw::testing::Click(d->progressContainerInstance().buttonContinue());
  fw::testing::ProcessEvents();
  // A few readings in, the computer sleeps.
  for (int i = 0; i < 20 && !d->IsClosed(); ++i) Wait(6);
  ASSERT_FALSE(d->IsClosed());
  ASSERT_FALSE(d->isComplete);
  ExpectErrorWindow();
  sim::SetAsleep(true);
  for (int i = 0; i < 100 && !d->IsClosed(); ++i) Wait(6);
  EXPECT_TRUE(d->IsClosed()) << "the check stopped";
  EXPECT_FALSE(d->isComplete);
  EXPECT_FALSE(completed) << "no result is offered";
  EXPECT_TRUE(cancelled);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "The display being measured went to sleep. The measurement has stopped.");

  sim::SetAsleep(false);
  fw::testing::ProcessEvents();
  sim::DisplayState now;
  ASSERT_TRUE(sim::GetDisplayState(kDisplay, &now));
  for (size_t i = 0; i < now.green.size(); ++i) {
    ASSERT_NEAR(now.red[i], profile.red[i], 1e-6) << i;
    ASSERT_NEAR(now.green[i], profile.green[i], 1e-6) << i;
    ASSERT_NEAR(now.blue[i], profile.blue[i], 1e-6) << i;
  }
}
