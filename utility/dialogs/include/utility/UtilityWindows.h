// The least form of the preferences dialog, until its own work: a plain
// window with its closing buttons, enough for the application object's
// opener to show and end it. The profile manager is in
// utility/ProfileManagement.h.
#pragma once

#include <memory>

#include "fw/controls.h"
#include "fw/thread.h"
#include "fw/window.h"
#include "utility/ProfileManagement.h"

namespace utility {

// Modal, OK and Cancel; either hides it. OK stores nothing yet.
class PreferencesDialog : public fw::Window {
 public:
  PreferencesDialog();
  fw::PushButton& OKButton;
  fw::PushButton& CancelButton;
  bool fCancelled = false;
};

}  // namespace utility
