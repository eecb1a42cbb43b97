// The push button of the classic alert and prompt windows: an ordinary push
// button (caption, default flag, action) whose opening does nothing, so an
// instance takes no part in the opening of its window.
#pragma once

#include "fw/controls.h"

class BetterLookingButton : public fw::PushButton {
 protected:
  void Event_Opening() override {}
};
