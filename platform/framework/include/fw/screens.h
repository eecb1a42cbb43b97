// The screens of the desktop as the windowing layer sees them: one per active
// display of platform/displays, in its order (index 0 the main display),
// with full and available bounds in desktop points and the scale factor. The
// list follows the displays' change observer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fw/geometry.h"

namespace fw {

struct Screen {
  uint32_t displayID = 0;
  std::string name;     // the connector, e.g. "HDMI-1", "SIM-2"
  Rect bounds;          // the whole screen
  Rect available;       // without panels and docks (the whole screen when the desktop says nothing)
  double scaleFactor = 1.0;  // device pixels per point
  int depth = 24;
  friend bool operator==(const Screen&, const Screen&) = default;
};

std::vector<Screen> Screens();
int ScreenCount();
// OutOfBoundsException for an index outside 0 ... ScreenCount() - 1.
Screen ScreenAt(int index);
// The index of the display's screen; -1 when no active display has that id.
int ScreenIndexForDisplay(uint32_t displayID);
// The display's screen; for id 0 or an id that is gone, the main screen.
// NilObjectException when there is no screen at all.
Screen ScreenForDisplayOrMain(uint32_t displayID);
// The index of the screen that holds the desktop point, -1 when none does.
int ScreenIndexAt(double x, double y);
// The main screen's area free of the desktop's panels, in desktop points:
// its available bounds, except where the virtual displays are shown on a
// real display server (a by-hand run on an X server), whose desktop alone
// knows its panels: there the free area of the server screen the main
// display lies on (on X the window manager's _NET_WORKAREA), moved into the
// main display's coordinates and kept inside it. With no display attached,
// the free area of the real server's primary screen; empty without one.
Rect MainScreenWorkArea();

}  // namespace fw
