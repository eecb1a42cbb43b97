/*
 * Asks for a manufacturer name in a single text field. Ask is the complete round trip: it creates
 * the window, runs DoModal and copies the text back if the answer is 1. DoModal fills the field
 * and shows the window, and the button handlers leave 1 or 2 in mMsg before hiding it.
 */
#include "settingsdialogs/ManufDialog.h"

#include "dialogs/DefaultPlace.h"
#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "settingsdialogs_internal.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

ManufDialog::ManufDialog() {
  Layout();
  CreateControls();
}

void ManufDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetTitle(Vask3_10_Strings::IDS_ManufDialog());
  dialogs_internal::CentreOnParentScreen(*this);
}

void ManufDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ManufDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  canvas1_ = &Add<fw::Canvas>("Canvas1", 20, 14, 64, 64);
  lblManuf_ = &Add<fw::Label>("lblManuf", 114, 35, 216, 20);
  value_ = &Add<CopyPasteTextField>("m_Value", 114, 67, 216, 22);
  ok_ = &Add<fw::PushButton>("PB_OK1", 242, 128, 88, 22);
  cancel_ = &Add<fw::PushButton>("PB_Cancel1", 142, 128, 88, 22);
  // The accessors used from here on go through the pointers stored above, so a new control must be
  // added before its first use.
  Canvas1().SetBackdrop(Tavrel5Icon());
  Canvas1().SetTransparent(true);
  Canvas1().SetAllowFocus(false);
  lblManuf().SetText(Vask3_10_Strings::IDS_ManufOther());
  lblManuf().SetAlignment(fw::TextAlignment::Left);
  lblManuf().SetTransparent(true);
  m_Value().SetAlignment(fw::TextAlignment::Left);
  m_Value().SetTabIndex(0);
  PB_OK1().SetCaption(DialogStrings::IDS_OK());
  PB_OK1().SetTabIndex(1);
  PB_OK1().onAction = [this] { PB_OK1_Action(); };
  PB_Cancel1().SetCaption(DialogStrings::IDS_Cancel());
  PB_Cancel1().SetTabIndex(2);
  PB_Cancel1().onAction = [this] { PB_Cancel1_Action(); };
}

void ManufDialog::Open() {
  // Replaces the picture set during construction with the running application's icon.
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
  Utils::PositionWindowOnCurrentDevice(this);
  Refresh();
}

bool ManufDialog::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

int64_t ManufDialog::DoModal(const std::string& name) {
  // Preset to cancel, so that a window which goes away without either handler running does not
  // count as OK.
  mMsg = 2;
  SetValue(name);
  ShowModal();
  return mMsg;
}

std::string ManufDialog::GetValue() const { return m_Value().Text(); }

void ManufDialog::SetValue(const std::string& name) {
  m_Value().SetText(name);
  m_Value().SetFocus();
}

int64_t ManufDialog::Ask(std::string& name) {
  auto dialog = fw::NewWindow<ManufDialog>();
  // Ends before the dialog pointer does, and after the text has been copied out.
  settingsdialogs_internal::CloseAtEnd close{*dialog};
  const int64_t answer = dialog->DoModal(name);
  // On any other answer the caller's name stays untouched.
  if (answer == 1) name = dialog->GetValue();
  return answer;
}

// OK on an empty field ends just like Cancel: the window closes without a message and the answer
// is 2.
void ManufDialog::PB_OK1_Action() {
  // The name is taken as typed: blanks alone count as a name.
  mMsg = GetValue().empty() ? 2 : 1;
  Hide();
}

void ManufDialog::PB_Cancel1_Action() {
  mMsg = 2;
  Hide();
}
