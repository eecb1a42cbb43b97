#include "analysis_windows/About.h"

#include "analysis/globals.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"
#include "prefs/Utils.h"

About::About()
    : AppTitle(Add<fw::Label>("AppTitle", 20, 30, 320, 24)),
      Version(Add<fw::Label>("Version", 20, 60, 320, 20)),
      ClickArea(Add<fw::Canvas>("ClickArea", 0, 0, 360, 120)) {
  SetBounds({0, 0, 360, 120});
  SetTitle(globals::GetApplicationNameForTitle() + " " + pxr::PXR_StringsCHANGED::kPXR_Title());
  AppTitle.SetText(globals::GetApplicationNameForTitle() + " " + pxr::PXR_StringsCHANGED::kPXR_Title());
  Version.SetText(Utils::GetApplicationLongVersion());
  ClickArea.SetTransparent(true);
  // Hiding ends the modal showing; its opener closes it.
  ClickArea.onMouseDown = [this](int, int) {
    Hide();
    return true;
  };
}
