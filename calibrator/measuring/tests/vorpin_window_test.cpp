// The check-calibration window on the one-display world, offscreen on the
// sim clock, pressed through the framework's event path: the real check
// task from placement to Finish, measured from the painted patch, and the
// endings, the progress filter, Return and a cancel inside a step with a
// scripted task in the window's place.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/HeadlessHost.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "measuring/ombrixVorpinDialog.h"
#include "measuring_env.h"
#include "tasks/Validate.h"

namespace {

using measuring_test::ColorText;
using measuring_test::Description;
using measuring_test::ScriptedTask;

// Where one-display.json puts the colorimeter: the middle of the display.
constexpr uint32_t kDisplay = 1;
constexpr double kSensorX = 960, kSensorY = 540;
constexpr int64_t kCheckRun = 1;

// The check task, counting the steps the window runs (a code that goes on
// to the next one within its step dispatches again: not counted).
class CountingValidate : public Validate {
 public:
  int64_t Dispatch(int64_t& done) override {
    if (depth_ == 0) ++dispatches;
    ++depth_;
    const int64_t result = Validate::Dispatch(done);
    --depth_;
    return result;
  }
  int dispatches = 0;

 private:
  int depth_ = 0;
};

// The window with the counting task.
class CountedVorpinDialog : public ombrixVorpinDialog {
 public:
  CountingValidate* task = nullptr;

 protected:
  std::unique_ptr<CoreSample> NewTask() override {
    auto made = std::make_unique<CountingValidate>();
    task = made.get();
    return made;
  }
};

class VorpinWindowTest : public measuring_test::MeasuringTest {
 protected:
  void SetUp() override { StartWorld(Description("one-display.json")); }

  std::shared_ptr<CountedVorpinDialog> OpenWindow() {
    auto d = fw::NewWindow<CountedVorpinDialog>();
    d->onCalibrationCompleted = [this](ombrixVorpinDialog&) { completed++; };
    d->onCalibrationCanceled = [this](ombrixVorpinDialog&) { canceled++; };
    fw::testing::ProcessEvents();
    return d;
  }
  // The pointer into the button from a corner of its window, then a click.
  static void Press(fw::Control& button) {
    fw::Window& window = *button.TrueWindow();
    fw::testing::MoveMouse(window, window.Width() - 1, window.Height() - 1);
    fw::testing::ProcessEvents();
    fw::testing::MouseMoveTo(button, button.Width() / 2, button.Height() / 2);
    fw::testing::Click(button);
    fw::testing::ProcessEvents();
  }
  // Continue's handler, noting the steps the task had run when it returned.
  static void CountStepsOfContinue(CountedVorpinDialog& d, int& steps) {
    d.progressContainerInstance().onContinuePressed = [&d, &steps](calibrationProgressContainer&) {
      d.progressContainerInstance_ContinuePressed();
      steps = d.task->dispatches;
    };
  }
  int Sounds() const {
    int n = 0;
    for (const auto& e : services_->Transcript()) n += e.kind == "sound" && e.text == ombrixVorpinDialog::kEndSound;
    return n;
  }
  // Lets the run go on until it completes or ends, Continue whenever it waits.
  void RunToCompletion(ombrixVorpinDialog& d) {
    for (int i = 0; i < 2000 && !d.isComplete && !d.Ended(); ++i) {
      Wait(6);
      if (!d.TimerRunning() && d.progressContainerInstance().CanContinue() && !d.isComplete)
        Press(d.progressContainerInstance().buttonContinue());
    }
    ASSERT_TRUE(d.isComplete);
  }

  int completed = 0, canceled = 0;
};

TEST_F(VorpinWindowTest, ACheckRunsFromPlacementToFinishOnThePaintedPatch) {
  // The patches of the check task's list, run headless in a world of its own.
  std::vector<std::string> headless;
  {
    MakeGreySolver();
    Validate task;
    HeadlessHost host(HeadlessHost::Form::kOmbrix);
    host.Bind(task, kCheckRun);
    for (bool ended = host.Run(); !ended;) ended = host.Continue();
    ASSERT_EQ(host.Result(), kRunCompleted);
    for (const HeadlessHost::LogEntry& e : host.log)
      if (e.read) headless.push_back(ColorText(e.patch));
  }
  StartWorld(Description("one-display.json"));

  auto d = OpenWindow();
  EXPECT_EQ(d->Bounds(), (fw::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(d->Title(), "Tavrel X2");
  // Until the first patch colour the window draws the system's background.
  EXPECT_FALSE(d->HasBackgroundColor());
  EXPECT_TRUE(d->imageSensor().Visible());
  EXPECT_FALSE(d->Patch1().Visible());
  // Waiting for Continue, it asks for the sensor as the calibration window does.
  EXPECT_EQ(d->progressContainerInstance().HeaderText(), "Place the Tavrel on the display as shown");
  EXPECT_EQ(d->progressContainerInstance().ContentText(),
            "Once you click the Continue button the Check Calibration process will begin.");
  ASSERT_NE(d->mSampler, nullptr);
  EXPECT_NE(dynamic_cast<Validate*>(d->mSampler), nullptr);
  EXPECT_EQ(d->task->dispatches, 0);

  std::vector<std::string> read;
  d->mSampler->mReadingObserver = [&](const CoreSample::Reading& r) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ColorText(fw::testing::ScreenPixel(kDisplay, kSensorX, kSensorY)), ColorText(r.patch));
    read.push_back(ColorText(r.patch));
  };
  int steps = -1;
  CountStepsOfContinue(*d, steps);
  Press(d->progressContainerInstance().buttonContinue());
  EXPECT_EQ(steps, 2);  // two steps at once
  EXPECT_TRUE(d->isSensorPositioned());
  EXPECT_FALSE(d->imageSensor().Visible());
  EXPECT_TRUE(d->Patch1().Visible());
  EXPECT_EQ(d->progressContainerInstance().HeaderText(), "Measuring Display");
  EXPECT_FALSE(d->progressContainerInstance().CanContinue());

  RunToCompletion(*d);
  EXPECT_EQ(read, headless);
  EXPECT_GT(read.size(), 10u);
  EXPECT_EQ(d->progressContainerInstance().HeaderText(), "Measuring Completed");
  EXPECT_EQ(d->progressContainerInstance().ContentText(), "Please remove your Tavrel and click Finish");
  EXPECT_EQ(d->progressContainerInstance().ContinueText(), "Finish");
  EXPECT_TRUE(d->progressContainerInstance().CanContinue());
  EXPECT_TRUE(d->progressContainerInstance().CanCancel());
  EXPECT_EQ(Sounds(), 2);
  EXPECT_EQ(completed + canceled, 0);

  const int atEnd = d->task->dispatches;
  Press(d->progressContainerInstance().buttonContinue());  // Finish
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(canceled, 0);
  EXPECT_FALSE(d->Visible());
  EXPECT_FALSE(d->IsClosed());
  EXPECT_EQ(steps, atEnd);
  d->Close();
  EXPECT_EQ(d->mSampler, nullptr);
}

TEST_F(VorpinWindowTest, CancelAfterCompletionEndsAsCancelledAndCountsOnce) {
  auto d = OpenWindow();
  Press(d->progressContainerInstance().buttonContinue());
  RunToCompletion(*d);
  // The progress filter: nothing after completion.
  const int64_t value = d->progressContainerInstance().Value(), maximum = d->progressContainerInstance().Maximum();
  d->ProgressBarUpdate(1, 2);
  EXPECT_EQ(d->progressContainerInstance().Value(), value);
  EXPECT_EQ(d->progressContainerInstance().Maximum(), maximum);

  Press(d->progressContainerInstance().buttonCancel());
  d->progressContainerInstance_CancelPressed();  // again, as a second press would
  EXPECT_EQ(canceled, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(d->Visible());
}

TEST_F(VorpinWindowTest, AProgressReportBeyondItsMaximumIsIgnored) {
  auto d = OpenWindow();
  d->ProgressBarUpdate(3, 9);
  EXPECT_EQ(d->progressContainerInstance().Value(), 3);
  EXPECT_EQ(d->progressContainerInstance().Maximum(), 9);
  d->ProgressBarUpdate(7, 5);
  EXPECT_EQ(d->progressContainerInstance().Value(), 3);
  EXPECT_EQ(d->progressContainerInstance().Maximum(), 9);
  d->ProgressBarUpdate(5, 5);
  EXPECT_EQ(d->progressContainerInstance().Value(), 5);
}

TEST_F(VorpinWindowTest, ACancelInsideAStepStopsTheTimerAtOnce) {
  auto d = OpenWindow();
  ScriptedTask task;
  bool stoppedAtOnce = false;
  task.steps = {
      [&](int64_t&) {
        d->StartRepeating();
        return int64_t{0};
      },
      [](int64_t&) { return int64_t{0}; },
      [&](int64_t&) {  // the first tick: the user cancels while the step lets events run
        Press(d->progressContainerInstance().buttonCancel());
        stoppedAtOnce = !d->TimerRunning();
        Wait(60);
        d->SetColor(fw::RGB(10, 20, 30));
        return int64_t{0};
      },
  };
  d->mSampler = &task;
  Press(d->progressContainerInstance().buttonContinue());
  EXPECT_EQ(task.dispatches, 2);
  Wait(30);
  EXPECT_EQ(task.dispatches, 3);
  EXPECT_TRUE(stoppedAtOnce);
  EXPECT_EQ(canceled, 1);
  EXPECT_NE(ColorText(d->Patch1().Color()), "10,20,30");
  Wait(120);
  EXPECT_EQ(task.dispatches, 3);
  EXPECT_EQ(canceled, 1);
}

TEST_F(VorpinWindowTest, ReturnRunsOneStepWhileContinueIsEnabledDuringTheRun) {
  auto d = OpenWindow();
  ScriptedTask task;
  d->mSampler = &task;
  fw::testing::PressKey(*d, "\r");  // placing the sensor: the task is not bound yet
  fw::testing::ProcessEvents();
  EXPECT_EQ(task.dispatches, 0);
  Press(d->progressContainerInstance().buttonContinue());
  EXPECT_EQ(task.dispatches, 2);
  fw::testing::PressKey(*d, "\r");  // Continue is disabled while measuring
  fw::testing::ProcessEvents();
  EXPECT_EQ(task.dispatches, 2);
  d->EnableButtons();  // as a task waiting for the user does
  fw::testing::PressKey(*d, "\r");
  fw::testing::ProcessEvents();
  EXPECT_EQ(task.dispatches, 3);
  Press(d->progressContainerInstance().buttonContinue());  // Continue while measuring: one step
  EXPECT_EQ(task.dispatches, 4);
}

}  // namespace
