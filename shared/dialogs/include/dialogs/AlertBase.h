// What the alerts of the main application and of the tray utility share:
// the two answers their openers read after the modal run (whether the alert
// was left through Cancel, the state of its "Don't show this again" box when
// it was left) and the paint that fills the whole window, one point beyond
// its edges, with the running application's background colour.
#pragma once

#include <vector>

#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/window.h"

class AlertBase : public fw::Window {
 public:
  bool fCancelled = false;
  bool fDontShowChecked = false;  // the box when the alert was left; before that, the preset

  bool DidCancel() const { return fCancelled; }
  bool DontShow() const { return fDontShowChecked; }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
};
