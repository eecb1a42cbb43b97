// Window placement on the display being worked on: moving a window onto the
// display with a given system display id by placement mode (0 is the main
// screen), onto the display of the current calibration object, centring it
// over the classic wizard window, and testing whether a window's top-left
// corner lies on a display. The mode tables and positions are those of
// globals/PlacementRules.h; screens are the framework's, matched by display
// id.
//
// The four placement routines catch every error raised while they run and
// drop it: the window keeps whatever it had reached.
#pragma once

#include <cstdint>

namespace fw {
class Window;
}

namespace Utils {

// True while a placement routine runs, so that a window-moved handler can
// tell a move that placement causes from a move by the user.
inline bool gPositioning = false;

void PositionWindowOnThisDevice(fw::Window* window, uint32_t displayID, int64_t mode);
// The newer interface's windows: as above, but modes 7 and above (other than
// 8) leave the window where it is.
void PositionDesktopWindowOnThisDevice(fw::Window* window, uint32_t displayID, int64_t mode);
// On the display of Globals::gGamma, with this routine's own modes.
void PositionWindowOnCurrentDevice(fw::Window* window, int64_t mode);
// Centred over the classic wizard window while it is open.
void PositionWindowOnCurrentDevice(fw::Window* window);
// Whether the window's top-left corner lies on the display's rectangle, both
// edges of each range counting as inside. Errors pass to the caller.
bool WindowIsOnThisDevice(const fw::Window& window, uint32_t displayID);

}  // namespace Utils
