// The general text prompt window: layout of both forms, its answers and the
// centring on a display.
#include "online/TextPromptWindow.h"

#include <cmath>
#include <optional>

#include "dialogs/DefaultPlace.h"
#include "dialogs/HackWindow.h"
#include "fw/form.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/AppServices.h"
#include "texts/DunmorStrings.h"
#include "texts/QVN_21_Strings.h"

namespace {

// The last two locks tie the button to the window's right and bottom edges, so both buttons travel
// with the bottom-right corner when a constructor enlarges the window. The left positions passed
// in are meant for a window 519 wide.
fw::PushButton& AddButton(fw::Window& w, const char* name, int left, const std::string& caption) {
  auto& button = w.Add<fw::PushButton>(name, left, 114, 99, 22);
  button.SetCaption(caption);
  button.SetFontSize(13);
  button.SetLocks(false, false, true, true);
  return button;
}

// Cuts toward zero and does not round, so 526.4 gives 526 and -5.5 gives -5.
int Truncated(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

TextPromptWindow::TextPromptWindow(const std::string& notice, bool offerLink) {
  Layout();
  CreateControls();
  std::string title = DunmorStrings::kWhatsNewTitlePrompt();
  fw::ReplaceAll(title, "Tavrel5", "Tavrel X2");
  SetTitle(title);
  // The window grows before the buttons are adjusted, because its new size has already moved them:
  // 519 x 164 becomes 726 x 262, which takes OK from left 393 to 600 and Cancel from 265 to 472.
  SetHeight(Truncated(Height() * 1.6));
  SetWidth(Truncated(Width() * 1.4));
  ReplyText().SetVisible(false);
  PromptText().SetHeight(PromptText().Height() * 7);
  PromptText().SetWidth(Truncated(PromptText().Width() * 1.4));
  PromptText().SetText(notice);
  if (!offerLink) {
    OKButton().SetCaption(QVN_21_Strings::kOK());
    CancelButton().SetVisible(false);
  } else {
    OKButton().SetCaption(DunmorStrings::kLearnMore());
    const int w = Truncated(OKButton().Width() * 0.8);
    // Both buttons widen by w, so Cancel has to move by twice that to keep the gap between them.
    // With w = 79, Cancel goes from 472 to 314 and OK from 600 to 521; at 178 wide each, the gap
    // stays 29 and OK still ends at 699.
    CancelButton().SetLeft(CancelButton().Left() - 2 * w);
    OKButton().SetLeft(OKButton().Left() - w);
    OKButton().SetWidth(OKButton().Width() + w);
    CancelButton().SetWidth(CancelButton().Width() + w);
    CancelButton().SetCaption(QVN_21_Strings::kCancel());
  }
  // Centring reads the window's width and height, so it has to follow the resizing.
  DoCenterOnScreen(0);
  SetVisible(true);
}

TextPromptWindow::TextPromptWindow(const std::string& prompt, const std::string& reply, bool showCancel,
                                   int displayIndex) {
  Layout();
  CreateControls();
  if (!reply.empty()) {
    ReplyText().SetText(reply);
  } else {
    ReplyText().SetVisible(false);
    // Without a reply field the prompt takes over its room, growing from 28 to the icon's height
    // of 64.
    PromptText().SetHeight(IconCanvas().Height());
  }
  PromptText().SetText(prompt);
  if (!showCancel) CancelButton().SetVisible(false);
  // A negative index keeps the place that Layout gave the window.
  if (displayIndex >= 0) DoCenterOnScreen(displayIndex);
  SetVisible(true);
}

void TextPromptWindow::Layout() {
  fw::FormStep(this, __func__);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetBounds(fw::Rect{Left(), Top(), 519, 164});
  // Where no display is chosen, the prompt comes up over the window that
  // asked for it.
  dialogs_internal::CentreOverParent(*this);
}

void TextPromptWindow::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void TextPromptWindow::_CreateControls0() {
  fw::FormStep(this, __func__);
  IconCanvas_ = &Add<fw::Canvas>("IconCanvas", 30, 26, 64, 64);
  PromptText_ = &Add<fw::Label>("PromptText", 123, 26, 376, 28);
  ReplyText_ = &Add<CopyPasteTextField>("ReplyText", 123, 67, 376, 22);
  OKButton_ = &AddButton(*this, "OKButton", 393, QVN_21_Strings::kOK());
  CancelButton_ = &AddButton(*this, "CancelButton", 265, QVN_21_Strings::kCancel());
  IconCanvas().SetTransparent(true);
  IconCanvas().SetAllowFocus(false);
  PromptText().SetMultiline(true);
  PromptText().SetSelectable(false);
  PromptText().SetAlignment(fw::TextAlignment::Left);
  PromptText().SetFontSize(12);
  ReplyText().SetFontSize(12);
  // The reply is a bare line of text on the window's background: no frame.
  ReplyText().SetAllowFocusRing(false);
  OKButton().SetDefault(true);
  OKButton().onAction = [this] { OKButton_Action(); };
  CancelButton().onAction = [this] { CancelButton_Action(); };
}

void TextPromptWindow::DoCenterOnScreen(int displayIndex) {
  // A display that has gone (or an index past the last) leaves the main
  // one; with none attached the window stays where it is.
  const std::optional<fw::Rect> area = Globals::AreaOfScreenOrMain(displayIndex, Globals::ScreenArea::kWhole);
  if (!area) return;
  // The display's offset is added before the cut. A window 1301 wide on a display of 1280 starting
  // at 1920 gives 1909.5 and so 1909; cutting the half first would give 1910.
  SetTop(Truncated((area->height - Height()) / 2.0 + area->top));
  SetLeft(Truncated((area->width - Width()) / 2.0 + area->left));
}

void TextPromptWindow::Event_Opening() {
  ApplyClassicLook(*this);
  // Only the stored answers are reset. The text in the reply field stays, and OK copies it from
  // there.
  fCancelled = false;
  fReply.clear();
  IconCanvas().SetBackdrop(RunningApp().GetTavrelIcon());
  ReplyText().SetTextColor(RunningApp().GetCustomTextColor());
  ReplyText().SetBackgroundColor(RunningApp().GetCustomBackColor());
}

// While the application quits, the close goes ahead without an answer. Otherwise a button is
// pressed in the user's place and the close itself is refused, so the caller can still read the
// answer from the hidden window.
bool TextPromptWindow::Event_CancelClosing(bool appQuitting) {
  if (appQuitting) return false;
  // Either button hides the window, which ends the caller's modal wait.
  if (CancelButton().Visible())
    CancelButton().Press();
  else
    OKButton().Press();
  return true;
}

void TextPromptWindow::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }

void TextPromptWindow::OKButton_Action() {
  fCancelled = false;
  fReply = ReplyText().Text();
  Hide();
}

// fReply is left as Event_Opening cleared it, so text typed before Cancel is not handed out.
void TextPromptWindow::CancelButton_Action() {
  fCancelled = true;
  Hide();
}
