/*
 * Asks for one number in a modal window: a gamma from 0.5 to 3.0 or a luminance from 2 to 4096.
 * The shared base builds the controls and checks the range from a Look, while each derived dialog
 * supplies that Look and turns its number into the field's text. The result travels through mMsg,
 * preset to 2 before showing and set to 1 once OK accepts the value. The field is read back after
 * ShowModal returns and before the dialog is closed.
 */
#include "settingsdialogs/CustomValueDialogs.h"

#include "dialogs/DefaultPlace.h"
#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "settingsdialogs_internal.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

// Stores the look and nothing more. The control pointers are filled by AddControls, which the
// derived constructors reach through CreateControls, so no accessor such as m_Value() may be used
// before that.
CustomValueDialog::CustomValueDialog(const Look& look) : look_(look) {}

void CustomValueDialog::AddControls() {
  PB_OK1_ = &Add<fw::PushButton>("PB_OK1", 242, 132, 88, 22);
  PB_Cancel1_ = &Add<fw::PushButton>("PB_Cancel1", 142, 132, 88, 22);
  Canvas1_ = &Add<fw::Canvas>("Canvas1", 20, 14, 64, 64);
  GroupBox1_ = &Add<fw::GroupBox>("GroupBox1", 119, 52, 211, 44);
  // The two caption numbers of a look add up to the same right edge, just short of the field at
  // 226: 143 + 80 and 127 + 96 both give 223.
  ScreenTitle_ = &Add<fw::Label>("ScreenTitle", look_.captionLeft, 66, look_.captionWidth, 20);
  m_Value_ = &Add<CopyPasteTextField>("m_Value", 226, 66, 51, 22);
  PB_OK1().SetCaption(DialogStrings::IDS_OK());
  PB_OK1().onAction = [this] { PB_OK1_Action(); };
  PB_Cancel1().SetCaption(DialogStrings::IDS_Cancel());
  PB_Cancel1().onAction = [this] { PB_Cancel1_Action(); };
  Canvas1().SetBackdrop(Tavrel5Icon());
  Canvas1().SetTransparent(true);
  Canvas1().SetAllowFocus(false);
  ScreenTitle().SetParent(&GroupBox1());
  ScreenTitle().SetText(look_.caption);
  ScreenTitle().SetAlignment(fw::TextAlignment::Right);
  m_Value().SetParent(&GroupBox1());
  m_Value().SetAlignment(fw::TextAlignment::Left);
  m_Value().SetMask(look_.mask);
  m_Value().SetTabIndex(0);
  PB_Cancel1().SetTabIndex(1);
  PB_OK1().SetTabIndex(2);
}

void CustomValueDialog::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTitle(look_.title);
  dialogs_internal::CentreOnParentScreen(*this);
}

void CustomValueDialog::Open() {
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
  Utils::PositionWindowOnCurrentDevice(this);
  Refresh();
}

bool CustomValueDialog::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

double CustomValueDialog::GetValue() const { return fw::ValLocal(m_Value().Text()); }

void CustomValueDialog::PutValueText(const std::string& text) {
  m_Value().SetText(text);
  m_Value().SetFocus();
}

// Both limits count as valid, so a gamma of 3.0 is accepted. A gamma of 3.1 beeps, shows the
// message with 0.5 and 3.0 put in for #1 and #2, and leaves the window open with mMsg still 2.
void CustomValueDialog::PB_OK1_Action() {
  const double value = GetValue();
  if (value >= look_.low && value <= look_.high) {
    // Set before Hide, because DoModal reads mMsg as soon as ShowModal returns.
    mMsg = 1;
    Hide();
    return;
  }
  RunningApp().DoBeep();
  std::string message = Vask3_10_Strings::IDS_EnterValue();
  fw::ReplaceAll(message, "#1", fw::FormatLocal(look_.low, "0.0"));
  fw::ReplaceAll(message, "#2", fw::FormatLocal(look_.high, "0.0"));
  fw::MessageBoxRequest request;
  request.message = message;
  fw::ShowMessageBox(request);
}

void CustomValueDialog::PB_Cancel1_Action() {
  mMsg = 2;
  Hide();
}

// --- gamma ------------------------------------------------------------------------------

CustomGammaDialog::CustomGammaDialog()
    : CustomValueDialog(
          Look{Vask3_10_Strings::IDS_CustomGamma(), Vask3_10_Strings::IDS_Gamma(), 143, 80, "99.99", 0.5, 3.0}) {
  Layout();
  CreateControls();
}

void CustomGammaDialog::Layout() {
  fw::FormStep(this, __func__);
  ApplySettings();
}

void CustomGammaDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void CustomGammaDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  AddControls();
}

// Formats with two decimals and drops at most one trailing zero: 2.2 becomes 2.20 and then 2.2,
// 2.25 stays as it is, and 2 ends as 2.0.
void CustomGammaDialog::SetValue(double gamma) {
  std::string text = fw::FormatLocal(gamma, "#.00");
  if (!text.empty() && text.back() == '0') text.pop_back();
  PutValueText(text);
}

int64_t CustomGammaDialog::DoModal(double gamma) {
  mMsg = 2;
  SetValue(gamma);
  ShowModal();
  return mMsg;
}

int64_t CustomGammaDialog::Ask(double& gamma) {
  auto dialog = fw::NewWindow<CustomGammaDialog>();
  // Declared after the dialog, so it is destroyed first, while the window it refers to still
  // exists.
  settingsdialogs_internal::CloseAtEnd close{*dialog};
  const int64_t answer = dialog->DoModal(gamma);
  // The caller's gamma changes only on OK; after Cancel it keeps the value passed in.
  if (answer == 1) gamma = dialog->GetValue();
  return answer;
}

// --- luminance --------------------------------------------------------------------------

CustomLuminanceDialog::CustomLuminanceDialog()
    : CustomValueDialog(Look{Vask3_10_Strings::IDS_CustomLuminance(), Vask3_10_WizardStrings::IDS_TGT_Luminance2(), 127,
                             96, "####", 2.0, 4096.0}) {
  Layout();
  CreateControls();
}

void CustomLuminanceDialog::Layout() {
  fw::FormStep(this, __func__);
  ApplySettings();
}

void CustomLuminanceDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void CustomLuminanceDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  AddControls();
}

void CustomLuminanceDialog::SetValue(double luminance) {
  // Exactly -1 stands for no luminance yet and leaves the field empty.
  PutValueText(luminance == -1 ? std::string() : fw::DoubleToTextLocal(luminance));
}

// Covers what DoModal and Ask share out for gamma, but on a dialog the caller has created. The
// guard ends when the method returns, after the field has been read.
int64_t CustomLuminanceDialog::DoModal(double& luminance) {
  settingsdialogs_internal::CloseAtEnd close{*this};
  mMsg = 2;
  SetValue(luminance);
  ShowModal();
  if (mMsg == 1) luminance = GetValue();
  return mMsg;
}
