#include "engine/MeasuringRun.h"

#include <exception>
#include <string>

#include <algorithm>

#include "app/App.h"
#include "engine/CoreSample.h"
#include "fw/application.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"

namespace {

// Holds the dispatch flag False for one step and gives it back however the
// step ends.
class DispatchGuard {
 public:
  explicit DispatchGuard(bool& allow) : allow_(allow), held_(allow) { allow_ = false; }
  ~DispatchGuard() {
    if (held_) allow_ = true;
  }
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;

 private:
  bool& allow_;
  bool held_;
};

// "NilObjectException: nil plugin object", by the application's table of
// exception kinds.
std::string Describe(const std::exception& e) {
  int64_t number = 0;
  std::string kind;
  if (HasRunningApp()) RunningApp().GetExceptionData(e, number, kind);
  return kind.empty() ? std::string(e.what()) : kind + ": " + e.what();
}

constexpr int64_t kErrorPlacement = 6;


}  // namespace

MeasuringRun::MeasuringRun(Owner& owner, bool& allowDispatch)
    : owner_(owner),
      allowDispatch_(allowDispatch),
      watch_([this](Globals::MeasuredDisplayWatch::Loss loss) { DisplayLost(loss); }) {}

MeasuringRun::~MeasuringRun() { StopRepeating(); }

void MeasuringRun::WatchTheDisplay() {
  if (watch_.Display() != 0 || Globals::gGamma.IsNil()) return;
  watch_.Watch(Globals::gGamma.GetMonitorHandle());
}

void MeasuringRun::DisplayLost(Globals::MeasuredDisplayWatch::Loss loss) {
  if (ended_ || Abandoned()) return;
  // The window (and this run) may close in the ending.
  const std::shared_ptr<void> keep = owner_.KeepWhileStepping();
  displayGone_ = true;
  StopRepeating();
  if (mSampler) mSampler->Cancel();
  failingStatus_ = kEngineFailed;
  // Told first, before the windows the ending brings back say more.
  Utils::DisplayError(Globals::MeasuredDisplayWatch::Message(loss), 0, "", "", false, kErrorPlacement);
  const fw::Application* app = fw::Application::Current();
  if (app && app->Quitting()) return;
  EndDialog(kEngineFailed);
}

void MeasuringRun::Owner::ReportStepException(std::exception_ptr /*error*/, const std::string& description) {
  Utils::DisplayError("The measurement stopped: " + description, kEngineFailed, "CoreSample", "Dispatch", false, 6);
}

bool MeasuringRun::Step(int64_t& result, int64_t& done, bool closedBefore) {
  std::string failure;
  std::exception_ptr error;
  try {
    if (!mSampler) throw fw::NilObjectException("the measuring window has no task");
    result = mSampler->Dispatch(done);
    return true;
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception& e) {
    failure = Describe(e);
    error = std::current_exception();
  } catch (...) {
    failure = "unknown error";
    error = std::current_exception();
  }
  StopRepeating();
  try {
    owner_.ReportStepException(error, failure);
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (...) {
  }
  failingStatus_ = kEngineFailed;
  if (!AbandonedAfterStep(kEngineFailed, closedBefore)) EndDialog(kEngineFailed);
  return false;
}

// Once the quit is decided no step starts, and a step the quit cut short
// (its waits returned as cancelled) ends nothing itself: the quit's exit
// steps close the window and put the tables back.
// A run whose display went away has ended and said so: no step starts after
// that, and one it cut short ends nothing more.
bool MeasuringRun::Abandoned() const {
  return m_isCanceling || displayGone_ || owner_.WindowClosed() || fw::ApplicationHasQuit();
}

bool MeasuringRun::AbandonedAfterStep(int64_t result, bool closedBefore) const {
  if (m_isCanceling || displayGone_ || fw::ApplicationHasQuit()) return true;
  if (!owner_.WindowClosed()) return false;
  // Closed during the step: only a failure of the step ends the run then,
  // and not while the application quits (its quit closed the window).
  const fw::Application* app = fw::Application::Current();
  return closedBefore || result == 0 || (app && app->Quitting());
}

int64_t MeasuringRun::FailureResult(int64_t status) {
  failingStatus_ = status;
  return status == kRunCompleted || status == kRunCancelled ? kEngineFailed : status;
}

void MeasuringRun::OnTimer() {
  const std::shared_ptr<void> keep = owner_.KeepWhileStepping();
  if (Abandoned()) return;
  WatchTheDisplay();
  fw::DoEvents();
  if (!allowDispatch_ || Abandoned()) return;
  DispatchGuard guard(allowDispatch_);
  int64_t done = 0, result = 0;
  if (!Step(result, done, false)) return;
  if (AbandonedAfterStep(result, false)) return;
  if (mInternalCount == 0) {
    if (MainApp().AppDialogExists && MainApp().AppDialog) MainApp().AppDialog->Hide();
    MainApp().HideNetbookWindow();
  }
  mInternalCount += 1;
  if (result != 0) {
    StopRepeating();
    EndDialog(FailureResult(result));
  } else if (done == 1) {
    StopRepeating();
    EndDialog(kRunCompleted);
  }
}

void MeasuringRun::OnOK() {
  const std::shared_ptr<void> keep = owner_.KeepWhileStepping();
  const bool closedBefore = owner_.WindowClosed();
  WatchTheDisplay();
  if (displayGone_) return;
  // The user's step holds the flag too, so no tick runs a step beside it.
  DispatchGuard guard(allowDispatch_);
  int64_t done = 0, result = 0;
  if (!Step(result, done, closedBefore)) return;
  if (AbandonedAfterStep(result, closedBefore)) return;
  if (done == 1) {
    EndDialog(kRunCompleted);
  } else if (result == kEngineFailed) {
    EndDialog(FailureResult(result));
  } else if (result != 0) {
    failingStatus_ = result;
    EndDialog(kRunCancelled);
  }
}

void MeasuringRun::OnCancel() {
  StopRepeating();
  if (mSampler) mSampler->Cancel();
  EndDialog(kRunCancelled);
}

void MeasuringRun::EndDialog(int64_t code) {
  if (ended_) return;
  ended_ = true;
  mMsg = code;
  if (owner_.RaisesEndings()) {
    owner_.RaiseEnding(code);
    return;
  }
  if (code == kRunCompleted) return;
  owner_.CloseForResult(code);
  if (MainApp().AppDialogExists) {
    MainApp().AppDialogExists = false;
    if (MainApp().AppDialog) MainApp().AppDialog->Close();
    if (MainApp().AppDialogOmbrix) MainApp().AppDialogOmbrix->Show();
  }
  MainApp().ShowNetBookWindow();
}

void MeasuringRun::OnCompleted() {
  owner_.CloseForResult(mMsg);
  if (MainApp().AppDialogExists) {
    if (MainApp().AppDialog) MainApp().AppDialog->Show();
  } else if (MainApp().AppDialogOmbrix) {
    MainApp().AppDialogOmbrix->Show();
  }
  MainApp().ShowNetBookWindow();
}

void MeasuringRun::StartRepeating(fw::ActionNotificationReceiver* receiver) {
  mInternalCount = 0;
  if (mTimer) return;
  mTimer = std::make_unique<fw::Timer>();
  mTimer->SetPeriod(300);
  mTimer->AddActionNotificationReceiver(receiver ? receiver : this);
  mTimer->SetMode(fw::Timer::kModeMultiple);
  mTimer->SetEnabled(true);
}

void MeasuringRun::StopRepeating() {
  Utils::CursorShow(false);
  if (!mTimer) return;
  mTimer->SetMode(fw::Timer::kModeOff);
  mTimer.reset();
}

bool MeasuringRun::HideMenuBar() {
  fw::Application* app = fw::Application::Current();
  if (!app || !app->MenuBarVisible()) return false;
  app->SetMenuBarVisible(false);
  return true;
}

void MeasuringRun::ShowMenuBar() {
  if (fw::Application* app = fw::Application::Current(); app && !app->MenuBarVisible()) app->SetMenuBarVisible(true);
}
