/*
 * Builds an alert from a message and a few flags, and turns whatever ends it into two recorded
 * answers. The public constructors lead into one private constructor, which applies the window
 * settings, adds the controls and sets the first answers. Opening then replaces the picture, title
 * and background given at creation with those of the running application. Both buttons end in
 * DisposeFromButton, which stores the answers before it hides the window, so they are in place
 * when the opener reads them.
 */
#include "utility/AlertDialog.h"

#include "dialogs/AlertDialog.h"
#include "fw/graphics.h"
#include "Look.h"
#include "globals/ClassicLook.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityResources.h"
#include "utility/UtilityStrings.h"

namespace utility {

namespace {

// The background the window has at creation, before the opening paints it
// in the utility's colour.
constexpr fw::Color kDesignBackground{45, 45, 45, 0};
constexpr fw::Color kWhite{255, 255, 255, 0};

// Locked to the right and bottom edges, so both buttons stay in their corner when the window is
// resized. OK at 492 ends at 580 and Cancel at 392 ends at 480, which leaves 12 points between
// them.
fw::PushButton& AddButton(fw::Window& w, const char* name, int left, const std::string& caption) {
  auto& button = w.Add<fw::PushButton>(name, left, 266, 88, 20);
  button.SetCaption(caption);
  button.SetLocks(false, false, true, true);
  return button;
}

// A message longer than the area scrolls (the status explanation with its
// log, for one).
fw::TextArea& AddText(fw::Window& w) {
  auto& text = w.Add<fw::TextArea>("AlertText", 96, 14, 484, 234);
  text.SetTextColor(fw::Color{0, 0, 0, 0});
  text.SetLocks(true, true, true, true);
  return text;
}

}  // namespace

// The number of flags decides what the first one means: a single flag is showCancel, but with two
// the first is boxPreset. Adding a flag to a call changes the sense of the one already there.
AlertDialog::AlertDialog(const std::string& message, bool showCancel)
    : AlertDialog(message, false, false, showCancel) {}

AlertDialog::AlertDialog(const std::string& message, bool boxPreset, bool showCancel)
    : AlertDialog(message, true, boxPreset, showCancel) {}

AlertDialog::AlertDialog(const std::string& message, bool withBox, bool boxPreset, bool showCancel)
    : settingsApplied_(ApplySettings()),
      AlertCanvas(Add<fw::Canvas>("AlertCanvas", 20, 9, 64, 64)),
      OKButton(AddButton(*this, "OKButton", 492, Vask3_10_Strings::IDS_OK())),
      CancelButton(AddButton(*this, "CancelButton", 392, Vask3_10_Strings::IDS_Cancel())),
      DontShowBox(Add<fw::CheckBox>("DontShowBox", 20, 263, 340, 22)),
      AlertText(AddText(*this)) {
  AlertCanvas.SetTransparent(true);
  AlertCanvas.SetAllowFocus(false);
  AlertCanvas.SetLocks(true, true, false, false);
  AlertCanvas.SetBackdrop(Tavrel5UtilityIcon());
  OKButton.SetDefault(true);
  OKButton.onAction = [this] { OKButton_Action(); };
  CancelButton.SetCancel(true);
  CancelButton.onAction = [this] { CancelButton_Action(); };
  // The alert's own text, shared with the main application's alert.
  DontShowBox.SetCaption(::AlertDialog::kDontShowThisAgain());
  DontShowBox.SetLocks(true, false, false, true);
  DontShowBox.SetValue(false);

  fCancelled = false;
  fDontShowChecked = false;
  AlertText.SetText(message);
  DontShowBox.SetVisible(withBox);
  if (withBox) {
    DontShowBox.SetValue(boxPreset);
    fDontShowChecked = boxPreset;
  }
  CancelButton.SetVisible(showCancel);
}

// Returns a value so that it can initialise settingsApplied_, the first member declared. That
// order gives the window its 600 × 300 bounds before a control is added and locked to its edges.
bool AlertDialog::ApplySettings() {
  SetKind(fw::WindowKind::GlobalFloatingTitled);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(true);
  SetMinimumSize(64, 64);
  SetBounds(fw::Rect{0, 0, 600, 300});
  SetTitle(UtilityStrings::kEmptyString());
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(kDesignBackground));
  SetVisible(false);
  return true;
}

void AlertDialog::OKButton_Action() { DisposeFromButton(false); }

void AlertDialog::CancelButton_Action() { DisposeFromButton(true); }

void AlertDialog::DisposeFromButton(bool cancelled) {
  fCancelled = cancelled;
  fDontShowChecked = DontShowBox.Value();
  Hide();
}

void AlertDialog::Event_Opening() {
  ApplyClassicLook(*this);  // own background off, labels in the text colour
  // Black again after the classic look, because the message stands on the white field that
  // Event_Paint fills.
  AlertText.SetTextColor(fw::Color{0, 0, 0, 0});
  AlertCanvas.SetBackdrop(look::ProgramIcon());
  SetTitle(Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
  SetBackgroundColor(fw::ColorGroup(look::BackColor()));
  UtilityApp::DoCenterOnMainScreen(*this, false);
  fCancelled = false;
}

void AlertDialog::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  AlertBase::Event_Paint(g, areas);
  // The message's white field under its text.
  g.SetDrawingColor(kWhite);
  // Read from the control at each painting, so the field follows the text area when resizing
  // stretches it.
  g.FillRectangle(AlertText.Left(), AlertText.Top(), AlertText.Width(), AlertText.Height());
}

}  // namespace utility
