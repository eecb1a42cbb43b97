// The base class of the classic dialogs: it paints the whole window in the
// classic background colour instead of the window's own background, gives
// every label the classic text colour when the window opens, and redraws
// itself (and the classic wizard window, while that is open) when it comes
// back to the front after having lost the focus. The colours are the
// application object's (RunningApp().GetCustomBackColor, GetCustomTextColor).
//
// A subclass handles HackWindow's own Open, Activate and Paint events, which
// HackWindow raises after its own work; it never sees Deactivate. A subclass
// that must not redraw on coming back (the maintenance window) turns the
// redraw off with SetRedrawOnReactivation(false).
#pragma once

#include <vector>

#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "globals/ClassicLook.h"

class HackWindow : public fw::Window {
 public:
  // Set when the window loses the focus, cleared at the next activation.
  bool mLostFocus = false;

 protected:
  // On by default: coming back to the front after a loss of the focus
  // redraws this window and the open classic wizard window.
  void SetRedrawOnReactivation(bool on) { redrawOnReactivation_ = on; }

  virtual void Open() {}
  virtual void Activate() {}
  virtual void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);

 private:
  bool redrawOnReactivation_ = true;
  void Event_Opening() final;
  void Event_Activate() final;
  void Event_Deactivate() final;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) final;
};
