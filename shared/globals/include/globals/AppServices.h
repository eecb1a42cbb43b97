// Operations that every application object of the suite carries with the
// same behaviour (the main application's App and the display-analysis
// application's App call these).
#pragma once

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

}  // namespace Globals
