// The timers the proof windows share: the key watcher that switches tools
// while Shift or the space bar is held, and the one-shot redraw after a drop
// of files, which also raises the soft-proof window's warning about the
// images it skipped. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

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

// A one-shot timer bound to a window: when it fires it has the open
// soft-proof window warn about skipped images, then redraws its window.
class WindowRefreshTimer : public fw::Timer {
 public:
  WindowRefreshTimer();
  // Stopped, with the period in ms, bound to `window`.
  WindowRefreshTimer(fw::Window& window, int64_t period);
  // Fires once, one period from now.
  void StartSingle();

  int64_t fPeriod = 0;
  std::weak_ptr<fw::Window> fWindow;

 protected:
  void Event_Action() override;
};

}  // namespace proofcore
