/*
 * Turns a display id, a rectangle or a window into a colour space made from the display's current
 * profile. The lookups share CurrentProfileSpace, whose nil result is the signal to fall back:
 * OfDisplay goes straight to sRGB, while ForRect tries the main display first. ProfileUnderRect
 * chooses its display by the rectangle's centre instead and reports failures as text. No state is
 * kept between calls.
 */
#include "windowcolorspace/WindowColorSpace.h"

#include <exception>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/screens.h"
#include "fw/window.h"
#include "quadrel/quadrel.h"

namespace WindowColorSpace {
namespace {

// The display's current profile as a colour space; nil when it has none or
// the profile cannot be used.
colorsync::ColorSpace CurrentProfileSpace(uint32_t displayID) {
  colorsync::ColorSpace space;
  if (displayID == 0) return space;
  std::string path;
  quadrel::GetProfilePath(displayID, path);
  // The status is not looked at: callers judge by whether the space is nil.
  if (!path.empty()) colorsync::ColorSpace::FromDisplayProfileFile(path, &space);
  return space;
}

// Rectangles that only touch do not overlap: one starting at 800 is not on a screen that ends at
// 800.
bool Overlaps(const fw::Rect& r, double left, double top, double width, double height) {
  return left < r.Right() && left + width > r.left && top < r.Bottom() && top + height > r.top;
}

}  // namespace

colorsync::ColorSpace OfDisplay(uint32_t displayID) {
  colorsync::ColorSpace space = CurrentProfileSpace(displayID);
  return space ? space : colorsync::ColorSpace::SRGB();
}

colorsync::ColorSpace OfMainDisplay() {
  const std::vector<fw::Screen> screens = fw::Screens();
  // The id 0 stands for no display and leads to sRGB.
  return OfDisplay(screens.empty() ? 0 : screens.front().displayID);
}

colorsync::ColorSpace ForRect(int left, int top, int width, int height) {
  colorsync::ColorSpace space = CurrentProfileSpace(quadrel::DisplayIDForWindow(left, top, width, height));
  return space ? space : OfMainDisplay();
}

colorsync::ColorSpace ForWindow(const fw::Window* window) {
  if (!window) throw fw::NilObjectException("WindowColorSpace.ForWindow: no window");
  return ForRect(window->Left(), window->Top(), window->Width(), window->Height());
}

std::string ProfileUnderRect(int64_t left, int64_t top, int64_t width, int64_t height,
                             colorsync::ColorSpace& profile) {
  try {
    const std::vector<fw::Screen> screens = fw::Screens();
    // Converted before adding, so large 64-bit values cannot overflow.
    const double x = static_cast<double>(left) + static_cast<double>(width) / 2.0;
    const double y = static_cast<double>(top) + static_cast<double>(height) / 2.0;
    int index = fw::ScreenIndexAt(x, y);
    // Runs only when no screen holds the centre, and stops at the first overlap because index is
    // then no longer negative.
    for (size_t i = 0; index < 0 && i < screens.size(); ++i) {
      if (Overlaps(screens[i].bounds, static_cast<double>(left), static_cast<double>(top),
                   static_cast<double>(width), static_cast<double>(height)))
        index = static_cast<int>(i);
    }
    if (index < 0 || static_cast<size_t>(index) >= screens.size())
      throw fw::OutOfBoundsException("no display under the rectangle");
    const colorsync::ColorSpace screenSpace = OfDisplay(screens[static_cast<size_t>(index)].displayID);
    colorsync::ColorSpace opened;
    colorsync::ColorSpace::FromICCData(screenSpace.ICCData(), &opened);
    // Assigned before the check, so the caller's old space is replaced by nil when opening fails.
    profile = opened;
    if (opened.IsNil()) return "(profile cannot be opened)";
    return opened.Name();
  } catch (const std::exception&) {
    return "(Cannot identify the monitor)";
  }
}

}  // namespace WindowColorSpace
