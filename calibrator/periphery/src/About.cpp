#include "periphery/About.h"

#include "dialogs/HackWindow.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 160;

}  // namespace

About::About()
    : settingsApplied_(ApplySettings()),
      AppName(Add<fw::Label>("AppName", 20, 24, kWidth - 40, 26)),
      Version(Add<fw::Label>("Version", 20, 56, kWidth - 40, 20)),
      OKButton(Add<fw::PushButton>("OKButton", kWidth - 110, kHeight - 44, 90, 24)) {
  AppName.SetText(Utils::GetApplicationName(false));
  AppName.SetFontSize(18);
  AppName.SetTransparent(true);
  Version.SetText(Utils::GetApplicationLongVersion());
  Version.SetTransparent(true);
  OKButton.SetCaption("OK");
  OKButton.SetDefault(true);
  OKButton.onAction = [this] { Hide(); };
  SetTitle(Vask3_10_Strings::MenuItem_About() + " " + Utils::GetApplicationName(false));
}

bool About::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  return true;
}

void About::Event_Opening() { ApplyClassicLook(*this); }

void About::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }
