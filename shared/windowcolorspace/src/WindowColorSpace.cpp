#include "windowcolorspace/WindowColorSpace.h"

#include <string>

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
  if (!path.empty()) colorsync::ColorSpace::FromDisplayProfileFile(path, &space);
  return space;
}

}  // namespace

colorsync::ColorSpace OfDisplay(uint32_t displayID) {
  colorsync::ColorSpace space = CurrentProfileSpace(displayID);
  return space ? space : colorsync::ColorSpace::SRGB();
}

colorsync::ColorSpace OfMainDisplay() {
  const std::vector<fw::Screen> screens = fw::Screens();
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

}  // namespace WindowColorSpace
