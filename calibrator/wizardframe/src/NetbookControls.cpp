#include "wizardframe/NetbookControls.h"

#include "fw/screens.h"
#include "texts/DialogStrings.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 44;
constexpr int kMargin = 12;

}  // namespace

NetbookControls::NetbookControls()
    : settingsApplied_(ApplySettings()),
      PB_Back(Add<fw::PushButton>("PB_Back", 12, 11, 80, 22)),
      PB_Next(Add<fw::PushButton>("PB_Next", 108, 11, 80, 22)) {
  PB_Back.SetCaption(DialogStrings::IDS_Back());
  PB_Next.SetCaption(DialogStrings::IDS_Next());
  PB_Next.SetDefault(true);
  PB_Back.onAction = [this] {
    if (onBackPressed) onBackPressed();
  };
  PB_Next.onAction = [this] {
    if (onNextPressed) onNextPressed();
  };
}

bool NetbookControls::ApplySettings() {
  SetKind(fw::WindowKind::Floating);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  // Bottom right of the main screen's free area, where a small display's
  // wizard buttons would be.
  const fw::Rect free = fw::ScreenAt(0).available;
  SetBounds(fw::Rect{free.left + free.width - kWidth - kMargin, free.top + free.height - kHeight - kMargin, kWidth,
                     kHeight});
  SetVisible(false);
  return true;
}
