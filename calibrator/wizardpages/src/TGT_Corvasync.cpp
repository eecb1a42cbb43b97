/*
 * Lets the user pick which displays to match and whether to match just this computer or others
 * too, in which case a lowest brightness can be typed. OnSetActive() lists up to six tracked
 * displays, and the tick boxes feed mMatchMonitor and the state of the Next button. OnKillActive()
 * fixes the final choice, converts the typed brightness to mOtherLuminance and announces the
 * measurement. WizardSheet::mTrack is 1 from the showing of the page until Back resets it.
 */
#include "wizardpages/TGT_Corvasync.h"

#include <cmath>

#include "PageParts.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "globals/AppInterface.h"
#include "globals/Brightness.h"
#include "globals/ClassicColours.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "texts/DialogStrings.h"
#include "texts/DunmorStrings2.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

using namespace wizardpages;
namespace D = DunmorStrings2;

namespace {

constexpr fw::Color kPanel = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kBorder = fw::ColorFromHex(0x000000);
// The sixth row starts at 320 + 5 * 26 = 450 and its box ends at 470, inside RectangleMessages,
// which ends at 482. More rows would need a taller panel.
constexpr int kRowTop = 320, kRowStep = 26;

}  // namespace

TGT_Corvasync::TGT_Corvasync()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28, Vask3_10_Strings::IDS_STAT_MD(), 20,
                               false)),
      StaticText2(AddFormLabel(*this, nullptr, "StaticText2", 182, 135, 791, 24,
                               Vask3_10_WizardStrings::IDS_TGT_Corvasync_1(), 16, true)),
      Rect(AddFormPanel(*this, "Rect", 171, 190, 800, 420, kPanel, kBorder, 1)),
      Title11(AddFormLabel(*this, &Rect, "Title11", 218, 206, 700, 22, D::IDS_TGT_Corvasync_JustThisComputer(), 16,
                           false)),
      Title111(AddFormLabel(*this, &Rect, "Title111", 218, 236, 700, 22, D::IDS_TGT_Corvasync_ThisComputerAndOthers(),
                            16, false)),
      Line1(Add<fw::Line>("Line1", 171, 270, 800, 2)),
      RectangleMessages(AddFormPanel(*this, "RectangleMessages", 190, 282, 600, 200, kPanel, kBorder, 1, &Rect)),
      Title1(AddFormLabel(*this, &RectangleMessages, "Title1", 200, 290, 560, 22,
                          Vask3_10_WizardStrings::IDS_TGT_MatchSelect(), 16, false)),
      RectangleLowestBrightness(AddFormPanel(*this, "RectangleLowestBrightness", 190, 496, 760, 56, kPanel, kBorder, 1,
                                             &Rect)),
      StaticText1(AddFormLabel(*this, &RectangleLowestBrightness, "StaticText1", 200, 512, 560, 22,
                               D::IDS_TGT_Corvasync_LowestBrightness(), 14, false)),
      m_LuminanceTargetValue(Add<CopyPasteTextField>("m_LuminanceTargetValue", 770, 509, 90, 26)),
      QuestionHelpLink(Add<fw::Canvas>("QuestionHelpLink", 872, 510, 24, 24)) {
  SetHeight(677);
  StaticText1.SetAlignment(fw::TextAlignment::Right);
  Line1.SetParent(&Rect);
  Line1.SetPoints(171, 270, 971, 270);
  Line1.SetThickness(2);
  Line1.SetLineColor(kBorder);
  m_LuminanceTargetValue.SetParent(&RectangleLowestBrightness);
  m_LuminanceTargetValue.SetAlignment(fw::TextAlignment::Right);
  m_LuminanceTargetValue.SetFontName("System");
  m_LuminanceTargetValue.SetFontSize(14);
  m_LuminanceTargetValue.SetMask("999.9");
  QuestionHelpLink.SetParent(&RectangleLowestBrightness);
  QuestionHelpLink.SetBackdrop(ClassicArtwork("QuestionButton24", 24, 24));
  QuestionHelpLink.onMouseEnter = [this] { QuestionHelpLink_MouseEnter(); };
  QuestionHelpLink.onMouseExit = [this] { QuestionHelpLink_MouseExit(); };
  QuestionHelpLink.onMouseDown = [this](int x, int y) { return QuestionHelpLink_MouseDown(x, y); };
  QuestionHelpLink.onMouseUp = [this](int x, int y) { QuestionHelpLink_MouseUp(x, y); };

  const int radioTops[2] = {207, 237};
  for (int i = 0; i < 2; ++i) {
    auto& radio = Add<fw::RadioButton>("MatchType", 192, radioTops[i], 20, 20);
    radio.SetParent(&Rect);
    radio.SetIndex(i);
    // The index is captured by value; a reference to the loop variable would dangle by the time of
    // a click.
    radio.onAction = [this, i] { MatchType_Action(i); };
    matchType_[static_cast<size_t>(i)] = &radio;
  }
  MatchType(0).SetValue(true);
  // A click on the title picks its radio button, as the title is a plain label without a link of
  // its own.
  Title11.onMouseDown = [this](int x, int y) { return Title11_MouseDown(x, y); };
  Title111.onMouseDown = [this](int x, int y) { return Title111_MouseDown(x, y); };
  for (int i = 0; i < kRows; ++i) {
    auto& box = Add<fw::CheckBox>("Selected", 205, kRowTop + i * kRowStep, 20, 20);
    box.SetParent(&RectangleMessages);
    box.SetIndex(i);
    box.onAction = [this, i] { Selected_Action(i); };
    selected_[static_cast<size_t>(i)] = &box;
    auto& name = Add<StaticTextEX>("Name", 232, kRowTop + i * kRowStep, 540, 22);
    name.SetParent(&RectangleMessages);
    name.SetIndex(i);
    name.SetFontName("System");
    name.SetFontSize(16);
    name.SetTransparent(true);
    // Ties the display name to the tick box of the same index, so both must go by the same row
    // number.
    name.LinkCtl = "Selected";
    name.LinkCtlIndex = i;
    name.MouseDownOnTextOnly = true;
    names_[static_cast<size_t>(i)] = &name;
  }
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void TGT_Corvasync::Event_Opening() {
  WizardPage::Event_Opening();
  // Ticking boxes in code could run the action handlers while the page is half prepared. The flag
  // makes them do nothing until the block is finished.
  ignoreUpdates = true;
  MatchType(0).SetValue(true);
  // Ticks are set here and not in OnSetActive(), so a user who comes back to the page finds the
  // earlier selection, while the match type returns to the first choice.
  for (int i = 0; i < kRows; ++i) Selected(i).SetValue(true);
  ignoreUpdates = false;
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(text);
    if (auto* panel = dynamic_cast<fw::Rectangle*>(control)) panel->SetFillColor(ClassicColours::kRect);
  }
  Rect.MoveBy(2, 1);
  RectangleMessages.MoveBy(1, 0);
  QuestionHelpLink.SetVisible(false);
}

void TGT_Corvasync::OnSetActive() {
  mProofImage = 21;
  WizardSheet::mTrack = 1;
  ignoreUpdates = true;
  MatchType(0).SetValue(true);
  // Rows are emptied and hidden first. Those that receive no display below stay that way, also
  // when fewer displays are found than last time.
  for (int i = 0; i < kRows; ++i) {
    Name(i).SetText("");
    Selected(i).SetVisible(false);
  }
  ignoreUpdates = false;
  // The rows stand for the first six displays of the list: the choice is
  // kept for display indices 0 to 5 only, and a seventh display is never
  // offered.
  int row = 0;
  // The row limit is tested before a row is used, so the loop ends after six displays or at the
  // first nil object.
  for (plugins::Lumtra display = Globals::gGammaTracker.GetFirstGammaObject(); !display.IsNil() && row < kRows;
       display = Globals::gGammaTracker.GetNextGammaObject(display), ++row) {
    Name(row).SetText(DisplayInfo::GetValue(display, "DisplayNameUser", ""));
    Selected(row).SetVisible(true);
  }
  {
    // The page's container raises no paint of its own: its paint step runs
    // here, before the page is first seen, on a scratch picture in whose
    // graphics the label's font measures as on the page.
    fw::Picture scratch(1, 1);
    Event_Paint(scratch.GetGraphics(), {});
  }
  // The two updates come last because UpdateMonitorsSelection() looks at the visibility just set,
  // and the handlers were muted while it changed.
  UpdateMatchType();
  UpdateMonitorsSelection();
}

void TGT_Corvasync::UpdateMatchType() {
  // The typed brightness is dropped at every change of match type. With the field hidden for the
  // first type it is therefore empty, and OnKillActive() stores 0.
  m_LuminanceTargetValue.SetText("");
  RectangleLowestBrightness.SetVisible(MatchType(1).Value());
}

// A row counts when it is both ticked and visible. With two displays, rows 2 to 5 may still be
// ticked from the opening, but their entries become false. Next is enabled as soon as one row
// counts.
void TGT_Corvasync::UpdateMonitorsSelection() {
  bool any = false;
  for (int i = 0; i < kRows; ++i) {
    const bool chosen = Selected(i).Value() && Selected(i).Visible();
    mMatchMonitor[static_cast<size_t>(i)] = chosen;
    any = any || chosen;
  }
  EnableNext(any);
}

void TGT_Corvasync::EnableNext(bool enabled) {
  // Does nothing while the page has no sheet or the sheet has no Next button.
  if (mSheet && mSheet->nextButton) mSheet->nextButton->SetEnabled(enabled);
}

void TGT_Corvasync::Selected_Action(int64_t) {
  if (!ignoreUpdates) UpdateMonitorsSelection();
}

void TGT_Corvasync::MatchType_Action(int64_t) {
  if (!ignoreUpdates) UpdateMatchType();
}

bool TGT_Corvasync::Title11_MouseDown(int, int) {
  MatchType(0).SetValue(true);
  return false;
}

bool TGT_Corvasync::Title111_MouseDown(int, int) {
  MatchType(1).SetValue(true);
  return false;
}

void TGT_Corvasync::QuestionHelpLink_MouseEnter() { SetCursor(fw::MouseCursor::FingerPointer); }

void TGT_Corvasync::QuestionHelpLink_MouseExit() { SetCursor(fw::MouseCursor::Standard); }

// True, so that the mouse-up comes here.
bool TGT_Corvasync::QuestionHelpLink_MouseDown(int, int) { return true; }

void TGT_Corvasync::QuestionHelpLink_MouseUp(int, int) { WP_Help(); }

void TGT_Corvasync::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // The text is expanded once in the lifetime of the page; nothing here clears the flag again, so
  // later showings keep the size.
  if (fExpandedText2) return;
  Utils::ExpandStaticText(&g, &StaticText2, false);
  fExpandedText2 = true;
}

void TGT_Corvasync::Event_OnButtonClick(bool& /*handled*/, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Back) return;
  // Undoes what this page set on the sheet. Next may have been disabled for lack of a chosen
  // display and would otherwise stay so on the previous page.
  WizardSheet::mTrack = 0;
  EnableNext(true);
}

// Takes over the choices and lets the user leave in every case; the outcome of the dialog is not
// evaluated.
bool TGT_Corvasync::OnKillActive() {
  // A jump away chooses no displays and announces no measurement.
  if (mSheet && mSheet->shortcutChanged) return true;
  const uint32_t displayID = static_cast<uint32_t>(Globals::gGamma.GetMonitorHandle());
  const std::string typed = m_LuminanceTargetValue.Text();
  // An empty field counts as 0, since there is no text to convert.
  const double value = typed.empty() ? 0.0 : fw::ValLocal(typed);
  // The fraction is cut off, so 120.5 becomes 120. The test for a finite value is needed because
  // converting infinity or NaN to an integer is undefined in C++.
  mOtherLuminance = std::isfinite(value) ? static_cast<int64_t>(std::trunc(value)) : 0;
  // A ticked row without a display (its box hidden) is not chosen.
  for (int i = 0; i < kRows; ++i) mMatchMonitor[static_cast<size_t>(i)] = Selected(i).Value() && Selected(i).Visible();
  // Earlier brightness corrections are reset before the measurement is announced, so they do not
  // carry over into it.
  Utils::ResetCorrectedBrightness();
  OKCancelDialog::DoTimer(D::IDS_TGT_Corvasync_MeasureLuminance(), false, DialogStrings::IDS_Cancel(),
                          DialogStrings::IDS_OK(), true, "dontShowAgain_CorvasyncMeasureLuminance", 1, displayID, 1);
  return true;
}
