// The one-line text field of the classic interface that handles the
// clipboard keys itself: the instance's own KeyDown (onKeyDown) comes first
// and keeps the key when it answers true; otherwise, with the Command key
// (Ctrl) held, "X" cuts the selection, "C" copies it and "V" pastes, each
// used up; every other key goes on (so Return still reaches the window's
// default button). On opening it takes the classic text-field background
// and text colours; the opening is not raised to the instance (onOpening).
//
// All three applications place it. Entering it with the pointer in the main
// application first reports the field to the help of the wizard's current
// page (through `helpHook`, which the wizard window installs, and only while
// the wizard window is open), then raises the instance's MouseEnter
// (onMouseEnter); the display-analysis application's and the utility's
// copies have no mouse-over help and raise nothing.
#pragma once

#include <functional>
#include <string>

#include "fw/controls.h"

class CopyPasteTextField : public fw::TextField {
 public:
  // Installed by the main application's wizard window: hands the field to
  // InteractiveHelp::DisplayControlHelp with the current page.
  static inline std::function<void(CopyPasteTextField& field)> helpHook;

  // Kept for the dialogs that ask for it when they open; a selection keeps
  // the field's normal colours all the same.
  void EnableSpecialHighlightColor(bool) {}

 protected:
  bool Event_KeyDown(const std::string& key) override;
  void Event_Opening() override;
  void Event_MouseEnter() override;
};
