// How a measuring window drives its task: a repeating 300 ms timer whose
// ticks run one Dispatch each, a user step (Continue) that runs one
// Dispatch, cancelling, and the ending of the run with its result: 1 when
// the run completed, 2 when it was cancelled or a user step failed, else the
// failing status; and which windows a run hides and shows again. Every
// measuring window (the classic one, the newer one and the headless host)
// keeps one MeasuringRun and leaves these rules to it.
//
// A tick that arrives while a step still runs dispatches nothing (the flag
// belongs to the window class, so that all its windows share it). A step
// that fails with 1 or 2, or whose run cannot go on (a refused list, an
// exception), ends the run with kEngineFailed, never as completed or
// cancelled. An exception out of a step is reported and ends the run; the
// timer stops and the flag is released on every path. Once the window
// cancels, what the step returns ends nothing; so too once it has been
// closed, but for a step that closed it itself and failed (the sanity check
// closes the window before its message): that failure still ends the run,
// so that whoever opened the window hears of it. A window the
// application's quit closed hears of nothing more.
//
// A run whose display goes away (unplugged while the run stands open) or
// goes to sleep ends at once as a failed step ends it (kEngineFailed), and
// the user is told why; nothing it measured after that could be of the
// display.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "fw/timer.h"
#include "globals/MeasuredDisplayWatch.h"

class CoreSample;

class MeasuringRun : public fw::ActionNotificationReceiver {
 public:
  // The window's side of the ending.
  class Owner {
   public:
    virtual ~Owner() = default;
    // The window closes: the run ended with a result other than 1, or the
    // user finished a completed run (result 1).
    virtual void CloseForResult(int64_t result) = 0;
    // A reference that keeps the window (and this run) alive while a tick or
    // a user step runs, since a step may close the window; none by default.
    virtual std::shared_ptr<void> KeepWhileStepping() { return nullptr; }
    // Whether the window has been closed (a step or a nested event pass may
    // close it); nothing of it is touched then. False by default.
    virtual bool WindowClosed() const { return false; }
    // How an ending reaches the window. The classic form (false, the
    // default): a result other than 1 closes the window (CloseForResult)
    // and shows again the windows the run hid. The newer form (true): the
    // ending is raised to the window (RaiseEnding with the result) and the
    // window stays open until whoever opened it closes it.
    virtual bool RaisesEndings() const { return false; }
    virtual void RaiseEnding(int64_t /*result*/) {}
    // An exception that left a step, after the timer has stopped and before
    // the run ends with kEngineFailed. The default shows `description` as
    // the engine's error message.
    virtual void ReportStepException(std::exception_ptr error, const std::string& description);
  };

  // `allowDispatch` is the window class's flag, True until the first tick.
  MeasuringRun(Owner& owner, bool& allowDispatch);
  ~MeasuringRun() override;
  MeasuringRun(const MeasuringRun&) = delete;
  MeasuringRun& operator=(const MeasuringRun&) = delete;

  CoreSample* mSampler = nullptr;  // the task the window drives
  int64_t mMsg = 0;                // the window's result
  int64_t mInternalCount = 0;      // dispatching ticks since the timer started
  bool m_isCanceling = false;      // ticks do nothing while the window cancels

  // One timer tick.
  void OnTimer();
  // One step at the user's request (also the start of the run).
  void OnOK();
  // Stops the run and ends it with 2.
  void OnCancel();
  // Ends the run with `code`; with 1 the window stays open for the user to
  // finish. The first ending counts: a step that returns after the run was
  // cancelled changes nothing.
  void EndDialog(int64_t code);
  // The user finishes a completed run: the window closes and the windows
  // the run hid are shown again (the classic wizard when it exists, else the
  // newer main window, and the small-screen controls).
  void OnCompleted();
  // The dispatch timer: started (or its tick count reset), and stopped.
  // Its ticks reach `receiver` (whose PerformAction calls OnTimer), else
  // this run.
  void StartRepeating(fw::ActionNotificationReceiver* receiver = nullptr);
  void StopRepeating();

  bool Ended() const { return ended_; }
  bool TimerRunning() const { return mTimer != nullptr; }
  // The status the failing step returned before it became the result (a 1
  // or 2 of a step ends the run as kEngineFailed); 0 when none failed.
  int64_t FailingStatus() const { return failingStatus_; }

  void PerformAction() override { OnTimer(); }

  // The system menu bar while a measuring window is open. Hiding hides it
  // when it shows and tells whether it did. Closing shows it again whenever
  // it is hidden, also when another window hid it, so that no run leaves the
  // application without its menus.
  static bool HideMenuBar();
  static void ShowMenuBar();

  // The run's display was lost (unplugged or asleep): ends the run and
  // tells the user. Called on the main thread by the run's watch.
  void DisplayLost(Globals::MeasuredDisplayWatch::Loss loss);

 private:
  // Dispatch through the task with exceptions caught: false when one was
  // (it has been shown and the run ended). `closedBefore`: the window was
  // closed when the step began.
  bool Step(int64_t& result, int64_t& done, bool closedBefore);
  // The result a failing status gives the run.
  int64_t FailureResult(int64_t status);
  // The window cancels or has been closed: nothing more of the run reaches it.
  bool Abandoned() const;
  // After a step that returned `result`: the window cancels, or it is closed
  // and the step's result does not end the run (the header's rule).
  bool AbandonedAfterStep(int64_t result, bool closedBefore) const;

  Owner& owner_;
  bool& allowDispatch_;
  // Watches the display the run measures (gGamma's, from its first step).
  void WatchTheDisplay();
  Globals::MeasuredDisplayWatch watch_;
  std::unique_ptr<fw::Timer> mTimer;
  bool ended_ = false;
  bool displayGone_ = false;  // the measured display went away or to sleep: the run has ended
  int64_t failingStatus_ = 0;
};
