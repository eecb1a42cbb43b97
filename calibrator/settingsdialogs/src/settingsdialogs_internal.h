// What the classic value dialogs share inside the module.
#pragma once

#include "fw/controls.h"
#include "fw/window.h"

namespace settingsdialogs_internal {

// Closes the window when it goes out of scope (it may be closed already).
struct CloseAtEnd {
  fw::Window& window;
  ~CloseAtEnd() {
    if (!window.IsClosed()) window.Close();
  }
};

// A close by the user or the window manager of a shown dialog whose Cancel
// is no cancel button (so that Escape does not press it): the framework's
// close would skip Cancel and leave the caller without Cancel's answer, so
// Cancel is pressed here and the close goes no further.
inline bool CloseAsCancel(fw::Window& window, fw::PushButton& cancel, bool appQuitting) {
  if (appQuitting || !window.Visible()) return false;
  cancel.Press();
  return true;
}

}  // namespace settingsdialogs_internal
