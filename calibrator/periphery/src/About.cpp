#include "periphery/About.h"

#include "dialogs/ShellPictures.h"
#include "report/ShareInfoStorage.h"
#include "fw/services.h"
#include "globals/ClassicLook.h"
#include "globals/Placement.h"
#include "periphery/SplashScreen.h"
#include "prefs/Utils.h"
#include "texts/DialogStrings.h"

namespace {

constexpr fw::Color kInitialTextColor = fw::ColorFromHex(0x9A9A9A);

fw::Label& AddLabel(fw::Window& w, const char* name, int left, int top, int width, double size) {
  auto& label = w.Add<fw::Label>(name, left, top, width, 20);
  label.SetFontSize(size);
  label.SetVisible(false);
  return label;
}

fw::Label& AddNotice(fw::Window& w, const char* name, int top, double size, const std::string& text) {
  fw::Label& label = AddLabel(w, name, 15, top, 620, size);
  label.SetTransparent(true);
  label.SetTextColor(kInitialTextColor);
  label.SetText(text);
  return label;
}

}  // namespace

About::About()
    : settingsApplied_(ApplySettings()),
      m_Copyright(AddNotice(*this, "m_Copyright", 147, 12, DialogStrings::IDS_Splash_Copyright())),
      m_LSTAR(AddNotice(*this, "m_LSTAR", 165, 10, DialogStrings::IDS_Splash_LSTAR())),
      MBS_Version(AddLabel(*this, "MBS_Version", 20, 122, 626, 12)) {
  MBS_Version.SetEnabled(false);
  MBS_Version.SetTransparent(false);
  MBS_Version.SetTextColor(fw::ColorFromHex(0x000000));
  MBS_Version.SetAlignment(fw::TextAlignment::Right);
}

bool About::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(true, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, SplashScreen::kWidth, SplashScreen::kHeight});
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0x181818)));
  return true;
}

void About::Event_Opening() {
  // The background goes off so the backdrop shows; the labels take the
  // classic text colour.
  ApplyClassicLook(*this);
  Utils::PositionWindowOnCurrentDevice(this);
  SetTitle(SplashTitle(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
  SetBackdrop(SplashPicture());
  m_Copyright.SetVisible(true);
  m_LSTAR.SetVisible(true);
  // The Control key as the window opens asks for the versions line.
  if (fw::InputState().CurrentModifiers().meta) {
    MBS_Version.SetText(ShareInfo::LibraryVersions());
    MBS_Version.SetVisible(true);
  }
}

bool About::Event_MouseDown(int, int) {
  // Closing ends the modal showing; the window is freed once the press has
  // been delivered.
  Close();
  return false;
}
