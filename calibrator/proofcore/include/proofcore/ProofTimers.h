// The timers the proof windows share: the key watcher that switches tools
// while Shift or the space bar is held, and the one-shot redraw after a drop
// of files, which also raises the soft-proof window's warning about the
// images it skipped. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fw/timer.h"
#include "fw/window.h"

namespace proofcore {

// A repeating timer that polls the keyboard on every tick and reports
// changes only: KeyDown when Shift goes down, KeyUp when it comes up;
// KeyTempHandToolDown when the space bar (key code 49) or the Command key
// goes down after both were up, KeyTempHandToolUp when both are up again.
// The last state of each pair is kept across ticks and while disabled.
class ShiftKeyTimer : public fw::Timer {
 public:
  static constexpr int kSpaceBarKeyCode = 49;
  ShiftKeyTimer();

  bool fPressed = false;
  bool fTempHandToolPressed = false;

  std::function<void()> onKeyDown, onKeyUp, onKeyTempHandToolDown, onKeyTempHandToolUp;

 protected:
  void Event_Action() override;
};

// What the redraw timer asks of the open soft-proof window.
class SkippedFilesWarner {
 public:
  virtual ~SkippedFilesWarner() = default;
  virtual void WarnAllSkippedFiles() = 0;
};

// How the redraw timer finds the application's open soft-proof window
// (nullptr: none is open). The application sets it; unset finds none.
void SetOpenSoftProofWindowFinder(std::function<SkippedFilesWarner*()> finder);

// What a proofer-mode refresh timer asks of the full-screen window that
// owns it and of that window's proofer pane.
class FullScreenOverlayOwner {
 public:
  virtual ~FullScreenOverlayOwner() = default;
  // Redraws the full-screen canvas, erasing.
  virtual void RefreshFullScreenCanvas() = 0;
  // The window's flag: the overlay text is to be painted.
  virtual void SetUpdatingOverlay(bool on) = 0;
  // The proofer's overlay text and the transparency it is drawn with.
  virtual void SetOverlayText(const std::string& text) = 0;
  virtual void SetOverlayTransparency(double percent) = 0;
  // Fits the overlay text's size and place to the current text on the
  // cached full-screen picture and on the proofer's own picture, or, with
  // `centreOnly`, centres it keeping the size fitted. Nothing without
  // pictures.
  virtual void LayOutOverlay(bool centreOnly) = 0;
  // The first-use instructions as a modal alert centred on the window's
  // display, with an unticked "Don't show this again" box; its state.
  virtual bool ShowInstructions(const std::string& text) = 0;
  virtual void FocusWindow() = 0;
  // Chooses the text of the view shown and starts a sequence.
  virtual void ShowCalibratedOverlay(bool calibrated) = 0;
};

// The steps of one overlay sequence: the text drawn opaque at the first
// tick, then, after a hold of 60 periods when asked, more transparent by
// 100 / steps each period until the running sum passes 100.
struct OverlaySequence {
  static constexpr int64_t kHoldPeriods = 60;

  // Starts a sequence of `steps` over `lengthSeconds`; steps below 1 count
  // as 1 and the period is at least 1 ms. The period in ms.
  int64_t Begin(bool hold, double lengthSeconds, int64_t steps);
  // One tick: the transparency to draw now, whether the sequence ended in
  // this tick, and the period to the next tick.
  struct Tick {
    double transparency = 0;
    bool ended = false;
    int64_t nextPeriod = 0;
  };
  Tick Step();

  double fNumSlices = 0;
  double fOverlayLength = 0;
  int64_t fPeriod = 0;
  double fTransparency = 0;
  double fTranspIncrement = 0;
  bool fWithInitialDelay = false;
};

// The delayed redraw and overlay animation of the proof windows.
//
// Window mode (made with a window and a period): one shot; when it fires it
// has the open soft-proof window warn about skipped images, then redraws its
// window. Proofer mode (made with a full-screen window's owner interface):
// 150 ms later the first-show step (the instructions, unless the user asked
// never to see them again, the menu bar hidden, the opening overlay); then
// the overlay sequences that fade the text out.
class WindowRefreshTimer : public fw::Timer {
 public:
  static constexpr const char* kInstructionsKey = "dontShowAgain_TavrelProof_Fullscreen_Instructions";
  static constexpr int64_t kFirstShowDelay = 150;

  WindowRefreshTimer();
  // Window mode: stopped, with the period in ms, bound to `window`.
  WindowRefreshTimer(fw::Window& window, int64_t period);
  // Proofer mode: the first-show step 150 ms from now.
  explicit WindowRefreshTimer(FullScreenOverlayOwner& owner);

  // Stops, then takes the period.
  void Init(int64_t period);
  // Fires once, one period from now.
  void StartSingle();
  void Stop();

  // Proofer mode: a sequence of `steps` frames over `lengthSeconds`, held
  // 60 periods after its first frame when `hold`; without hold, the text is
  // laid out at the size of the reference sentence and centred.
  void StartOverlaySequence(const std::string& text, bool hold, double lengthSeconds, int64_t steps);
  // One frame: the transparency to the proofer, the canvas redrawn.
  void DrawOverlayText();
  void EndOverlaySequence();
  // Stops a running sequence, leaving its flags set.
  void KillAnimation();
  bool IsUpdating() const { return fIsUpdating; }

  int64_t fAction = 0;  // proofer mode: 0 the first-show step, 1 an overlay step
  bool fIsUpdating = false;
  std::string fOverlayText;
  OverlaySequence fSequence;
  int64_t fPeriod = 0;
  std::weak_ptr<fw::Window> fWindow;
  FullScreenOverlayOwner* fOwnerProofer = nullptr;  // proofer mode when set

 protected:
  void Event_Action() override;

 private:
  void FirstShow();
  void OverlayStep();
};

}  // namespace proofcore
