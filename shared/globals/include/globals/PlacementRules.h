// Where the placement routines put a window: the positions of each
// placement mode, computed from the screen's rectangle and the window's, as
// plain arithmetic. Every position that involves a division is computed in
// double precision as a whole sum and truncated toward zero; nothing is
// clamped to the screen unless the mode says so.
#pragma once

#include <cstdint>

namespace placement {

// Integer rectangles in desktop coordinates (y grows downward).
struct Rect {
  int64_t left = 0, top = 0, width = 0, height = 0;
  int64_t right() const { return left + width; }
  int64_t bottom() const { return top + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The three routines that place by mode; each has its own mode table.
enum class Routine {
  kThisDevice,         // Utils.PositionWindowOnThisDevice
  kDesktopThisDevice,  // Utils.PositionDesktopWindowOnThisDevice
  kCurrentDevice,      // Utils.PositionWindowOnCurrentDevice (window, mode)
};

enum class Placement {
  kNone,                // not moved
  kCentred,
  kEighthTopLeft,       // an eighth of the free space in from the top-left corner
  kEighthBottomRight,
  kCover,               // the screen's rectangle, then full screen
  kTopLeftCorner,
  kFlushBottomRight,
  kFlushBottomLeft,
  kEighthTopLeftMin45,  // an eighth from the top-left, at least 45 from the main screen's top-left
  kPullInside,
};

// The placement a mode means for a routine.
Placement PlacementFor(Routine routine, int64_t mode);

struct Result {
  Rect window;              // the window's new rectangle
  bool moved = false;       // false: the window is left as it is
  bool fullScreen = false;  // switched to full screen (kCover)
};

// `main` is the main screen's rectangle. The routines' "at least 45" is a
// desktop coordinate of a desktop whose origin is the main screen's top-left
// corner; here the main screen can lie anywhere, so 45 counts from its corner:
// a window meant for a display left of or above the main screen is pulled
// onto the main screen, never onto a third display that happens to hold
// the desktop's zero.
Result Place(Placement placement, const Rect& screen, const Rect& window, const Rect& main = {});

}  // namespace placement
