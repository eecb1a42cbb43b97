/*
 * Stands in for a luminance calibration window with no screen: panel calls are kept as plain state
 * and history, and luminance readings come from the bound task. Readings are taken either singly
 * or by a repeating timer, and the timer object's existence is itself the measuring state. Bind
 * has to come first, since without a task no reading is taken. A step of the run and the timer's
 * readings are kept apart by stopping the timer before each continue.
 */
#include "engine/HeadlessCalibrateHost.h"

#include <cmath>

#include "app/App.h"
#include "fw/timer.h"

class HeadlessCalibrateHost::MeasuringTimer : public fw::Timer {
 public:
  explicit MeasuringTimer(HeadlessCalibrateHost& host) : host_(host) {
    SetPeriod(kContinuousPeriodMs);
    SetMode(kModeMultiple);
  }

 protected:
  void Event_Action() override { host_.MeasureOnce(); }

 private:
  HeadlessCalibrateHost& host_;
};

HeadlessCalibrateHost::HeadlessCalibrateHost(Form form) : HeadlessHost(form) {}

HeadlessCalibrateHost::~HeadlessCalibrateHost() { StopMeasuring(); }

// The task is stored before the base binds, because the base ends by calling the task's
// FinishCreateSelf with this window.
void HeadlessCalibrateHost::Bind(CoreSample& task, int64_t variant) {
  calibrating_ = &task;
  HeadlessHost::Bind(task, variant);
}

bool HeadlessCalibrateHost::Continue() {
  StopMeasuring();
  ++continues;
  return HeadlessHost::Continue();
}

// Seconds become ticks of a sixtieth, rounded: 0.5 gives 30, while anything under 1/120 gives 0
// and skips the wait. A shown panel without a running timer gets one reading before the run goes
// on.
bool HeadlessCalibrateHost::ContinueAfter(double seconds) {
  const auto ticks = static_cast<int64_t>(std::llround(seconds * 60));
  if (ticks > 0) MainApp().AllowEventsFor(ticks);
  if (updateShown && !Measuring()) OnUpdateLuminance();
  return Continue();
}

void HeadlessCalibrateHost::OnUpdateLuminance() {
  if (!calibrating_) return;
  double value = 0;
  calibrating_->MeasureLuminance(value);
  SetLevelDisplay(value, 0);
  EnableButtons();
}

bool HeadlessCalibrateHost::Measuring() const { return measuring_ != nullptr; }

void HeadlessCalibrateHost::StartMeasuring() {
  if (!measuring_) measuring_ = std::make_unique<MeasuringTimer>(*this);
}

void HeadlessCalibrateHost::StopMeasuring() { measuring_.reset(); }

// Repetition ends by itself once the run has ended or a reading returns a nonzero status, and that
// failed value is not shown.
void HeadlessCalibrateHost::MeasureOnce() {
  if (!calibrating_ || Ended()) return StopMeasuring();
  double value = 0;
  if (calibrating_->MeasureLuminance(value) != 0) return StopMeasuring();
  SetLevelDisplay(value, 0);
}

// --- the luminance panel -------------------------------------------------------------------------

void HeadlessCalibrateHost::ShowLuminanceBar() { barShown = true; }

void HeadlessCalibrateHost::HideLuminanceBar() { barShown = false; }

void HeadlessCalibrateHost::ShowUpdateLuminance() {
  updateShown = true;
  if (MainApp().fPrecalContMeas) StartMeasuring();
}

void HeadlessCalibrateHost::HideUpdateLuminance() {
  updateShown = false;
  StopMeasuring();
}

// Selector 1 sets the target, and whether it is a black target is fixed at that moment. Other
// selectors set the level, which also joins the history.
void HeadlessCalibrateHost::SetLevelDisplay(double value, int which) {
  if (which == 1) {
    target = value;
    targetIsBlack = calibrating_ && calibrating_->BlackLum();
  } else {
    level = value;
    levels.push_back(value);
  }
}

void HeadlessCalibrateHost::SetIcon(int icon) { icons.push_back(icon); }

void HeadlessCalibrateHost::SetImage(const std::string& picture) { images.push_back(picture); }

void HeadlessCalibrateHost::ShowCheckButton() { checkShown = true; }

void HeadlessCalibrateHost::HideCheckButton() { checkShown = false; }

void HeadlessCalibrateHost::SetCheckButtonBlack() { checkCaption = "Check Black"; }

void HeadlessCalibrateHost::SetCheckButtonWhite() { checkCaption = "Check White"; }

// Dropping the timer first matters, as StartMeasuring leaves an existing one alone; this way the
// period starts afresh.
void HeadlessCalibrateHost::UpdateLuminance() {
  if (MainApp().fPrecalContMeas) {
    StopMeasuring();
    StartMeasuring();
  } else {
    OnUpdateLuminance();
  }
}

void HeadlessCalibrateHost::ShowProgressBar() { ++progressBarShows; }
