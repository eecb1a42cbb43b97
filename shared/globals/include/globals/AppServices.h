// Operations that every application object of the suite carries with the
// same behaviour (the main application's App and the display-analysis
// application's App call these).
#pragma once

#include <optional>

#include "fw/files.h"

namespace fw {
class Window;
}

namespace Globals {

// The lock the menu-bar utility holds around each colorimeter operation.
inline constexpr const char* kUtilityBusyLock = "Tavrel3Busy";

// Centres the window horizontally on the main screen (its whole rectangle),
// vertically in the middle or a quarter of the free height down.
void DoCenterOnMainScreen(fw::Window& window, bool verticallyCentred);
// True while another process holds kUtilityBusyLock; the test takes and
// releases it at once, never keeping it.
bool UtilityRunning();

// "Support/Resources" of the installed data (App.resourcesFolder): the chart
// backgrounds and other pictures found by file name; nullopt when the
// installed data's folder is unknown. Kept once found, while it exists.
std::optional<fw::FolderItem> ResourcesFolder();

}  // namespace Globals
