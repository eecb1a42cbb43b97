// What the classic value dialogs share inside the module.
#pragma once

#include "fw/window.h"

namespace settingsdialogs_internal {

// Closes the window when it goes out of scope (it may be closed already).
struct CloseAtEnd {
  fw::Window& window;
  ~CloseAtEnd() {
    if (!window.IsClosed()) window.Close();
  }
};

}  // namespace settingsdialogs_internal
