// The application object's look-ups for the profile manager: the profiles
// folders of the three folder domains, the profile and colour space of the
// display that shows a window, and a profile's copyright text.
#include <string>
#include <vector>

#include "colorsync/icc.h"
#include "fw/screens.h"
#include "fw/window.h"
#include "icc/CMSSupportMac.h"
#include "icc/ICCSupport.h"
#include "utility/UtilityApp.h"
#include "windowcolorspace/WindowColorSpace.h"

namespace utility {

fw::FolderItem UtilityApp::DoGetSystemProfilesFolder(int64_t domain) const {
  int16_t code = static_cast<int16_t>(static_cast<uint16_t>(domain & 0xFFFF));
  if (code == 0) code = CMSSupportMac::kUserDomain;
  if (code != CMSSupportMac::kUserDomain && code != CMSSupportMac::kLocalDomain &&
      code != CMSSupportMac::kSystemDomain)
    return {};
  return DoGetCSProfileFolderFromParent(CMSSupportMac::LibraryFolder(code));
}

fw::FolderItem UtilityApp::DoGetCSProfileFolderFromParent(const fw::FolderItem& parent) const {
  return CMSSupportMac::GetCSProfileFolderFromParent_Mac(parent);
}

colorsync::ColorSpace UtilityApp::DoGetDisplayProfile(const fw::Window* window) const {
  colorsync::ColorSpace profile;
  if (!window) return profile;
  GetWindowProfile(0, window->Left(), window->Top(), window->Width(), window->Height(), profile);
  return profile;
}

std::string UtilityApp::GetWindowProfile(int64_t /*handle*/, int64_t left, int64_t top, int64_t width, int64_t height,
                                         colorsync::ColorSpace& profile) const {
  return WindowColorSpace::ProfileUnderRect(left, top, width, height, profile);
}

colorsync::ColorSpace UtilityApp::DoGetNSColorSpaceForWindow(const fw::Window* window) {
  const fw::Window* top = window ? window->TrueWindow() : nullptr;
  if (top) {
    const fw::Rect r = top->Bounds();
    // The screen's own entry of the one list: its index never names another
    // list's screen.
    for (const fw::Screen& s : fw::Screens())
      if (s.bounds.left <= r.left && s.bounds.top <= r.top && r.Right() <= s.bounds.Right() &&
          r.Bottom() <= s.bounds.Bottom())
        return WindowColorSpace::OfDisplay(s.displayID);
  }
  return WindowColorSpace::OfMainDisplay();
}

std::string UtilityApp::GetCopyrightFromProfile(const colorsync::ColorSpace& profile) const {
  if (!profile) return "";
  colorsync::Profile parsed;
  if (colorsync::Profile::Parse(profile.ICCData(), &parsed) != colorsync::Status::kOk) return "";
  const std::vector<uint8_t>* tag = parsed.Tag(colorsync::MakeSignature("cprt"));
  std::string text;
  if (!tag || !ICCSupport::DescriptiveTagText(*tag, text)) return "";
  return text;
}

}  // namespace utility
