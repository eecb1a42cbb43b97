#include "utility/UtilityWindows.h"

#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

fw::PushButton& AddButton(fw::Window& w, const char* name, int left, int top, const std::string& caption) {
  auto& button = w.Add<fw::PushButton>(name, left, top, 88, 20);
  button.SetCaption(caption);
  return button;
}

bool Settings(fw::Window& w, fw::WindowKind kind, int width, int height, bool visible) {
  w.SetKind(kind);
  w.SetTitleBarButtons(false, false, false, false);
  w.SetResizable(false);
  w.SetBounds(fw::Rect{0, 0, width, height});
  w.SetTitle(UtilityStrings::kEmptyString());
  w.SetVisible(visible);
  return true;
}

}  // namespace

PreferencesDialog::PreferencesDialog()
    : OKButton((Settings(*this, fw::WindowKind::MovableModal, 400, 120, true),
                AddButton(*this, "OKButton", 292, 80, Vask3_10_Strings::IDS_OK()))),
      CancelButton(AddButton(*this, "CancelButton", 192, 80, Vask3_10_Strings::IDS_Cancel())) {
  OKButton.SetDefault(true);
  CancelButton.SetCancel(true);
  OKButton.onAction = [this] {
    fCancelled = false;
    Hide();
  };
  CancelButton.onAction = [this] {
    fCancelled = true;
    Hide();
  };
}

}  // namespace utility
