// The application object's colour spaces and profile folders: the colour
// space of the display that shows a window (the measuring patches paint in
// it), the profiles folders of the three folder domains (the save stage and
// the soft-proof features install, list and store profiles there), and the
// profile of the display under a window rectangle. Nothing is kept between
// calls.
#pragma once

#include <cstdint>
#include <string>

#include "colorsync/color_space.h"
#include "fw/files.h"

namespace fw {
class Window;
}

class AppColorSpaces {
 public:
  // The folder-manager domain codes; 0 stands for the user's.
  static constexpr int64_t kUserDomain = -32763;
  static constexpr int64_t kLocalDomain = -32765;
  static constexpr int64_t kSystemDomain = -32766;

  // The colour space of the window's display: its current profile; the main
  // display's when it has no usable one; sRGB when that has none either.
  // The profile is read afresh at every call. fw::NilObjectException for a
  // nil window. The desktop-window form is the same (the framework has one
  // window class).
  colorsync::ColorSpace DoGetNSColorSpaceForWindow(const fw::Window* window) const;
  colorsync::ColorSpace DoGetNSColorSpaceForDesktopWindow(const fw::Window* window) const;
  // Always nil.
  colorsync::ColorSpace DoGetAppleColorSpaceForDesktopWindow(const fw::Window* window) const;

  // The profiles folder of a domain (0 and kUserDomain: the user's; then
  // kLocalDomain, kSystemDomain); an invalid item for any other code. The
  // folder may not exist and is not created.
  fw::FolderItem DoGetSystemProfilesFolder(int64_t domain) const;
  // The profiles folder inside a library folder; an invalid item for an
  // invalid parent. Nothing is tested or created.
  fw::FolderItem DoGetCSProfileFolderFromParent(const fw::FolderItem& parent) const;

  // The opened profile of the window's display (GetWindowProfile of its
  // rectangle); nil for a nil window.
  colorsync::ColorSpace DoGetDisplayProfile(const fw::Window* window) const;
  // The display under the rectangle's centre, else the first display the
  // rectangle overlaps: its screen's profile opened into `profile`, and that
  // profile's name; "(profile cannot be opened)" when it does not open
  // (`profile` becomes nil), "(Cannot identify the monitor)" when no display
  // is found (`profile` unchanged). The handle is not used.
  std::string GetWindowProfile(int64_t handle, int64_t left, int64_t top, int64_t width, int64_t height,
                               colorsync::ColorSpace& profile) const;
};
