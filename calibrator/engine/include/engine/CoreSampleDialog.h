// The base of the classic interface's measuring windows (pre-calibration,
// profiling, check and calibration): a window that shows the measuring
// patch and a message line, offers Continue and Cancel, hides the menu bar
// while it is open and drives its measurement task with the 300 ms timer.
// The tick, Continue and ending rules are MeasuringRun's, which the headless
// host and the newer measuring window share; every classic window shares
// one dispatch flag, so a tick that arrives while a step runs (in any
// classic window) dispatches nothing.
//
// A concrete window builds its controls, stores them in mPatch, mMessage,
// m_OK and m_Cancel, creates its task and stores it in mSampler, then calls
// FinishCreateSelf with the run variant and starts the run with OnOK. It
// reacts to the events Completed, UpdateProgressBar and ToggleProgressBar.
// The code that opens the window calls DoModal and reads 1 as a completed
// run, 2 as a cancelled one (or a failed user step) and any other value as
// the status of the step that failed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/CoreSample.h"
#include "engine/MeasuringRun.h"
#include "engine/SampleWindows.h"
#include "fw/controls.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "infowindows/Patch.h"

class CoreSampleDialog : public fw::Window, public ClassicSampleWindow, private MeasuringRun::Owner {
 public:
  // Hides the application's menu bar when it is visible.
  CoreSampleDialog();
  ~CoreSampleDialog() override;

  // --- set by the concrete window ---------------------------------------------------------
  Patch* mPatch = nullptr;
  fw::Label* mMessage = nullptr;
  fw::PushButton* m_OK = nullptr;      // Continue
  fw::PushButton* m_Cancel = nullptr;  // Cancel

 private:
  MeasuringRun run_;  // before the references below, which name its fields

 public:
  // --- the run (MeasuringRun's fields under the window's names) ---------------------------
  CoreSample*& mSampler;     // the task; set before FinishCreateSelf
  int64_t& mMsg;             // the window's result
  int64_t& mInternalCount;   // dispatching ticks since the timer started
  bool& m_isCanceling;       // ticks and colours are ignored while set

  // The dispatch flag of every classic measuring window: True until the
  // first tick, False while a tick or a user step dispatches.
  static inline bool sAllowDispatch = true;

  // Centres the window on the display being calibrated, binds mSampler to
  // it with the run variant and switches the patch's background erasing
  // off. fw::NilObjectException without a task.
  void FinishCreateSelf(int64_t variant);
  // Shows the window modally; once it is closed, the result. A run that
  // already ended before the window was shown keeps its result; otherwise
  // a window closed without an ending answers 0.
  int64_t DoModal();
  // Ends the run with a result; with 1 the window stays open until the
  // concrete window calls OnCompleted.
  void EndDialog(int64_t code);
  // One step at the user's request (also the start of the run).
  void OnOK();
  // Stops the timer and ends with 2.
  void OnCancel();
  // Closes the window after a completed run and shows the windows the run
  // hid.
  void OnCompleted();
  // One timer tick.
  void OnTimer();

  bool TimerRunning() const { return run_.TimerRunning(); }
  bool Ended() const { return run_.Ended(); }
  // The status of the step that failed (a 1 or 2 of a step ends the run
  // with kEngineFailed); 0 when none did.
  int64_t FailingStatus() const { return run_.FailingStatus(); }

  // --- the window operations a task calls ---------------------------------------------------
  void SetColor(fw::Color c) override;
  void SetImage(const fw::Picture& picture);
  void SetMessage(int64_t id) override;
  void SetMessage(const std::string& text) override;
  void ProgressBarUpdate(int64_t percent) override;
  void CompletedCycle() override;
  void EnableButtons() override;
  void DisableButtons() override;
  void StartRepeating() override;
  void StopRepeating() override;
  void ShowHideMouse() override;
  void ShowProgressBar();
  void HideProgressBar();
  // Hides and closes the window. Safe inside a step: the window object
  // lives on until the step and DoModal have returned.
  void Close() override;

 protected:
  // --- events for the concrete window -----------------------------------------------------------
  // The run is complete (raised inside the completing Dispatch).
  virtual void Event_Completed() {}
  virtual void Event_UpdateProgressBar(int64_t /*percent*/) {}
  virtual void Event_ToggleProgressBar(bool /*show*/) {}
  // Hands the patch colour to the colorimeter object (Globals::gSensor);
  // SetColor calls it before the patch shows the colour.
  virtual void TellColorimeter(fw::Color c);

  // Return and Enter press the default button, Escape the cancel button.
  bool Event_KeyDown(const std::string& key) override;
  // Shows the menu bar again when it is hidden; the window closes. Closed by the user (the
  // title bar's close, Alt+F4) during a run, the run ends as its Cancel
  // button ends it.
  bool Event_CancelClosing(bool appQuitting) override;
  // However the window closes: the timer stops and the menu bar shows again
  // when it is hidden.
  void Event_Closing() override;

 private:
  void CloseForResult(int64_t result) override;
  std::shared_ptr<void> KeepWhileStepping() override;
  void ShowMenuBarOnClosing();
  bool hidMenuBar_ = false;  // this window hid it and has not closed
};
