/*
 * Works out where a window goes on a screen, by arithmetic on rectangles alone. PlacementFor turns
 * a routine and its mode number into a Placement, and Place turns that into a new rectangle with
 * two flags, moved and fullScreen. Neither touches a window or keeps state; applying the result is
 * left to the caller.
 */
#include "globals/PlacementRules.h"

#include <algorithm>
#include <cmath>

namespace placement {
namespace {

// Rounds towards zero, so on a screen with negative coordinates -10.5 becomes -10, not -11.
int64_t Trunc(double value) { return static_cast<int64_t>(std::trunc(value)); }

}  // namespace

Placement PlacementFor(Routine routine, int64_t mode) {
  switch (routine) {
    case Routine::kThisDevice:
    case Routine::kDesktopThisDevice: {
      const bool desktop = routine == Routine::kDesktopThisDevice;
      // Mode 8 counts as 1. The two routines differ only for unlisted modes, where the desktop one
      // leaves the window alone.
      switch (mode == 8 ? 1 : mode) {
        case 0: return Placement::kNone;
        case 1: return Placement::kCentred;
        case 2: return Placement::kEighthTopLeft;
        case 3: return Placement::kEighthBottomRight;
        case 4: return Placement::kCover;
        case 5: return Placement::kPullInside;
        case 6: return Placement::kEighthTopLeft;
        default: return desktop ? Placement::kNone : Placement::kTopLeftCorner;
      }
    }
    // The same number can mean something else here: mode 3 is flush with the corner, not an eighth
    // away from it.
    case Routine::kCurrentDevice:
      switch (mode) {
        case 1: return Placement::kCentred;
        case 3: return Placement::kFlushBottomRight;
        case 5: return Placement::kPullInside;
        case 6: return Placement::kEighthTopLeftMin45;
        case 7: return Placement::kFlushBottomLeft;
        default: return Placement::kNone;
      }
  }
  return Placement::kNone;
}

Result Place(Placement placement, const Rect& screen, const Rect& window, const Rect& main) {
  const double top = static_cast<double>(screen.top), left = static_cast<double>(screen.left);
  const int64_t sw = screen.width, sh = screen.height;
  const int64_t w = window.width, h = window.height;
  // The free space on each axis. It is negative for a window larger than the screen, and centring
  // then lets it stick out equally on both sides.
  const double fh = static_cast<double>(sh - h), fw = static_cast<double>(sw - w);
  Result r{window, true, false};
  Rect& out = r.window;
  switch (placement) {
    case Placement::kNone:
      r.moved = false;
      break;
    case Placement::kCentred:
      out.top = Trunc(top + fh / 2);
      out.left = Trunc(left + fw / 2);
      break;
    // On a screen 1920 wide at left 0, a window of 720 leaves 1200 free and goes to 150; the
    // bottom right case puts it at 1200 - 150 = 1050.
    case Placement::kEighthTopLeft:
      out.top = Trunc(top + fh / 8);
      out.left = Trunc(left + fw / 8);
      break;
    case Placement::kEighthBottomRight:
      out.top = Trunc((top + static_cast<double>(sh - h)) - fh / 8);
      out.left = Trunc((left + static_cast<double>(sw - w)) - fw / 8);
      break;
    case Placement::kCover:
      out = Rect{screen.left, screen.top, sw, sh};
      r.fullScreen = true;
      break;
    case Placement::kTopLeftCorner:
      out.top = screen.top;
      out.left = screen.left;
      break;
    case Placement::kFlushBottomRight:
      out.top = screen.top + sh - h;
      out.left = screen.left + sw - w;
      break;
    case Placement::kFlushBottomLeft:
      out.top = screen.top + sh - h;
      out.left = screen.left;
      break;
    // The minimum of 45 is measured from the main screen, whichever screen is the target. With the
    // main screen at 0, a computed left of 20 becomes 45.
    case Placement::kEighthTopLeftMin45:
      out.top = std::max(main.top + 45, Trunc(top + fh / 8));
      out.left = std::max(main.left + 45, Trunc(left + fw / 8));
      break;
    case Placement::kPullInside:
      // The bottom and right tests use the position read before the first
      // two steps, and a later step overrides an earlier one.
      if (window.top < screen.top) out.top = screen.top + 25;
      if (window.left < screen.left) out.left = screen.left;
      if (window.top + window.height > screen.bottom()) out.top = screen.bottom() - h;
      if (window.left + window.width > screen.right()) out.left = screen.right() - w;
      break;
  }
  return r;
}

}  // namespace placement
