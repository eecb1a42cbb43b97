/*
 * Builds the about window in two stages. The constructor applies the window settings and creates
 * three hidden text lines; the opening event then sets the final title, place, backdrop and text
 * colour, and decides which lines to show. A click hides the window at once and leaves the closing
 * to a deferred call.
 */
#include "analysis_windows/About.h"

#include "analysis/globals.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"
#include "colorsync/color_space.h"
#include "dialogs/ShellPictures.h"
#include "fw/application.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "globals/ClassicColours.h"
#include "prefs/Utils.h"
#include "report/ShareInfoStorage.h"
#include "texts/DialogStrings.h"
#include "usb/usb.h"

namespace {

// Lines start hidden and are shown by the opening event once their colour is set; transparency
// lets the backdrop show through.
fw::Label& AddLine(fw::Window& w, const char* name, int left, int top, int width) {
  auto& label = w.Add<fw::Label>(name, left, top, width, 18);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetFontSize(11);
  label.SetVisible(false);
  return label;
}

}  // namespace

// Members are initialised in the order the class declares them, so settingsApplied_ has to stay
// declared before the labels for the settings to be applied first.
About::About()
    : settingsApplied_(ApplySettings()),
      MBS_Version(AddLine(*this, "MBS_Version", 20, 122, 626)),
      m_Copyright(AddLine(*this, "m_Copyright", 15, 147, 620)),
      m_LSTAR(AddLine(*this, "m_LSTAR", 15, 165, 620)) {
  MBS_Version.SetEnabled(false);
  MBS_Version.SetAlignment(fw::TextAlignment::Right);
  MBS_Version.SetText("MBS version");
  m_Copyright.SetText(DialogStrings::IDS_Splash_Copyright());
  m_LSTAR.SetText(DialogStrings::IDS_Splash_LSTAR());
}

// Returns a value only so that it can run from the initialiser list.
bool About::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(false);
  SetBounds({0, 0, 660, 249});
  SetTitle(pxr::PXR_StringsCHANGED::kPXR_Title());
  return true;
}

// Searches a lower-case copy but cuts from the original, so the rest keeps its case; this needs
// both strings to have the same length. Each step skips the 7 characters of the match.
std::string About::TitleFor(const std::string& name, const std::string& version) {
  const std::string title = name + " " + version;
  // Every "TavrelX", whatever its case.
  std::string out;
  const std::string lower = fw::Lowercase(title);
  size_t at = 0;
  for (size_t found; (found = lower.find("tavrelx", at)) != std::string::npos; at = found + 7)
    out += title.substr(at, found - at) + "Tavrel X2 ";
  return out + title.substr(at);
}

std::string About::LibraryVersions() {
  return ShareInfo::LibraryVersions();
}

void About::Event_Opening() {
  SetHasBackgroundColor(false);
  SetTitle(TitleFor(globals::GetApplicationNameForTitle(), Utils::GetApplicationVersion()));
  Globals::DoCenterOnMainScreen(*this, false);
  SetBackdrop(SplashPicture());
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : fw::RGB(0, 0, 0);
  for (fw::Label* label : {&MBS_Version, &m_Copyright, &m_LSTAR}) label->SetTextColor(text);
  m_Copyright.SetVisible(true);
  m_LSTAR.SetVisible(true);
  // The key is read once, as the window opens; pressing it later changes nothing.
  if (fw::InputState().CurrentModifiers().meta) {
    MBS_Version.SetVisible(true);
    MBS_Version.SetText(LibraryVersions());
  }
}

bool About::Event_MouseDown(int, int) {
  // Hidden at once (which ends a modal showing), closed once the click's
  // events are over.
  Hide();
  // The weak pointer does not keep the window alive, and the closed check avoids a second Close if
  // something else has closed it meanwhile.
  fw::CallLater(0, [weak = weak_from_this()] {
    if (auto w = weak.lock())
      if (!w->IsClosed()) w->Close();
  });
  return true;
}
