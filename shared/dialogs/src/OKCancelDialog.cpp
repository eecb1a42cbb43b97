#include "dialogs/OKCancelDialog.h"

#include <algorithm>
#include <cctype>

#include "dialogs/DefaultPlace.h"
#include "dialogs/ShellPictures.h"
#include "fw/exceptions.h"
#include "fw/graphics.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// The designed colour of the labels, replaced by the classic text colour
// when the box opens.
constexpr fw::Color kDesignTextColor = fw::ColorFromHex(0x9A9A9A);
constexpr int64_t kDelayMs = 250;
constexpr int64_t kMoveTrackerPeriodMs = 50;

Preferences& MainPrefs() {
  if (!Globals::gNewPrefs) throw fw::NilObjectException("the main preference file is not open");
  return *Globals::gNewPrefs;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Closes the box when it goes out of scope (the box may already be closed).
struct CloseAtEnd {
  fw::Window& window;
  ~CloseAtEnd() { window.Close(); }
};

}  // namespace

OKCancelDialog::OKCancelDialog()
    : settingsApplied_(ApplySettings()),
      m_Message(Add<fw::Label>("m_Message", 97, 14, 423, 208)),
      Canvas1(Add<fw::Canvas>("Canvas1", 21, 16, 64, 64)),
      m_OK(Add<fw::PushButton>("m_OK", 432, 234, 88, 22)),
      m_Cancel(Add<fw::PushButton>("m_Cancel", 332, 234, 88, 22)),
      m_DontShowAgain(Add<fw::CheckBox>("m_DontShowAgain", 21, 238, 16, 20)),
      m_DontShowAgainLabel(Add<StaticTextEX>("m_DontShowAgainLabel", 42, 240, 267, 40)) {
  m_Message.SetLocks(true, true, true, true);
  m_Message.SetText("Untitled");
  m_Message.SetMultiline(true);
  m_Message.SetTransparent(true);
  m_Message.SetTextColor(kDesignTextColor);
  m_Message.SetTabIndex(3);

  Canvas1.SetLocks(true, true, false, false);
  Canvas1.SetBackdrop(Tavrel5Icon());
  Canvas1.SetTabIndex(4);

  m_OK.SetLocks(false, false, true, true);
  m_OK.SetCaption(DialogStrings::IDS_OK());
  m_OK.SetTabIndex(1);
  m_OK.onAction = [this] { m_OK_Action(); };

  m_Cancel.SetLocks(false, false, true, true);
  m_Cancel.SetCaption(DialogStrings::IDS_Cancel());
  m_Cancel.SetTabIndex(2);
  m_Cancel.onAction = [this] { m_Cancel_Action(); };

  m_DontShowAgain.SetLocks(true, false, false, true);
  m_DontShowAgain.SetFontSize(14);
  m_DontShowAgain.SetTabIndex(0);

  m_DontShowAgainLabel.SetLocks(true, false, false, true);
  m_DontShowAgainLabel.SetText(Vask3_10_Strings::IDS_DontShowAgain());
  m_DontShowAgainLabel.SetMultiline(true);
  m_DontShowAgainLabel.SetTextColor(kDesignTextColor);
  m_DontShowAgainLabel.SetTabIndex(5);
  m_DontShowAgainLabel.LinkCtl = "m_DontShowAgain";
  m_DontShowAgainLabel.MouseDownOnTextOnly = true;

  dialogs_internal::CentreOnParentScreen(*this);
}

OKCancelDialog::OKCancelDialog(const std::string& message) : OKCancelDialog() { fMsgStr = message; }

bool OKCancelDialog::ApplySettings() {
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetBounds(fw::Rect{0, 0, 540, 280});
  SetTitle(Utils::GetApplicationName(false));
  SetMenuBarVisible(true);
  return true;
}

void OKCancelDialog::Open() {
  Canvas1.SetBackdrop(RunningApp().GetTavrelIcon());
  SetTitle(Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
  fUpdateControlPosition = true;
  Refresh();
}

int64_t OKCancelDialog::DoModal(const std::string& message, bool showCancel, const std::string& cancelCaption,
                                const std::string& okCaption, bool showCheckBox, const std::string& preferenceKey,
                                int64_t defaultButton, uint32_t displayID, int64_t placement) {
  auto box = fw::NewWindow<OKCancelDialog>(message);
  CloseAtEnd close{*box};
  return DoModal_(*box, message, showCancel, cancelCaption, okCaption, showCheckBox, preferenceKey, defaultButton,
                  displayID, placement);
}

int64_t OKCancelDialog::DoModal_(OKCancelDialog& box, const std::string& message, bool showCancel,
                                 const std::string& cancelCaption, const std::string& okCaption, bool showCheckBox,
                                 const std::string& preferenceKey, int64_t defaultButton, uint32_t displayID,
                                 int64_t placement) {
  if (showCheckBox && MainPrefs().GetValueBoolean(preferenceKey)) {
    return MainPrefs().GetValue(AnswerKey(preferenceKey)) == "2" ? 2 : 1;
  }

  Utils::PositionWindowOnThisDevice(&box, displayID, placement);
  box.m_Message.SetText(message);
  box.m_Cancel.SetVisible(showCancel);
  box.m_Cancel.SetCaption(Lower(cancelCaption) == "cancel" ? DialogStrings::IDS_Cancel() : cancelCaption);
  box.m_OK.SetCaption(Lower(okCaption) == "ok" ? DialogStrings::IDS_OK() : okCaption);
  box.m_DontShowAgain.SetValue(false);
  box.mDontShowAgainIndex = preferenceKey;
  box.m_DontShowAgain.SetVisible(showCheckBox);
  box.m_DontShowAgainLabel.SetVisible(showCheckBox);

  const bool cancelIsDefault = defaultButton == 2;
  fw::PushButton& first = cancelIsDefault ? box.m_Cancel : box.m_OK;
  fw::PushButton& second = cancelIsDefault ? box.m_OK : box.m_Cancel;
  first.SetTabIndex(1);
  second.SetTabIndex(2);
  first.SetDefault(true);
  second.SetDefault(false);
  box.m_Cancel.SetCancel(showCancel);
  box.m_OK.SetCancel(!showCancel);

  box.Show();
  first.SetFocus();
  box.ShowModal();
  return box.mMsg;
}

void OKCancelDialog::DoTimer(const std::string& message, bool showCancel, const std::string& cancelCaption,
                             const std::string& okCaption, bool showCheckBox, const std::string& preferenceKey,
                             int64_t defaultButton, uint32_t displayID, int64_t placement) {
  auto box = fw::NewWindow<OKCancelDialog>(message);
  mDial = box;
  box->mStr = message;
  box->mShowCancel = showCancel;
  box->mCancelCaption = cancelCaption;
  box->mOKCaption = okCaption;
  box->mDontShowAgain = showCheckBox;
  box->mDontShowAgainIndex = preferenceKey;
  box->mDefaultTabIndex = defaultButton;
  box->mPositionOnDevice = displayID;
  box->mPositionWindow = placement;
  box->mTimer = std::make_unique<fw::Timer>();
  box->mTimer->SetPeriod(kDelayMs);
  box->mTimer->SetEnabled(true);
  box->mTimer->SetMode(fw::Timer::kModeSingle);
  box->mTimer->AddActionNotificationReceiver(box.get());
}

void OKCancelDialog::PerformAction() {
  // Each delayed box shows its own request, also after a later request has
  // taken mDial; the framework keeps it while it is open.
  std::shared_ptr<fw::Window> keep = shared_from_this();
  CloseAtEnd close{*this};
  DoModal_(*this, mStr, mShowCancel, mCancelCaption, mOKCaption, mDontShowAgain, mDontShowAgainIndex,
           mDefaultTabIndex, mPositionOnDevice, mPositionWindow);
}

void OKCancelDialog::ResetDontShowAgain(const std::string& preferenceKey) {
  MainPrefs().SetValue(AnswerKey(preferenceKey), std::string(), true);
  MainPrefs().SetValue(preferenceKey, false);
}

void OKCancelDialog::Pressed(int64_t answer) {
  mMsg = answer;
  if (!mDontShowAgainIndex.empty()) {
    const bool ticked = m_DontShowAgain.Value();
    // The answer first: a crash between the two writes leaves the box shown
    // next time rather than skipped with no answer.
    MainPrefs().SetValue(AnswerKey(mDontShowAgainIndex), ticked ? std::to_string(answer) : std::string(), true);
    MainPrefs().SetValue(mDontShowAgainIndex, ticked);
  }
  Close();
}

void OKCancelDialog::Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!fUpdateControlPosition) return;
  g.SetFontName(m_Message.FontName());
  g.SetFontSize(m_Message.FontSize());
  g.SetBold(m_Message.Bold());
  g.SetUnderline(m_Message.Underline());
  const int height = static_cast<int>(g.TextHeight(fMsgStr, m_Message.Width()));
  // The message is anchored to all four sides: it grows with the window, and
  // the buttons, box and label move down with the bottom edge.
  if (height > m_Message.Height()) SetHeight(height + 4 * m_OK.Height());
  fUpdateControlPosition = false;
}

void OKCancelDialog::Event_Moved() {
  if (fWindowMovedTimer) return;
  fWindowMovedTimer = std::make_unique<WindowMovedTimer>(*this, WindowMovedTimer::kQuestionBox, kMoveTrackerPeriodMs);
  fWindowMovedTimer->Start();
}

void OKCancelDialog::DoWindowsWindowMovedMouseUp() {
  DoMovedEvent();
  if (fWindowMovedTimer) fWindowMovedTimer->Stop();
  fWindowMovedTimer.reset();
}

void OKCancelDialog::DoMovedEvent() { fUpdateControlPosition = true; }
