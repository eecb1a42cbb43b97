// The watcher that tells a window when the user has finished moving it. A
// window that has work to do after a move (it may now lie on another
// display) does not do it in its move event: on its first move it starts a
// watcher, which looks at the mouse button once per period and, once the
// button is up, calls the window's DoWindowsWindowMovedMouseUp once.
//
// The window keeps its watcher while one is pending and drops it in that
// callback; the watcher refers to its window without keeping it alive.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/SingleShotTimer.h"
#include "fw/window.h"

class WindowMovedTimer : public SingleShotTimer {
 public:
  // What a watched window offers: the callback of a finished move.
  class Receiver {
   public:
    virtual ~Receiver() = default;
    virtual void DoWindowsWindowMovedMouseUp() = 0;
  };

  // The window kinds whose callback the watcher calls.
  enum Kind : int64_t {
    kNone = -1,
    kClassicWizard = 1,     // AppDialog
    kColorimeterTool = 2,   // Colorimeter
    kAdvancedSettings = 3,  // AdvancedSettings
    kQuestionBox = 4,       // OKCancelDialog
    kSoftProof = 32,        // SoftProofDialog, through the two-argument constructor
  };

  // No window, kind -1, off.
  WindowMovedTimer();
  // Watches `window` (a Receiver of that kind), with the period in ms; off.
  WindowMovedTimer(fw::Window& window, int64_t kind, int64_t period);
  // Watches the soft-proof window (a Receiver), with the period in ms; off.
  WindowMovedTimer(fw::Window& window, int64_t period);

  int64_t fKind = kNone;
  std::weak_ptr<fw::Window> fWindow;

 protected:
  // With the mouse button down: wait one more period. Otherwise stop and
  // call the window's callback when the kind is one of the four or the
  // soft-proof window's and the window is still open; a window
  // that is not a Receiver is an fw::IllegalCastException (the watcher has
  // stopped by then). The callback may drop this watcher.
  void Event_Action() override;
};
