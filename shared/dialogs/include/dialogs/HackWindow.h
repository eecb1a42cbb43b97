// The base class of the classic dialogs: it paints the whole window in the
// classic background colour instead of the window's own background, gives
// every label the classic text colour when the window opens, and redraws
// itself (and the classic wizard window, while that is open) when it comes
// back to the front after having lost the focus, unless it is the
// maintenance window. The colours are the
// application object's (RunningApp().GetCustomBackColor, GetCustomTextColor).
//
// A subclass handles HackWindow's own Open, Activate and Paint events, which
// HackWindow raises after its own work; it never sees Deactivate.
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

  // The maintenance window (set by itself) comes back to the front without
  // the redraws: it runs before any wizard window exists.
  bool IsMaintenanceWindow() const { return mMaintenanceWindow; }

 protected:
  void SetMaintenanceWindow(bool on) { mMaintenanceWindow = on; }
  virtual void Open() {}
  virtual void Activate() {}
  virtual void Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas);

 private:
  bool mMaintenanceWindow = false;
  void Event_Opening() final;
  void Event_Activate() final;
  void Event_Deactivate() final;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) final;
};
