// The two name prompts that hand their text back by reference.
#include <initializer_list>

#include "dialogs/DefaultPlace.h"
#include "dialogs/ShellPictures.h"
#include "fw/form.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "settingsdialogs/ProfileName.h"
#include "settingsdialogs/RenameDisplay.h"
#include "settingsdialogs_internal.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

namespace {

// Answers that both DoModal methods return through m_Msg; callers compare against these numbers.
constexpr int64_t kOK = 1;
constexpr int64_t kCancel = 2;
constexpr double kCaptionSize = 12;

// Window setup shared by both prompts. Centring comes last because SetBounds places the window at
// 0,0 and would undo it. The title is left to each prompt's Open.
void ApplyPromptWindow(fw::Window& window, int width, int height) {
  window.SetKind(fw::WindowKind::MovableModal);
  window.SetTitleBarButtons(false, false, false, false);
  window.SetResizable(false);
  window.SetBounds(fw::Rect{0, 0, width, height});
  dialogs_internal::CentreOnParentScreen(window);
}

std::string NameAndVersion() { return Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion(); }

void Caption(fw::Label& label, const std::string& text) {
  label.SetText(text);
  label.SetAlignment(fw::TextAlignment::Right);
  label.SetFontSize(kCaptionSize);
  label.SetTransparent(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

RenameDisplay::RenameDisplay() {
  Layout();
  CreateControls();
}

void RenameDisplay::Layout() {
  // Layout runs before any control exists, so it may touch only the window itself.
  fw::FormStep(this, __func__);
  ApplyPromptWindow(*this, kWidth, kHeight);
}

void RenameDisplay::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void RenameDisplay::_CreateControls0() {
  fw::FormStep(this, __func__);
  GroupBox1_ = &Add<fw::GroupBox>("GroupBox1", 20, 40, 460, 123);
  m_Title1_ = &Add<fw::Label>("m_Title1", 45, 84, 110, 16);
  m_Title2_ = &Add<fw::Label>("m_Title2", 45, 116, 110, 16);
  m_OldName_ = &Add<fw::Label>("m_OldName", 167, 84, 280, 16);
  m_NewName_ = &Add<CopyPasteTextField>("m_NewName", 167, 112, 280, 22);
  m_OK_ = &Add<fw::PushButton>("m_OK", 392, 193, 88, 22);
  m_Cancel_ = &Add<fw::PushButton>("m_Cancel", 292, 193, 88, 22);
  ScreenTitle_ = &Add<fw::Label>("ScreenTitle", 28, 20, 127, 20);
  Caption(m_Title1(), Vask3_10_Strings::IDS_OldName());
  Caption(m_Title2(), Vask3_10_Strings::IDS_NewName());
  m_OldName().SetTransparent(true);
  // The casts give the braced list one element type; pointers to Label and to CopyPasteTextField
  // side by side would not compile as a list.
  for (fw::Control* c : {static_cast<fw::Control*>(&m_Title1()), static_cast<fw::Control*>(&m_Title2()),
                         static_cast<fw::Control*>(&m_OldName()), static_cast<fw::Control*>(&m_NewName())})
    c->SetParent(&GroupBox1());
  m_NewName().SetTabIndex(0);
  m_NewName().EnableSpecialHighlightColor(true);
  m_OK().SetCaption(DialogStrings::IDS_OK());
  m_OK().SetTabIndex(1);
  m_OK().onAction = [this] { m_OK_Action(); };
  m_Cancel().SetCaption(DialogStrings::IDS_Cancel());
  m_Cancel().SetTabIndex(2);
  m_Cancel().onAction = [this] { m_Cancel_Action(); };
  ScreenTitle().SetText(Vask3_10_Strings::IDS_Rename());
  ScreenTitle().SetTransparent(true);
}

void RenameDisplay::Open() {
  SetTitle(NameAndVersion());
  Refresh();
}

bool RenameDisplay::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

// Passes the Cancel button along so that closing the window ends the prompt the way Cancel does.
// ProfileName does the same.
bool RenameDisplay::Event_CancelClosing(bool appQuitting) {
  return settingsdialogs_internal::CloseAsCancel(*this, m_Cancel(), appQuitting);
}

void RenameDisplay::m_OK_Action() {
  // Trimming serves the test only. A name of blanks alone ends as Cancel, while a name with blanks
  // around it is accepted and handed back with them.
  m_Msg = fw::Trim(m_NewName().Text()).empty() ? kCancel : kOK;
  Hide();
}

void RenameDisplay::m_Cancel_Action() {
  m_Msg = kCancel;
  Hide();
}

// Creates and runs its own prompt, so nothing carries over from one call to the next. The current
// name goes into both the old-name label and the edit field, so pressing OK without typing returns
// kOK with the same name.
int64_t RenameDisplay::DoModal(std::string& name) {
  auto prompt = fw::NewWindow<RenameDisplay>();
  // The guard ends after the return value has been read from the prompt, and before the prompt
  // itself is released.
  settingsdialogs_internal::CloseAtEnd close{*prompt};
  prompt->m_OldName().SetText(name);
  prompt->m_NewName().SetText(name);
  prompt->m_NewName().SetFocus();
  prompt->ShowModal();
  // Handed back after either button; the callers use it only on OK.
  name = prompt->m_NewName().Text();
  return prompt->m_Msg;
}

// ---------------------------------------------------------------------------------------------

ProfileName::ProfileName() {
  Layout();
  CreateControls();
}

void ProfileName::Layout() {
  fw::FormStep(this, __func__);
  ApplyPromptWindow(*this, kWidth, kHeight);
}

void ProfileName::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ProfileName::_CreateControls0() {
  fw::FormStep(this, __func__);
  // Add calls come first because the accessors below rely on the stored pointers.
  m_OK_ = &Add<fw::PushButton>("m_OK", 392, 200, 88, 22);
  m_Cancel_ = &Add<fw::PushButton>("m_Cancel", 292, 200, 88, 22);
  m_Message_ = &Add<fw::Label>("m_Message", 21, 109, 192, 16);
  Canvas1_ = &Add<fw::Canvas>("Canvas1", 21, 23, 64, 64);
  m_Name_ = &Add<CopyPasteTextField>("m_Name", 225, 106, 255, 22);
  m_OK().SetCaption(DialogStrings::IDS_OK());
  m_OK().SetTabIndex(1);
  m_OK().onAction = [this] { m_OK_Action(); };
  m_Cancel().SetCaption(DialogStrings::IDS_Cancel());
  m_Cancel().SetTabIndex(2);
  m_Cancel().onAction = [this] { m_Cancel_Action(); };
  Caption(m_Message(), Vask3_10_WizardStrings::IDS_CAL_ProfileName());
  Canvas1().SetBackdrop(Tavrel5Icon());
  Canvas1().SetTransparent(true);
  Canvas1().SetAllowFocus(false);
  m_Name().SetTabIndex(0);
}

void ProfileName::Open() {
  // Takes over from the picture chosen in _CreateControls0.
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
  SetTitle(NameAndVersion());
  Refresh();
}

// Accepts the field as it stands. Unlike RenameDisplay, an empty field also gives kOK, so a caller
// can receive OK together with an empty name.
void ProfileName::m_OK_Action() {
  m_Msg = kOK;
  Hide();
}

void ProfileName::m_Cancel_Action() {
  m_Msg = kCancel;
  Hide();
}

bool ProfileName::Event_KeyDown(const std::string& key) { return Globals::ProcessKeyDown(*this, key); }

bool ProfileName::Event_CancelClosing(bool appQuitting) {
  return settingsdialogs_internal::CloseAsCancel(*this, m_Cancel(), appQuitting);
}

// The caller's string is overwritten after Cancel as well, with whatever the field held at that
// moment. Callers must test the result before using the name, or keep their own copy of the old
// one.
int64_t ProfileName::DoModal(std::string& name) {
  auto prompt = fw::NewWindow<ProfileName>();
  settingsdialogs_internal::CloseAtEnd close{*prompt};
  prompt->m_Name().SetText(name);
  prompt->ShowModal();
  name = prompt->m_Name().Text();
  return prompt->m_Msg;
}
