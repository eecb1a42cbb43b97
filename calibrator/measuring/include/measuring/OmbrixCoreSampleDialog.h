// TavrelUI.OmbrixCoreSampleDialog, the base of the newer interface's
// measuring windows (pre-calibration, calibration, check calibration): a
// window on the display being calibrated that holds the measurement patch
// and the progress panel and runs its measurement task one Dispatch per tick
// of a repeating 300 ms timer, while the task drives the window through the
// operations below. The tick, Continue and ending rules are MeasuringRun's,
// shared with the classic base and the headless host; this window raises
// the ending to its subclass (Completed for result 1, Canceled for any
// other) and never hides or closes itself: whoever opened it closes it.
//
// While a measuring window is open the menu bar is hidden and the toolkit's
// shadowed backings are not drawn (GraphicsMethods::LockBacking); menu bar,
// backing lock, mouse pointer and cross-hair bars are given back however
// the window closes. A subclass builds its patch and progress panel, stores
// them in mPatch and progressContainer, creates its task in mSampler, binds
// it with FinishCreateSelf and starts it with OnOK.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "classiccontrols/CrossHair.h"
#include "colorsync/color_space.h"
#include "engine/CoreSample.h"
#include "engine/MeasuringRun.h"
#include "engine/SampleWindows.h"
#include "fw/color.h"
#include "fw/picture.h"
#include "fw/timer.h"
#include "infowindows/Patch.h"
#include "toolkit/window.h"

class calibrationProgressContainer;
class calibrationBrightnessContainer;

namespace TavrelUI {

class OmbrixCoreSampleDialog : public OmbrixWindow,
                               public OmbrixSampleWindow,
                               public fw::ActionNotificationReceiver,
                               private MeasuringRun::Owner {
 public:
  // Hides the application's menu bar when it is visible.
  OmbrixCoreSampleDialog();
  ~OmbrixCoreSampleDialog() override;

  // --- set by the subclass ------------------------------------------------------------------
  Patch* mPatch = nullptr;
  calibrationProgressContainer* progressContainer = nullptr;
  calibrationBrightnessContainer* brightnessContainer = nullptr;  // the calibration window's

 private:
  MeasuringRun run_;  // before the references below, which name its fields

 public:
  // --- the run (MeasuringRun's fields under the window's names) -----------------------------
  CoreSample*& mSampler;    // the task; set before FinishCreateSelf
  int64_t& mMsg;            // 0 while running, then the result of the ending
  int64_t& mInternalCount;  // ticks that ran a step since the last StartRepeating
  bool& m_isCanceling;      // set by the subclass when the user cancels

  // LockBacking as it was when the window opened.
  bool oldBacking = false;
  // The two cross-hair bars while they are shown.
  std::shared_ptr<CrossHair> mHairH, mHairV;

  // The dispatch flag of every newer measuring window: True until the first
  // tick, False while a tick or a user step dispatches.
  static inline bool sAllowDispatch = true;

  // --- called by the subclass ---------------------------------------------------------------
  // Places the window centred on the display being calibrated, binds
  // mSampler to it with the task mode and switches the patch's background
  // erasing off. fw::NilObjectException without a task.
  virtual void FinishCreateSelf(int64_t mode);
  // One step at once, outside the timer.
  void OnOK();
  // Stops the timer and ends with 2.
  void OnCancel();
  // Raises Completed.
  void OnCompleted();
  // Records the result in mMsg and raises Completed (1) or Canceled; the
  // first ending counts. Neither hides nor closes the window.
  void EndDialog(int64_t code);
  // Shows the window modally; once it is hidden or closed, mMsg (0 for a
  // window closed without an ending).
  int64_t DoModal();
  // One timer tick.
  void OnTimer();
  void PerformAction() override { OnTimer(); }

  bool TimerRunning() const { return run_.TimerRunning(); }
  bool Ended() const { return run_.Ended(); }

  // --- placement -----------------------------------------------------------------------------
  // Moves the window onto the display (0: the main screen) by placement mode,
  // with the newer windows' mode table (Utils::PositionDesktopWindowOnThisDevice).
  virtual void PositionWindow(uint32_t displayID, int64_t mode);
  // Non-zero: two 2-point bars crossing at the middle of the display being
  // calibrated (a pair already shown is closed first); 0: closes them.
  virtual void CrossHairs(int64_t show);

  // --- the window operations a task calls ------------------------------------------------------
  void SetColor(fw::Color c) override;
  void SetImage(const fw::Picture& picture);
  void SetMessage(int64_t id) override;
  // The progress panel's content text; nothing when both it and the text are
  // empty.
  void SetMessage(const std::string& text) override;
  // Raises UpdateProgressBar.
  void ProgressBarUpdate(int64_t current, int64_t maximum) override;
  // Raises Completed.
  void CompletedCycle() override;
  // Continue enabled; and Continue disabled with Cancel shown.
  void EnableButtons() override;
  void DisableButtons() override;
  void StartRepeating() override;
  void StopRepeating() override;
  void ShowHideMouse() override;
  // The patch's colour space, nil without a patch.
  colorsync::ColorSpace GetPatchNSColorSpace() const;
  // Hides and closes the window; safe inside a step (the window object lives
  // until the step has returned).
  void Close() override;

  // --- events for the subclass -----------------------------------------------------------------
  std::function<void()> onOpening, onCompleted, onCanceled, onReturnPressed;
  std::function<void(int64_t current, int64_t maximum)> onUpdateProgressBar;

 protected:
  // Raised at the window's opening once the backing lock is set; the default
  // calls onOpening.
  virtual void Opening();
  virtual void Event_Completed();
  virtual void Event_Canceled();
  virtual void Event_UpdateProgressBar(int64_t current, int64_t maximum);
  // A Return released in the window that no control took when it went down.
  virtual void Event_ReturnPressed();
  // Hands the patch colour to the colorimeter object (Globals::gSensor);
  // SetColor calls it before the patch shows the colour.
  virtual void TellColorimeter(fw::Color c);

  // What the user's close of the window (the title bar's close, Alt+F4)
  // during a run does: the run ends as by Cancel; a window with a Cancel
  // of its own presses it.
  virtual void CancelOnUsersClose() { OnCancel(); }

  void Event_Opening() override;
  bool Event_CancelClosing(bool appQuitting) override;
  void Event_Closing() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_KeyUp(const std::string& key) override;

 private:
  // MeasuringRun::Owner: the newer window raises its endings.
  void CloseForResult(int64_t) override {}
  std::shared_ptr<void> KeepWhileStepping() override;
  bool WindowClosed() const override { return IsClosed(); }
  bool RaisesEndings() const override { return true; }
  void RaiseEnding(int64_t result) override;
  void ReportStepException(std::exception_ptr error, const std::string& description) override;

  // Backing lock, pointer and cross-hairs given back (once each), and the
  // menu bar: shown whenever it is hidden when the window closes (`closing`),
  // else only when this window hid it.
  void RestoreOnClosing(bool closing);
  void CloseCrossHairs();
  bool hidMenuBar_ = false;
  bool backingSaved_ = false;
  bool returnDown_ = false;
};

}  // namespace TavrelUI
