/*
 * Answers colour-space and profile-folder questions by passing them to WindowColorSpace and
 * CMSSupportMac, adding only the checks on domain codes and nil windows.
 */
#include "app/AppColorSpaces.h"

#include "fw/window.h"
#include "icc/CMSSupportMac.h"
#include "windowcolorspace/WindowColorSpace.h"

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
  // Checked before the cast below, which keeps only 16 bits: 32773, for example, would wrap to
  // -32763 and pass for the user's domain.
  if (domain != kUserDomain && domain != kLocalDomain && domain != kSystemDomain) return {};
  return DoGetCSProfileFolderFromParent(CMSSupportMac::LibraryFolder(static_cast<int16_t>(domain)));
}

fw::FolderItem AppColorSpaces::DoGetCSProfileFolderFromParent(const fw::FolderItem& parent) const {
  return CMSSupportMac::GetCSProfileFolderFromParent_Mac(parent);
}

colorsync::ColorSpace AppColorSpaces::DoGetDisplayProfile(const fw::Window* window) const {
  colorsync::ColorSpace profile;
  if (!window) return profile;
  // The returned name or error text is dropped. When no display is found the profile is left
  // alone, so the caller gets the nil one made above.
  GetWindowProfile(0, window->Left(), window->Top(), window->Width(), window->Height(), profile);
  return profile;
}

std::string AppColorSpaces::GetWindowProfile(int64_t /*handle*/, int64_t left, int64_t top, int64_t width,
                                             int64_t height, colorsync::ColorSpace& profile) const {
  return WindowColorSpace::ProfileUnderRect(left, top, width, height, profile);
}
