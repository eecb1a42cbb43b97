#include "dialogs/OKCancelDialog.h"

#include <algorithm>
#include <cctype>
#include <deque>

#include "dialogs/DefaultPlace.h"
#include "dialogs/ShellPictures.h"
#include "fw/exceptions.h"
#include "fw/form.h"
#include "fw/graphics.h"
#include "globals/AppInterface.h"
#include "globals/Geometry.h"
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

// The designed layout (540 × 280) that the box keeps around its message
// when it is sized to it: the message right of the icon, at most as wide as
// designed; the buttons, the box and its label under both.
constexpr int kMessageLeft = 97;
constexpr int kMessageWidth = 423;
constexpr int kIconBottom = 16 + 64;
constexpr int kMargin = 20;     // right of the message and of OK
constexpr int kGap = 12;        // between the message and the buttons, and in the bottom row
constexpr int kBoxLeft = 21;    // the check box, and the row's left margin
constexpr int kBottom = 24;     // under the buttons
constexpr int kLabelWidth = 267;

// The delayed boxes in the order they were requested. One is shown at a
// time: a box whose time has come waits until the one before it has closed.
std::deque<std::shared_ptr<OKCancelDialog>>& DelayedBoxes() {
  static std::deque<std::shared_ptr<OKCancelDialog>> boxes;
  return boxes;
}
bool delayedBoxOpen = false;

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

OKCancelDialog::OKCancelDialog() {
  Layout();
  CreateControls();
  dialogs_internal::CentreOnParentScreen(*this);
}

OKCancelDialog::OKCancelDialog(const std::string& message) : OKCancelDialog() { fMsgStr = message; }

void OKCancelDialog::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(64, 64);
  SetBounds(fw::Rect{0, 0, 540, 280});
  SetTitle(Utils::GetApplicationName(false));
  SetMenuBarVisible(true);
}

void OKCancelDialog::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void OKCancelDialog::_CreateControls0() {
  fw::FormStep(this, __func__);
  message_ = &Add<fw::Label>("m_Message", 97, 14, 423, 208);
  canvas1_ = &Add<fw::Canvas>("Canvas1", 21, 16, 64, 64);
  ok_ = &Add<fw::PushButton>("m_OK", 432, 234, 88, 22);
  cancel_ = &Add<fw::PushButton>("m_Cancel", 332, 234, 88, 22);
  dontShowAgain_ = &Add<fw::CheckBox>("m_DontShowAgain", 21, 238, 16, 20);
  dontShowAgainLabel_ = &Add<StaticTextEX>("m_DontShowAgainLabel", 42, 240, 267, 40);

  m_Message().SetLocks(true, true, true, true);
  m_Message().SetText("Untitled");
  m_Message().SetMultiline(true);
  m_Message().SetTransparent(true);
  m_Message().SetTextColor(kDesignTextColor);
  m_Message().SetTabIndex(3);

  Canvas1().SetLocks(true, true, false, false);
  Canvas1().SetBackdrop(Tavrel5Icon());
  Canvas1().SetTabIndex(4);

  m_OK().SetLocks(false, false, true, true);
  m_OK().SetCaption(DialogStrings::IDS_OK());
  m_OK().SetTabIndex(1);
  m_OK().onAction = [this] { m_OK_Action(); };

  m_Cancel().SetLocks(false, false, true, true);
  m_Cancel().SetCaption(DialogStrings::IDS_Cancel());
  m_Cancel().SetTabIndex(2);
  m_Cancel().onAction = [this] { m_Cancel_Action(); };

  m_DontShowAgain().SetLocks(true, false, false, true);
  m_DontShowAgain().SetFontSize(14);
  m_DontShowAgain().SetTabIndex(0);

  m_DontShowAgainLabel().SetLocks(true, false, false, true);
  m_DontShowAgainLabel().SetText(Vask3_10_Strings::IDS_DontShowAgain());
  m_DontShowAgainLabel().SetMultiline(true);
  m_DontShowAgainLabel().SetTextColor(kDesignTextColor);
  m_DontShowAgainLabel().SetTabIndex(5);
  m_DontShowAgainLabel().LinkCtl = "m_DontShowAgain";
  m_DontShowAgainLabel().MouseDownOnTextOnly = true;
}

void OKCancelDialog::Open() {
  Canvas1().SetBackdrop(RunningApp().GetTavrelIcon());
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

  box.fMsgStr = message;
  box.m_Message().SetText(message);
  box.m_Cancel().SetVisible(showCancel);
  box.m_Cancel().SetCaption(Lower(cancelCaption) == "cancel" ? DialogStrings::IDS_Cancel() : cancelCaption);
  box.m_OK().SetCaption(Lower(okCaption) == "ok" ? DialogStrings::IDS_OK() : okCaption);
  box.m_DontShowAgain().SetValue(false);
  box.mDontShowAgainIndex = preferenceKey;
  box.m_DontShowAgain().SetVisible(showCheckBox);
  box.m_DontShowAgainLabel().SetVisible(showCheckBox);

  const bool cancelIsDefault = defaultButton == 2;
  fw::PushButton& first = cancelIsDefault ? box.m_Cancel() : box.m_OK();
  fw::PushButton& second = cancelIsDefault ? box.m_OK() : box.m_Cancel();
  first.SetTabIndex(1);
  second.SetTabIndex(2);
  first.SetDefault(true);
  second.SetDefault(false);
  box.m_Cancel().SetCancel(showCancel);
  box.m_OK().SetCancel(!showCancel);

  // Sized to what it shows before it is placed, so that it stands where the
  // placement puts a box of its size.
  box.FitToMessage();
  Utils::PositionWindowOnThisDevice(&box, displayID, placement);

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
  DelayedBoxes().push_back(box);
}

void OKCancelDialog::PerformAction() {
  mDue = true;
  ShowNextDelayedBox();
}

void OKCancelDialog::ShowNextDelayedBox() {
  auto& boxes = DelayedBoxes();
  // A box closed before its turn (its window went) is not shown.
  while (!boxes.empty() && boxes.front()->IsClosed()) boxes.pop_front();
  if (delayedBoxOpen || boxes.empty() || !boxes.front()->mDue) return;
  // Each delayed box shows its own request, also after a later request has
  // taken mDial.
  std::shared_ptr<OKCancelDialog> box = boxes.front();
  boxes.pop_front();
  delayedBoxOpen = true;
  // When the box has closed (or failed to show), the next one whose time
  // has come shows from its own timer on the next pass of the event loop.
  struct PassTheTurn {
    ~PassTheTurn() {
      delayedBoxOpen = false;
      auto& waiting = DelayedBoxes();
      while (!waiting.empty() && waiting.front()->IsClosed()) waiting.pop_front();
      if (waiting.empty() || !waiting.front()->mDue || !waiting.front()->mTimer) return;
      fw::Timer& timer = *waiting.front()->mTimer;
      timer.SetPeriod(0);
      timer.SetMode(fw::Timer::kModeSingle);
      timer.SetEnabled(true);
    }
  } passTheTurn;
  CloseAtEnd close{*box};
  DoModal_(*box, box->mStr, box->mShowCancel, box->mCancelCaption, box->mOKCaption, box->mDontShowAgain,
           box->mDontShowAgainIndex, box->mDefaultTabIndex, box->mPositionOnDevice, box->mPositionWindow);
}

void OKCancelDialog::ResetDontShowAgain(const std::string& preferenceKey) {
  MainPrefs().SetValue(AnswerKey(preferenceKey), std::string(), true);
  MainPrefs().SetValue(preferenceKey, false);
}

void OKCancelDialog::Pressed(int64_t answer) {
  mMsg = answer;
  if (!mDontShowAgainIndex.empty()) {
    const bool ticked = m_DontShowAgain().Value();
    // The answer first: a crash between the two writes leaves the box shown
    // next time rather than skipped with no answer.
    MainPrefs().SetValue(AnswerKey(mDontShowAgainIndex), ticked ? std::to_string(answer) : std::string(), true);
    MainPrefs().SetValue(mDontShowAgainIndex, ticked);
  }
  Close();
}

void OKCancelDialog::Paint(fw::Graphics&, const std::vector<fw::Rect>&) {
  if (!fUpdateControlPosition) return;
  FitToMessage();
  fUpdateControlPosition = false;
}

void OKCancelDialog::FitToMessage() {
  const Utils::TextExtent text = Utils::MeasureText(m_Message(), fMsgStr, kMessageWidth);
  // The bottom row: the box and its label when offered, Cancel when shown, OK.
  const int labelText = Utils::MeasureText(m_DontShowAgainLabel(), m_DontShowAgainLabel().Text(), 0).width;
  const bool boxShown = m_DontShowAgain().Visible();
  int row = (boxShown ? m_DontShowAgainLabel().Left() + std::min(labelText, kLabelWidth) + kGap : kBoxLeft) +
            m_OK().Width() + kMargin;
  if (m_Cancel().Visible()) row += m_Cancel().Width() + kGap;
  const int width = std::max(kMessageLeft + text.width + kMargin, row);
  // The message's height and four button heights (the room the designed
  // layout leaves around it); at least the icon above the buttons.
  const int height = std::max(text.height + 4 * m_OK().Height(), kIconBottom + kGap + m_OK().Height() + kBottom);
  // The message is anchored to all four sides: it takes the new size, and
  // the buttons, the box and its label keep their places at the bottom edge.
  // The box keeps its centre, so that its default place stays centred.
  const fw::Rect was = Bounds();
  if (was.width != width || was.height != height)
    SetBounds(fw::Rect{was.left + (was.width - width) / 2, was.top + (was.height - height) / 2, width, height});
  const fw::PushButton& leftButton = m_Cancel().Visible() ? m_Cancel() : m_OK();
  // The label ends before the buttons, which it would otherwise cover.
  m_DontShowAgainLabel().SetWidth(
      std::clamp(leftButton.Left() - kGap - m_DontShowAgainLabel().Left(), 0, kLabelWidth));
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
