/*
 * Asks the user for a new display name in a modal window and reports which button ended it.
 * DoModal fills the label and field, then blocks in ShowModal while the button handlers set
 * answer_ and hide the window. Control then returns to DoModal, which copies the field text into
 * the caller's string and returns answer_.
 */
#include "settingsdialogs/RenameDisplay.h"

#include "dialogs/HackWindow.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "texts/texts.h"

namespace {

constexpr int64_t kConfirmed = 1;
constexpr int64_t kCancelled = 2;
constexpr int kWidth = 420;

}  // namespace

RenameDisplay::RenameDisplay()
    : settingsApplied_(ApplySettings()),
      OldNameLabel(Add<fw::Label>("OldNameLabel", 20, 20, kWidth - 40, 20)),
      NameField(Add<fw::TextField>("NameField", 20, 50, kWidth - 40, 24)),
      OKButton(Add<fw::PushButton>("OKButton", kWidth - 110, 94, 90, 24)),
      CancelButton(Add<fw::PushButton>("CancelButton", kWidth - 210, 94, 90, 24)) {
  OldNameLabel.SetTransparent(true);
  OKButton.SetCaption("OK");
  OKButton.SetDefault(true);
  CancelButton.SetCaption("Cancel");
  CancelButton.SetCancel(true);
  OKButton.onAction = [this] {
    answer_ = kConfirmed;
    Hide();
  };
  CancelButton.onAction = [this] {
    answer_ = kCancelled;
    Hide();
  };
  SetTitle(kTitle());
  const uint32_t displayID = Globals::gGamma.IsNil() ? 0 : Globals::gGamma.GetMonitorHandle();
  Utils::PositionWindowOnThisDevice(this, displayID, 1);
}

bool RenameDisplay::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, 138});
  return true;
}

std::string RenameDisplay::kTitle(std::string_view language) {
  return texts::Lookup("RenameDisplay.kTitle", "Rename Display", language);
}
std::string RenameDisplay::kPrompt(std::string_view language) {
  return texts::Lookup("RenameDisplay.kPrompt", "Rename the display \"%1\":", language);
}

int64_t RenameDisplay::DoModal(std::string& name) {
  std::string prompt = kPrompt();
  // Only the first "%1" is replaced, so the name "Left" gives: Rename the display "Left": and a
  // translation without the marker is shown unchanged.
  if (const size_t at = prompt.find("%1"); at != std::string::npos) prompt.replace(at, 2, name);
  OldNameLabel.SetText(prompt);
  NameField.SetText(name);
  // Preset so that an ending without either button counts as a cancel, and so that no answer is
  // left from an earlier call.
  answer_ = kCancelled;
  ShowModal();
  // The caller's string is overwritten after a cancel too, so the returned answer must be checked
  // before the name is used.
  name = NameField.Text();
  return answer_;
}

void RenameDisplay::Event_Opening() { ApplyClassicLook(*this); }

void RenameDisplay::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }
