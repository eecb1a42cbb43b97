#include "app/AppColorSpaces.h"

#include <exception>
#include <vector>

#include "fw/exceptions.h"
#include "fw/screens.h"
#include "fw/window.h"
#include "icc/CMSSupportMac.h"
#include "windowcolorspace/WindowColorSpace.h"

namespace {

bool Overlaps(const fw::Rect& r, double left, double top, double width, double height) {
  return left < r.Right() && left + width > r.left && top < r.Bottom() && top + height > r.top;
}

}  // namespace

colorsync::ColorSpace AppColorSpaces::DoGetNSColorSpaceForWindow(const fw::Window* window) const {
  return WindowColorSpace::ForWindow(window);
}

colorsync::ColorSpace AppColorSpaces::DoGetNSColorSpaceForDesktopWindow(const fw::Window* window) const {
  return WindowColorSpace::ForWindow(window);
}

colorsync::ColorSpace AppColorSpaces::DoGetAppleColorSpaceForDesktopWindow(const fw::Window* /*window*/) const {
  return {};
}

fw::FolderItem AppColorSpaces::DoGetSystemProfilesFolder(int64_t domain) const {
  if (domain == 0) domain = kUserDomain;
  if (domain != kUserDomain && domain != kLocalDomain && domain != kSystemDomain) return {};
  return DoGetCSProfileFolderFromParent(CMSSupportMac::LibraryFolder(static_cast<int16_t>(domain)));
}

fw::FolderItem AppColorSpaces::DoGetCSProfileFolderFromParent(const fw::FolderItem& parent) const {
  return CMSSupportMac::GetCSProfileFolderFromParent_Mac(parent);
}

colorsync::ColorSpace AppColorSpaces::DoGetDisplayProfile(const fw::Window* window) const {
  colorsync::ColorSpace profile;
  if (!window) return profile;
  GetWindowProfile(0, window->Left(), window->Top(), window->Width(), window->Height(), profile);
  return profile;
}

std::string AppColorSpaces::GetWindowProfile(int64_t /*handle*/, int64_t left, int64_t top, int64_t width,
                                             int64_t height, colorsync::ColorSpace& profile) const {
  try {
    const std::vector<fw::Screen> screens = fw::Screens();
    const double x = static_cast<double>(left) + static_cast<double>(width) / 2.0;
    const double y = static_cast<double>(top) + static_cast<double>(height) / 2.0;
    int index = fw::ScreenIndexAt(x, y);
    for (size_t i = 0; index < 0 && i < screens.size(); ++i) {
      if (Overlaps(screens[i].bounds, static_cast<double>(left), static_cast<double>(top),
                   static_cast<double>(width), static_cast<double>(height)))
        index = static_cast<int>(i);
    }
    if (index < 0 || static_cast<size_t>(index) >= screens.size())
      throw fw::OutOfBoundsException("no display under the rectangle");
    const colorsync::ColorSpace screenSpace = WindowColorSpace::OfDisplay(screens[static_cast<size_t>(index)].displayID);
    colorsync::ColorSpace opened;
    colorsync::ColorSpace::FromICCData(screenSpace.ICCData(), &opened);
    profile = opened;
    if (opened.IsNil()) return "(profile cannot be opened)";
    return opened.Name();
  } catch (const std::exception&) {
    return "(Cannot identify the monitor)";
  }
}
