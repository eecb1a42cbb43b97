/*
 * Answers questions about displays and their profiles by handing them to displays and colorsync,
 * and keeps no state of its own. What it works out itself is which display a window belongs to and
 * how a position and size become rounded edges. Display id 0 means no display.
 */
#include "quadrel/quadrel.h"

#include <algorithm>
#include <cmath>

#include "colorsync/device_profiles.h"
#include "colorsync/folders.h"
#include "displays/displays.h"

namespace quadrel {

namespace {

// Each side is the nearer far edge minus the farther near edge, and is negative where the two lie
// apart. Both are tested before multiplying, since two negative sides would give a positive area.
double OverlapArea(const displays::Rect& r, double left, double top, double width, double height) {
  const double w = std::min(r.x + r.width, left + width) - std::max(r.x, left);
  const double h = std::min(r.y + r.height, top + height) - std::max(r.y, top);
  return (w > 0 && h > 0) ? w * h : 0.0;
}

bool Contains(const displays::Rect& r, double x, double y) {
  // Far edges are exclusive: with displays meeting at x = 1920, that point belongs to the right
  // one only.
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

DisplayID DisplayIDForWindow(int left, int top, int width, int height) {
  const std::vector<displays::DisplayInfo> list = displays::ActiveDisplays();
  DisplayID best = 0;
  double bestArea = 0.0;
  for (const displays::DisplayInfo& d : list) {  // main display first, so it wins ties
    const double area = OverlapArea(d.bounds, left, top, width, height);
    if (area > bestArea) {
      bestArea = area;
      best = d.id;
    }
  }
  // Still 0 when no area was above 0, which includes an empty rectangle lying inside a display.
  if (best != 0) return best;
  for (const displays::DisplayInfo& d : list)
    if (Contains(d.bounds, left, top)) return d.id;
  return displays::MainDisplayID();
}

std::string GetProfilePath(DisplayID id) { return colorsync::CurrentProfilePath(id); }

void GetProfilePath(DisplayID id, std::string& path) { path = GetProfilePath(id); }

bool SetProfile(DisplayID id, const std::string& path) {
  return colorsync::AssignProfile(id, path) == colorsync::Status::kOk;
}

bool GetRect(DisplayID id, int& left, int& top, int& right, int& bottom) {
  displays::DisplayInfo info;
  if (id == 0 || !displays::GetDisplayInfo(id, &info)) {
    left = top = right = bottom = 0;
    return false;
  }
  const displays::Rect& r = info.bounds;
  left = static_cast<int>(std::lround(r.x));
  top = static_cast<int>(std::lround(r.y));
  // The sum is rounded, not the width: x 0.4 and width 10.4 give 10.8, so 11, where rounding each
  // first would give 10.
  right = static_cast<int>(std::lround(r.x + r.width));
  bottom = static_cast<int>(std::lround(r.y + r.height));
  return true;
}

std::vector<std::string> GetInstalledProfilePathsArray() { return colorsync::InstalledDisplayProfilePaths(); }

std::vector<std::string> GetAssociatedProfilePathsArray(DisplayID id) {
  return colorsync::AssociatedProfilePaths(id);
}

}  // namespace quadrel
