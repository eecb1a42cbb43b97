// The calibration window on the one-display world, through its own event
// path: the class it chooses and the solver it swaps in, the panel place it
// reads, the start by Continue or by itself after a pre-calibration, whole
// runs from placement to Finish measured from the painted patch, Cancel and
// a colorimeter pulled mid-run, and the uncorrected-data log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "fw/locale_testing.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "measuring_env.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"
#include "sim/usb_device.h"
#include "tasks/CalibrationChoice.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using measuring_test::ColorText;
using measuring_test::MeasuringTest;
using plugins::LumtraProperty;

constexpr uint32_t kDisplay = 1;
constexpr double kSensorX = 960, kSensorY = 540;  // where one-display.json puts the colorimeter

// What the calibrating stage hears of a window.
struct Stage {
  int completed = 0, canceled = 0;
  bool closeAtOnce = true;  // the stage closes the window in both handlers
};

class CalibrateWindowTest : public MeasuringTest {
 protected:
  void SetUp() override {
    StartWorld(measuring_test::Description("one-display.json"));
    // The brightness step's instruction alert is not shown.
    Globals::gNewPrefs->SetValue("dontShowAgain_AdjustBrightness", true);
  }

  std::shared_ptr<ombrixCalibrateDialog> Open(bool positioned, int64_t listID = 0) {
    auto w = fw::NewWindow<ombrixCalibrateDialog>(listID, positioned);
    std::weak_ptr<ombrixCalibrateDialog> weak = w;
    w->onCalibrationCompleted = [this, weak] {
      ++stage_.completed;
      if (auto s = weak.lock(); s && stage_.closeAtOnce) s->Close();
    };
    w->onCalibrationCanceled = [this, weak] {
      ++stage_.canceled;
      if (auto s = weak.lock(); s && stage_.closeAtOnce) s->Close();
    };
    return w;
  }

  static void Press(fw::Control& button) { measuring_test::PressAsUser(button); }
  static void Continue(ombrixCalibrateDialog& w) { Press(w.progressContainerInstance().buttonContinue()); }
  static void Cancel(ombrixCalibrateDialog& w) { Press(w.progressContainerInstance().buttonCancel()); }

  // Lets the task run, pressing Continue whenever it waits (the brightness
  // panel's button once it is usable), until the run completed or the
  // window was cancelled.
  void RunToEnd(ombrixCalibrateDialog& w) {
    calibrationBrightnessContainer& panel = w.targetContainerInstance();
    for (int i = 0; i < 300 && !w.isComplete && stage_.canceled == 0; ++i) {
      while (!w.Ended() && w.TimerRunning()) Wait(6);
      if (panel.Visible()) {
        sawBrightnessPanel_ = true;
        for (int t = 0; t < 100 && !panel.CanUpdate(); ++t) Wait(6);  // the first continuous reading
        if (panel.CanUpdate()) Press(panel.buttonUpdate);
      } else if (!w.isComplete && stage_.canceled == 0 && w.progressContainerInstance().CanContinue()) {
        Continue(w);
      }
      Wait(1);
    }
  }

  std::vector<std::string> Transcript(const std::string& kind) const {
    std::vector<std::string> texts;
    for (const auto& e : services_->Transcript())
      if (e.kind == kind) texts.push_back(e.text);
    return texts;
  }

  void SetDisplay(int64_t ambient, int64_t luminance, int64_t balanced) {
    const plugins::Lumtra& gamma = Globals::gGamma;
    gamma.Set(LumtraProperty::mAmbientLight, ambient);
    gamma.Set(LumtraProperty::mLuminanceMode, luminance);
    gamma.Set(LumtraProperty::mGrayBalanced, balanced);
  }

  static bool GreyBalancedSolver() {
    try {
      plugins::CCalGB::Cast(Globals::gGamma);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  Stage stage_;
  bool sawBrightnessPanel_ = false;
};

TEST_F(CalibrateWindowTest, TheClassTableChoosesTheTaskAndItsSolver) {
  struct Case {
    const char* row;
    bool otherColorimeter;
    int64_t ambient, luminance, balanced, monitor, realCRT;
    const char* className;
    bool greyBalanced;
  } cases[] = {
      {"1 other colorimeter", true, 2, 1, 1, 0, 0, "CalibrateG", false},
      {"2 room light", false, 2, 1, 2, 0, 0, "CalibrateGBL_ARLS", true},
      {"3 visual", false, 0, 0, 0, 0, 0, "CalibrateG", false},
      {"4 visual balanced CRT", false, 0, 0, 1, 1, 0, "CalibrateG", false},
      {"5 visual balanced real CRT", false, 0, 0, 1, 1, 1, "CalibrateGB", true},
      {"5 visual balanced LCD", false, 1, 0, 1, 0, 0, "CalibrateGB", true},
      {"6 visual iterative", false, 0, 0, 2, 0, 0, "CalibrateGI", false},
      {"7 visual other", false, 0, 0, 6, 0, 0, "CalibrateG", false},
      {"8 measured", false, 0, 1, 0, 0, 0, "CalibrateGL", false},
      {"9 measured balanced CRT", false, 0, 1, 1, 1, 0, "CalibrateGBL", true},
      {"10 measured iterative", false, 0, 1, 2, 0, 0, "CalibrateGIL", false},
      {"11 measured other", false, 0, 1, 6, 0, 0, "CalibrateGL", false},
  };
  const plugins::Vomerix colorimeter = Globals::gSensor;
  for (const Case& c : cases) {
    // Start from a grey-balanced object, so that each row's solver is the window's doing.
    Globals::gGammaTracker.ReplaceCurrent(calibration_choice::kGreyBalancedSolver);
    Globals::RefreshGammaObject();
    SetDisplay(c.ambient, c.luminance, c.balanced);
    Globals::gGamma.SetMonitorType(c.monitor);
    Globals::gRealCRT = c.realCRT;
    if (c.otherColorimeter) Globals::gSensor = plugins::Vomerix::New("Vomerix");
    const plugins::Lumtra before = Globals::gGamma;

    auto w = Open(false);
    EXPECT_EQ(w->CalibrateClassName(), c.className) << c.row;
    ASSERT_NE(w->mSampler, nullptr) << c.row;
    EXPECT_NE(Globals::gGamma, before) << c.row;  // replaced
    EXPECT_EQ(GreyBalancedSolver(), c.greyBalanced) << c.row;
    // The new object kept the settings.
    EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mGrayBalanced), c.balanced) << c.row;
    // Nothing is measured before Continue.
    Wait(30);
    EXPECT_FALSE(w->TimerRunning()) << c.row;
    EXPECT_FALSE(w->Patch1().Visible()) << c.row;
    w->Close();
    Globals::gSensor = colorimeter;
  }
  Globals::gRealCRT = 0;
}

TEST_F(CalibrateWindowTest, TheBrightnessPanelSitsWhereThePreferenceSays) {
  ASSERT_TRUE(Globals::gNewPrefs);
  struct Case {
    int64_t stored, position;
  } cases[] = {{7, 0}, {-1, 0}, {5, 5}, {2, 2}};
  for (const Case& c : cases) {
    Globals::gNewPrefs->SetValue("brightnessTargetPosition", c.stored);
    auto w = Open(false);
    EXPECT_EQ(static_cast<int64_t>(w->targetPosition()), c.position) << c.stored;
    w->Close();
  }
}

TEST_F(CalibrateWindowTest, TheBrightnessPanelOpensHiddenWithItsBarAtZero) {
  auto w = Open(false);
  calibrationBrightnessContainer& panel = w->targetContainerInstance();
  EXPECT_FALSE(panel.Visible());
  EXPECT_FALSE(panel.CanUpdate());
  EXPECT_EQ(panel.Minimum(), 0);
  EXPECT_EQ(panel.Maximum(), 0);
  EXPECT_EQ(panel.TargetLow(), 0);
  EXPECT_EQ(panel.TargetHigh(), 0);
  EXPECT_EQ(panel.Value(), 0);
  w->Close();
}

// The window has no resize handler: a new size leaves the panels where they
// were until the brightness panel's place is assigned again.
TEST_F(CalibrateWindowTest, ANewSizeIsLaidOutOnlyWhenThePanelsPlaceIsAssigned) {
  Globals::gNewPrefs->SetValue("brightnessTargetPosition", int64_t{3});
  auto w = Open(false);
  calibrationProgressContainer& progress = w->progressContainerInstance();
  calibrationBrightnessContainer& panel = w->targetContainerInstance();
  const fw::Rect opened = w->Bounds();
  ASSERT_EQ(progress.Left(), (opened.width - progress.Width()) / 2);
  const fw::Rect progressBefore = progress.Bounds(), panelBefore = panel.Bounds();
  w->SetBounds(fw::Rect{opened.left, opened.top, 1024, 700});
  fw::testing::ProcessEvents();
  EXPECT_EQ(progress.Bounds(), progressBefore);
  EXPECT_EQ(panel.Bounds(), panelBefore);
  w->setTargetPosition(TavrelUI::Positions::BottomRight);
  EXPECT_EQ(progress.Left(), (1024 - progress.Width()) / 2);
  EXPECT_EQ(progress.Top(), 700 - 28 - progress.Height());
  w->Close();
}

TEST_F(CalibrateWindowTest, APlacedColorimeterStartsMeasuringAfter100ms) {
  SetDisplay(0, 0, 0);
  auto w = Open(true);
  EXPECT_TRUE(w->imageSensor().Visible());
  Wait(3);  // 50 ms
  EXPECT_FALSE(w->Patch1().Visible());
  EXPECT_EQ(w->CalibrateClassName(), "CalibrateG");
  Wait(4);
  EXPECT_TRUE(w->Patch1().Visible());
  EXPECT_FALSE(w->imageSensor().Visible());
  EXPECT_EQ(w->progressContainerInstance().HeaderText(), "Measuring...");
  EXPECT_EQ(w->progressContainerInstance().ContentText(), "Please wait while your display is calibrated.");
  EXPECT_TRUE(w->TimerRunning() || w->progressContainerInstance().CanContinue());
  // The luminance panel is hidden as the run begins.
  EXPECT_TRUE(w->targetMet);
  EXPECT_FALSE(w->targetContainerInstance().Visible());
}

TEST_F(CalibrateWindowTest, ContinueBeforeAPlacedColorimetersStartBeginsTheRunOnce) {
  SetDisplay(0, 0, 0);
  auto w = Open(true);
  ASSERT_TRUE(w->progressContainerInstance().CanContinue()) << "the placement's Continue is offered";
  Continue(*w);  // within the 100 ms before the run would begin by itself
  EXPECT_TRUE(w->Patch1().Visible());
  Wait(12);      // past the moment of the deferred start
  RunToEnd(*w);
  EXPECT_TRUE(w->isComplete);
  EXPECT_TRUE(fw::testing::TakeUnhandledExceptions().empty());
}

TEST_F(CalibrateWindowTest, TheDeferredStartDoesNothingAfterACancelOrAClose) {
  {
    auto w = Open(true);
    Cancel(*w);  // the stage closes the window at once
    EXPECT_EQ(stage_.canceled, 1);
    Wait(12);
    EXPECT_FALSE(w->Patch1().Visible());
    EXPECT_FALSE(w->TimerRunning());
  }
  {
    stage_.closeAtOnce = false;
    auto w = Open(true);
    Cancel(*w);  // cancelling, still open
    Wait(12);
    EXPECT_FALSE(w->Patch1().Visible());
    EXPECT_FALSE(w->TimerRunning());
    EXPECT_FALSE(w->mMeasureTimer);
    w->Close();
  }
  {
    std::weak_ptr<ombrixCalibrateDialog> weak;
    {
      auto w = Open(true);
      weak = w;
      w->Close();
    }
    Wait(12);  // the deferred call, had it stayed, would reach a window gone
  }
  EXPECT_EQ(stage_.canceled, 2);
}

TEST_F(CalibrateWindowTest, ACalibrateGRunGoesFromPlacementToFinish) {
  SetDisplay(0, 0, 0);
  auto w = Open(false);
  ASSERT_EQ(w->CalibrateClassName(), "CalibrateG");
  EXPECT_EQ(w->Bounds(), (fw::Rect{0, 0, 1920, 1080}));
  EXPECT_TRUE(w->FullScreen());
  EXPECT_EQ(Transcript("keep-awake").size(), 1u);
  // The placement picture until Continue.
  Wait(30);
  EXPECT_TRUE(w->imageSensor().Visible());
  EXPECT_FALSE(w->Patch1().Visible());
  EXPECT_EQ(ColorText(fw::testing::ScreenPixel(kDisplay, 960, 200)),
            ColorText(fw::testing::PixelAt(*w, 960, 200)));

  struct Read {
    std::string patch, onScreen;
    int64_t step;
  };
  std::vector<Read> reads;
  w->mSampler->mReadingObserver = [&](const CoreSample::Reading& r) {
    EXPECT_EQ(r.status, 0);
    reads.push_back(Read{ColorText(r.patch), ColorText(fw::testing::ScreenPixel(kDisplay, kSensorX, kSensorY)),
                         w->progressContainerInstance().Value()});
  };
  Continue(*w);
  EXPECT_TRUE(w->isSensorPositioned());
  RunToEnd(*w);
  ASSERT_TRUE(w->isComplete);
  EXPECT_EQ(w->mMsg, kRunCompleted);
  EXPECT_EQ(stage_.canceled, 0);

  ASSERT_GT(reads.size(), 20u);
  for (size_t i = 0; i < reads.size(); ++i) {
    EXPECT_EQ(reads[i].onScreen, reads[i].patch) << i;
    if (i > 0) {
      EXPECT_GE(reads[i].step, reads[i - 1].step) << i;
    }
  }
  EXPECT_GT(reads.back().step, reads.front().step);

  const calibrationProgressContainer& panel = w->progressContainerInstance();
  EXPECT_EQ(panel.HeaderText(), "Measuring Completed");
  EXPECT_EQ(panel.ContentText(), "Please remove your Tavrel and click Finish");
  EXPECT_EQ(panel.ContinueText(), "Finish");
  EXPECT_TRUE(panel.CanContinue());
  EXPECT_EQ(panel.Value(), -1);
  // The finished run leaves the bar full, not empty.
  EXPECT_GT(panel.progressCurrent().ValueMaximum(), 1);
  EXPECT_EQ(panel.progressCurrent().Value(), panel.progressCurrent().ValueMaximum());
  // The base completes twice: the sound plays twice, the patch stays closed.
  EXPECT_EQ(Transcript("sound"), (std::vector<std::string>{"EndReading", "EndReading"}));
  EXPECT_TRUE(w->Patch1().Closed());
  EXPECT_FALSE(w->Patch1().Visible());
  Wait(6);
  EXPECT_EQ(ColorText(fw::testing::ScreenPixel(kDisplay, kSensorX, kSensorY)), "255,255,255");
  EXPECT_EQ(Transcript("keep-awake-end").size(), 1u);

  const size_t readsBefore = reads.size();
  Continue(*w);  // Finish
  EXPECT_EQ(stage_.completed, 1);
  EXPECT_TRUE(w->IsClosed());
  Wait(30);
  EXPECT_EQ(reads.size(), readsBefore);
  EXPECT_EQ(stage_.completed, 1);
}

TEST_F(CalibrateWindowTest, AGreyBalancedRunCompletes) {
  SetDisplay(0, 0, 1);
  Globals::gGamma.SetMonitorType(0);
  auto w = Open(false);
  ASSERT_EQ(w->CalibrateClassName(), "CalibrateGB");
  Continue(*w);
  RunToEnd(*w);
  EXPECT_TRUE(w->isComplete);
  EXPECT_EQ(w->mMsg, kRunCompleted);
}

TEST_F(CalibrateWindowTest, TheRoomLightRunCompletesWithContinueAtEachBrightnessPause) {
  SetDisplay(2, 1, 1);
  auto w = Open(false);
  ASSERT_EQ(w->CalibrateClassName(), "CalibrateGBL_ARLS");
  Continue(*w);
  RunToEnd(*w);
  EXPECT_TRUE(w->isComplete);
  EXPECT_EQ(w->mMsg, kRunCompleted);
  // The luminance task paused with the brightness panel.
  EXPECT_TRUE(sawBrightnessPanel_);
}

TEST_F(CalibrateWindowTest, CancelTwiceRaisesOneCanceled) {
  stage_.closeAtOnce = false;
  auto w = Open(false);
  Continue(*w);
  Wait(60);
  Cancel(*w);
  EXPECT_EQ(stage_.canceled, 1);
  EXPECT_FALSE(w->Visible());
  EXPECT_EQ(Transcript("keep-awake-end").size(), 1u);
  w->progressContainerInstance_CancelPressed();  // a second press while the stage has not closed it yet
  EXPECT_EQ(stage_.canceled, 1);
  Wait(60);
  EXPECT_EQ(stage_.canceled, 1);
  EXPECT_EQ(w->mMsg, 0);  // the run was not ended by a step
  w->Close();
}

// The title bar's close or Alt+F4 (a window manager's WM_DELETE_WINDOW
// reaches the window as this close) during the run is the user's Cancel:
// the stage hears Canceled once, as from the Cancel button.
TEST_F(CalibrateWindowTest, TheUsersCloseDuringTheRunEndsItAsCancelDoes) {
  auto w = Open(false);
  Continue(*w);
  Wait(60);
  ASSERT_FALSE(w->Ended());
  fw::testing::CloseAsUser(*w);
  EXPECT_EQ(stage_.canceled, 1);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_FALSE(w->TimerRunning());
  EXPECT_EQ(Transcript("keep-awake-end").size(), 1u);
}

TEST_F(CalibrateWindowTest, ACancelDuringAStepWithTheStageClosingAtOnce) {
  auto w = Open(false);
  std::weak_ptr<ombrixCalibrateDialog> weak = w;
  int readsAfter = 0;
  bool cancelled = false;
  w->mSampler->mReadingObserver = [&](const CoreSample::Reading&) {
    if (cancelled) {
      ++readsAfter;
      return;
    }
    if (auto s = weak.lock()) {
      cancelled = true;
      Cancel(*s);  // inside the step; the stage closes the window
    }
  };
  Continue(*w);
  for (int i = 0; i < 50; ++i) Wait(6);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(stage_.canceled, 1);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_EQ(readsAfter, 0);
}

TEST_F(CalibrateWindowTest, AColorimeterPulledMidRunCancelsWithTheEnginesError) {
  auto w = Open(false);
  int reads = 0;
  w->mSampler->mReadingObserver = [&](const CoreSample::Reading&) {
    if (++reads == 10) {
      for (const auto& d : sim::ConnectedUsbDevices()) sim::UnplugUsbDevice(d);
    }
  };
  ExpectErrorWindow(1);
  Continue(*w);
  RunToEnd(*w);
  EXPECT_EQ(stage_.canceled, 1);
  EXPECT_EQ(stage_.completed, 0);
  const std::vector<std::string> errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with(Vask3_10_Strings::IDS_Text22())) << errors[0];
}

// A task of scripted steps whose luminance reading gives a set value, or
// fails.
class LuminanceTask : public measuring_test::ScriptedTask {
 public:
  bool fails = false;
  int64_t MeasureLuminance(double& luminance) override {
    if (fails) throw std::runtime_error("no reading");
    luminance = 112.5;
    return 0;
  }
};

TEST_F(CalibrateWindowTest, UpdateTakesAReadingUnlessTheTargetIsMetOrMeasuringIsContinuous) {
  auto w = Open(false);
  LuminanceTask task;
  w->mSampler = &task;
  Continue(*w);  // the colorimeter is placed: the first step
  EXPECT_EQ(task.dispatches, 1);
  struct Case {
    bool targetMet, continuous;
    int dispatches;
    const char* current;  // the panel's current text afterwards
  } cases[] = {
      {false, false, 0, "Current: 112.5 cd/m^2"},  // one reading
      {true, false, 1, "none"},
      {false, true, 1, "none"},
  };
  for (const Case& c : cases) {
    w->targetMet = c.targetMet;
    MainApp().fPrecalContMeas = c.continuous;
    w->targetContainerInstance().SetCurrentText("none");
    w->StartMeasuring(30000, 1500);
    const int before = task.dispatches;
    w->targetContainerInstance().buttonUpdate.Press();
    EXPECT_EQ(task.dispatches - before, c.dispatches) << c.targetMet << c.continuous;
    EXPECT_EQ(w->targetContainerInstance().CurrentText(), c.current) << c.targetMet << c.continuous;
    EXPECT_FALSE(w->mMeasureTimer) << c.targetMet << c.continuous;  // stopped, or never started
  }
  // Continue while the run waits: measuring stops, then one step.
  w->StartMeasuring(30000, 1500);
  ASSERT_TRUE(w->mMeasureTimer);
  const int before = task.dispatches;
  Continue(*w);
  EXPECT_EQ(task.dispatches, before + 1);
  EXPECT_FALSE(w->mMeasureTimer);

  // One reading is shown as the current value and allows Update; a failed
  // one reaches the caller, but never the measuring timer.
  w->targetContainerInstance().SetCurrentText("none");
  w->targetContainerInstance().SetCanUpdate(false);
  w->OnUpdateLuminance();
  EXPECT_EQ(w->targetContainerInstance().CurrentText(), "Current: 112.5 cd/m^2");
  EXPECT_TRUE(w->targetContainerInstance().CanUpdate());
  task.fails = true;
  EXPECT_THROW(w->OnUpdateLuminance(), std::runtime_error);
  EXPECT_NO_THROW(w->OnMeasurementTimer());
  EXPECT_EQ(w->Cursor(), fw::MouseCursor::Standard);
  w->Close();
}

class UncorrectedDataLogTest : public CalibrateWindowTest {
 protected:
  std::string LogPath() const { return ombrixCalibrateDialog::UncorrectedDataFolder().Child("UncorrectedData.csv").Path(); }
  void FillBlueRamp(CoreSample& task) {
    task.mSamplesToTake = 15;
    for (size_t i = 0; i < CoreSample::kRampSize; ++i)
      task.mBluSamples[i] = CoreSample::XYZColor{95.047 - i, 100.0 - i, 108.883 - i};
  }
};

TEST_F(UncorrectedDataLogTest, OneLinePerCallWithPointsUnderACommaLocale) {
  auto w = Open(false);
  FillBlueRamp(*w->mSampler);
  ASSERT_TRUE(fw::testing::UseGermanLocale(folder_ + "/locale"));
  w->LogMeasurements();
  w->LogMeasurements();
  fw::testing::RestoreLocale();
  std::string expected = "measured";
  for (int i = 0; i < 15; ++i) {
    char item[64];
    std::snprintf(item, sizeof item, ",%.4f,%.4f,%.4f", 95.047 - i, 100.0 - i, 108.883 - i);
    expected += item;
  }
  expected += "\n";
  EXPECT_EQ(expected.substr(0, 35), "measured,95.0470,100.0000,108.8830,");
  EXPECT_EQ(engine_test::Read(LogPath()), expected + expected);
  EXPECT_TRUE(Messages().empty());
  // Nothing went beside the installed program.
  EXPECT_FALSE(MainApp().fAppFolder && MainApp().fAppFolder->Child("UncorrectedData.csv").Exists());
}

TEST_F(UncorrectedDataLogTest, AnUnwritableDataFolderGivesTheMessageAndWritesNothing) {
  auto w = Open(false);
  FillBlueRamp(*w->mSampler);
  // The maker's folder is a file: the data folder can be neither found nor made.
  const std::string maker = fw::GetSpecialFolder(fw::SpecialFolder::ApplicationData).Child("Morvaleen").Path();
  std::filesystem::remove_all(maker);
  std::filesystem::create_directories(std::filesystem::path(maker).parent_path());
  std::ofstream(maker) << "not a folder";
  ASSERT_TRUE(std::filesystem::is_regular_file(maker));
  w->LogMeasurements();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cal_PlaceSensor.LogReading: Unable to create/open log file"});
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
  EXPECT_EQ(engine_test::Read(maker), "not a folder");
}

}  // namespace
