// The main application's modal question box: a message, OK, an optional
// Cancel, and an optional "Don't show again" box bound to a Boolean
// preference of the main preference file (Globals::gNewPrefs). This is the
// question as the framework's message box asks it; the box's own window
// comes with the shell.
#pragma once

#include <cstdint>
#include <string>

class OKCancelDialog {
 public:
  // The request arguments, in this order: the message; whether Cancel is
  // shown; the Cancel caption ("cancel" in any letter case: the localised
  // Cancel); the OK caption ("ok" likewise); whether the "Don't show again"
  // box is offered (and the key read first: True answers 1 without asking);
  // the preference key; the default button (2: Cancel, any other value: OK);
  // the display id; the placement code. 1 for OK, 2 for Cancel.
  static int64_t DoModal(const std::string& message, bool showCancel, const std::string& cancelCaption,
                         const std::string& okCaption, bool showCheckBox, const std::string& preferenceKey,
                         int64_t defaultButton, uint32_t displayID, int64_t placement);
};
