// Operations that every application object of the suite carries with the
// same behaviour (the main application's App and the display-analysis
// application's App call these).
#pragma once

#include <optional>

#include "fw/files.h"
#include "fw/geometry.h"

namespace fw {
class Window;
}

namespace Globals {

// The lock the menu-bar utility holds around each colorimeter operation.
inline constexpr const char* kUtilityBusyLock = "Tavrel3Busy";

// The part of a screen a window is centred in: its whole rectangle, or the
// area the desktop's panels leave free.
enum class ScreenArea { kWhole, kFree };

// That area of the screen at screenIndex; for an index of no screen (its
// display unplugged) the main screen's work area, where a window manager
// puts a new window; with no display attached, a real display server's
// work area (fw::MainScreenWorkArea), else nullopt. The main screen's
// free area is the desktop's work area (fw::MainScreenWorkArea).
std::optional<fw::Rect> AreaOfScreenOrMain(int screenIndex, ScreenArea area);

// Gives the window width × height (its content) and centres it horizontally
// on the area of the screen at screenIndex (AreaOfScreenOrMain),
// verticalShare of the spare height down. Where there is no area to centre
// on (no display attached, offscreen) the window keeps the place the
// framework gave it and only takes the size.
void CentreOnScreen(fw::Window& window, int width, int height, ScreenArea area, double verticalShare = 0.5,
                    int screenIndex = 0);
// Centres the window horizontally on the main screen (its whole rectangle),
// vertically in the middle or a quarter of the free height down.
void DoCenterOnMainScreen(fw::Window& window, bool verticallyCentred);
// Brings the application to the front. The window manager has the last word
// on the focus; raising the frontmost visible window is what the application
// can do (nothing when none is shown).
void DoActivate();
// True while another process holds kUtilityBusyLock; the look takes
// nothing, so the utility's own take of it is never refused because of it.
bool UtilityRunning();

// "Support/Resources" of the installed data (App.resourcesFolder): the chart
// backgrounds and other pictures found by file name; nullopt when the
// installed data's folder is unknown. Kept once found, while it exists.
std::optional<fw::FolderItem> ResourcesFolder();

}  // namespace Globals
