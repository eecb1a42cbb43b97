#include "periphery/SplashScreen.h"

#include <cmath>

#include "dialogs/ShellPictures.h"
#include "fw/screens.h"
#include "prefs/Utils.h"

namespace {

// The size of the splash picture, in points.
constexpr int kWidth = 660;
constexpr int kHeight = 249;
constexpr fw::Color kTextColor = fw::ColorFromHex(0xFFFFFF);

fw::Label& AddLabel(fw::Window& w, const char* name, int top, int height, double size) {
  auto& label = w.Add<fw::Label>(name, 20, top, kWidth - 40, height);
  label.SetTransparent(true);
  label.SetSelectable(false);
  label.SetFontSize(size);
  label.SetAlignment(fw::TextAlignment::Right);
  label.SetTextColor(kTextColor);
  return label;
}

}  // namespace

SplashScreen::SplashScreen()
    : settingsApplied_(ApplySettings()),
      AppName(AddLabel(*this, "AppName", kHeight - 66, 26, 20)),
      Version(AddLabel(*this, "Version", kHeight - 36, 18, 12)) {
  AppName.SetText(Utils::GetApplicationName(false));
  Version.SetText(Utils::GetApplicationLongVersion());
}

bool SplashScreen::ApplySettings() {
  SetKind(fw::WindowKind::Borderless);
  SetResizable(false);
  const fw::Rect screen = fw::ScreenAt(0).bounds;
  SetBounds(fw::Rect{screen.left + static_cast<int>(std::trunc((screen.width - kWidth) * 0.5)),
                     screen.top + static_cast<int>(std::trunc((screen.height - kHeight) * 0.5)), kWidth, kHeight});
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0x1E1E1E)));
  SetBackdrop(SplashPicture());
  return true;
}
