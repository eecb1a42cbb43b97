#include "periphery/SplashScreen.h"

#include "dialogs/ShellPictures.h"
#include "fw/text.h"
#include "globals/AppServices.h"
#include "globals/ClassicLook.h"
#include "prefs/Utils.h"
#include "texts/DialogStrings.h"

namespace {

// The labels' colour until the window opens and gives them the classic one.
constexpr fw::Color kInitialTextColor = fw::ColorFromHex(0x9A9A9A);

fw::Label& AddLabel(fw::Window& w, const char* name, int top, int width, double size, const std::string& text) {
  auto& label = w.Add<fw::Label>(name, 15, top, width, 20);
  label.SetTransparent(true);
  label.SetFontSize(size);
  label.SetTextColor(kInitialTextColor);
  label.SetVisible(false);
  label.SetText(text);
  return label;
}

}  // namespace

std::string SplashTitle(const std::string& name, const std::string& version) {
  std::string title = name + " " + version;
  fw::ReplaceAllIgnoringCase(title, "TavrelX", "Tavrel X2 ");
  return title;
}

SplashScreen::SplashScreen()
    : settingsApplied_(ApplySettings()),
      m_Copyright(AddLabel(*this, "m_Copyright", 147, 633, 12, DialogStrings::IDS_Splash_Copyright())),
      m_LSTAR(AddLabel(*this, "m_LSTAR", 165, 635, 10, DialogStrings::IDS_Splash_LSTAR())) {}

bool SplashScreen::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0x000000)));
  return true;
}

void SplashScreen::Event_Opening() {
  // The background goes off so the backdrop shows; the labels take the
  // classic text colour.
  ApplyClassicLook(*this);
  SetTitle(SplashTitle(Utils::GetApplicationName(false), Utils::GetApplicationVersion()));
  Globals::DoCenterOnMainScreen(*this, false);
  SetBackdrop(SplashPicture());
  m_Copyright.SetVisible(true);
  m_LSTAR.SetVisible(true);
}
