/*
 * Builds a message alert completely in its constructor and reports the answer through flags. The
 * three public constructors reduce their arguments to a display id and a box choice and delegate
 * to the private one, which lays out, creates, places, fills and finally shows the window. The
 * button handlers record the answer in fCancelled and fDontShowChecked and only hide the window,
 * so its creator can still read them.
 */
#include "dialogs/AlertDialog.h"

#include "dialogs/DefaultPlace.h"
#include "dialogs/HackWindow.h"
#include "fw/form.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "texts/texts.h"

namespace {

// A nil object is not asked for its monitor; 0 stands for the main screen.
uint32_t DisplayOf(const plugins::Lumtra& display) { return display.IsNil() ? 0 : display.GetMonitorHandle(); }

fw::Label& AddLabel(fw::Window& w, const char* name, int left, int top, int width, int height, bool multiline) {
  auto& label = w.Add<fw::Label>(name, left, top, width, height);
  label.SetMultiline(multiline);
  label.SetSelectable(false);
  label.SetAlignment(fw::TextAlignment::Left);
  label.SetTransparent(true);
  label.SetFontSize(13);
  return label;
}

BetterLookingButton& AddButton(fw::Window& w, const char* name, int left, const std::string& caption) {
  auto& button = w.Add<BetterLookingButton>(name, left, 232, 99, 20);
  button.SetCaption(caption);
  button.SetFontSize(13);
  return button;
}

}  // namespace

AlertDialog::AlertDialog(const std::string& message, bool showCancel, const fw::Picture& icon, bool keepPlace,
                         int64_t enlarge, int64_t)
    : AlertDialog(message, DisplayOf(Globals::gGamma), false, false, showCancel, icon, keepPlace, enlarge) {}

AlertDialog::AlertDialog(const std::string& message, bool boxPreset, bool showCancel, const fw::Picture& icon,
                         bool keepPlace, int64_t enlarge, int64_t)
    : AlertDialog(message, DisplayOf(Globals::gGamma), true, boxPreset, showCancel, icon, keepPlace, enlarge) {}

AlertDialog::AlertDialog(const std::string& message, const plugins::Lumtra& display, bool boxPreset, bool showCancel,
                         const fw::Picture& icon, bool keepPlace, int64_t enlarge, int64_t)
    : AlertDialog(message, DisplayOf(display), true, boxPreset, showCancel, icon, keepPlace, enlarge) {}

AlertDialog::AlertDialog(const std::string& message, uint32_t displayID, bool withBox, bool boxPreset,
                         bool showCancel, const fw::Picture& icon, bool keepPlace, int64_t enlarge) {
  Layout();
  // Must precede every use of the accessors, which dereference pointers that are null until then.
  CreateControls();

  // Placement, before the filling.
  dialogs_internal::CentreOnMainScreen(*this);
  if (!keepPlace) {
    SetMenuBarVisible(false);
    Utils::PositionWindowOnThisDevice(this, displayID, 1);
  }

  fCancelled = false;
  fDontShowChecked = false;
  AlertText().SetText(message);
  if (withBox) {
    DontShowBox().SetValue(boxPreset);
    DontShowBox().SetVisible(true);
    DontShowText().SetVisible(true);
    // Mirrors the preset, so the flag agrees with the box before a button is pressed.
    fDontShowChecked = boxPreset;
  }
  CancelButton().SetVisible(showCancel);
  OKButton().SetDefault(true);
  AlertCanvas().SetBackdrop(icon);
  fEnlargeAmount = enlarge;
  // Runs after the placement, so the extra height is not counted in the centring; zero or negative
  // amounts keep the designed size.
  if (fEnlargeAmount > 0) DoEnlarge();
  SetVisible(true);
}

void AlertDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, 580, 270});
  SetMenuBarVisible(true);
}

void AlertDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

// OK ends at 453 + 99 = 552, the right edge of the text (124 + 428); the box's label ends at 312,
// short of Cancel at 330.
void AlertDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  alertCanvas_ = &Add<fw::Canvas>("AlertCanvas", 30, 26, 72, 72);
  alertText_ = &AddLabel(*this, "AlertText", 124, 26, 428, 190, true);
  okButton_ = &AddButton(*this, "OKButton", 453, kOK());
  cancelButton_ = &AddButton(*this, "CancelButton", 330, kCancel());
  dontShowBox_ = &Add<fw::CheckBox>("DontShowBox", 14, 232, 20, 20);
  dontShowText_ = &AddLabel(*this, "DontShowText", 38, 232, 274, 20, false);
  AlertCanvas().SetTransparent(true);
  AlertCanvas().SetAllowFocus(false);
  DontShowBox().SetFontSize(12);
  DontShowBox().SetVisible(false);
  DontShowText().SetText(kDontShowThisAgain());
  DontShowText().SetVisible(false);
  OKButton().onAction = [this] { OKButton_Action(); };
  CancelButton().onAction = [this] { CancelButton_Action(); };
  DontShowText().onMouseDown = [this](int x, int y) { return DontShowText_MouseDown(x, y); };
}

// Each call adds fEnlargeAmount again. With 60, the height goes from 270 to 330, the bottom row
// from 232 to 292 and the text height from 190 to 250, which keeps the 16 points between text and
// buttons.
void AlertDialog::DoEnlarge() {
  const int n = static_cast<int>(fEnlargeAmount);
  SetHeight(Height() + n);
  for (fw::Control* c : {static_cast<fw::Control*>(&CancelButton()), static_cast<fw::Control*>(&OKButton()),
                         static_cast<fw::Control*>(&DontShowText()), static_cast<fw::Control*>(&DontShowBox())}) {
    c->SetTop(c->Top() + n);
  }
  AlertText().SetHeight(AlertText().Height() + n);
}

std::string AlertDialog::kOK(std::string_view language) { return texts::Lookup("AlertDialog.kOK", "OK", language); }

std::string AlertDialog::kCancel(std::string_view language) {
  return texts::Lookup("AlertDialog.kCancel", "Cancel", language);
}

std::string AlertDialog::kDontShowThisAgain(std::string_view language) {
  return texts::Lookup("AlertDialog.kDontShowThisAgain", "Don't show this again", language);
}

void AlertDialog::Event_Opening() {
  ApplyClassicLook(*this);
  fCancelled = false;
}

void AlertDialog::Event_Activate() { Refresh(); }

void AlertDialog::OKButton_Action() {
  fCancelled = false;
  fDontShowChecked = DontShowBox().Value();
  Hide();
}

// Presses Cancel rather than setting the flags here, so a close records the same answer as a
// click. When the application quits, or Cancel is hidden or disabled, nothing is pressed and
// fCancelled keeps its value.
bool AlertDialog::Event_CancelClosing(bool appQuitting) {
  if (!appQuitting && Visible() && CancelButton().Visible() && CancelButton().Enabled()) CancelButton().Press();
  return false;
}

// The tick is recorded on Cancel too, so the creator can read it after either button.
void AlertDialog::CancelButton_Action() {
  fCancelled = true;
  fDontShowChecked = DontShowBox().Value();
  Hide();
}

// Lets a click on the label flip the box as well; fDontShowChecked follows only when a button is
// pressed.
bool AlertDialog::DontShowText_MouseDown(int, int) {
  DontShowBox().SetValue(!DontShowBox().Value());
  return false;
}
