// The one-line text field of the classic interface that handles the
// clipboard keys itself: the instance's own KeyDown (onKeyDown) comes first
// and keeps the key when it answers true; otherwise, with the Command key
// (Ctrl) held, "X" cuts the selection, "C" copies it and "V" pastes, each
// used up; every other key goes on (so Return still reaches the window's
// default button). On opening it takes the classic text-field background
// and text colours.
//
// Both applications place it. Entering it with the pointer raises the
// instance's MouseEnter (onMouseEnter) in the main application; the
// display-analysis application's copy has no mouse-over help and raises
// nothing.
#pragma once

#include <string>

#include "fw/controls.h"

class CopyPasteTextField : public fw::TextField {
 protected:
  bool Event_KeyDown(const std::string& key) override;
  void Event_Opening() override;
  void Event_MouseEnter() override;
};
