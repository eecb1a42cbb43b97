/*
 * Shows four preparation cards, each with a check box, and holds the user on the page until all
 * four are ticked. Success is stored in the preference followSteps; from then on activation hides
 * the boxes and moves the texts left into the freed room. A click on a box and a press on its card
 * both end in UpdateRect, which colours the card from the state of the box. Text fitting runs from
 * OnSetActive, once the label widths are final. Cards, boxes and handlers share the indexes 0 to
 * 3.
 */
#include "wizardpages/INF_Introduction.h"

#include "PageParts.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "wizardpages/OptionCards.h"
#include "prefs/XmlPreferences.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;

namespace {

constexpr fw::Color kFormFill = fw::ColorFromHex(0x3B3B3B);
constexpr fw::Color kCardBorder = fw::ColorFromHex(0x000000);
constexpr fw::Color kLinkBorder = fw::ColorFromHex(0x2F2F2F);

// The dash is a label of its own, so the text beside it, starting at 403, can wrap to a second
// line without running under the dash at 389.
fw::Label& Dash(fw::ControlHost& page, fw::Control& card, const std::string& name, int top) {
  return AddFormLabel(page, &card, name, 389, top, 10, 20, "-", 14, false);
}

void ShowBack() {
  if (WizardPage::mSheet) WizardPage::mSheet->SetBackButtonVisible(true);
}

}  // namespace

INF_Introduction::CheckBox1::CheckBox1(INF_Introduction& page) {
  SetTabIndex(0);
  // Index() is read when the box is clicked, not when the handler is set, so an index assigned
  // later is the one reported.
  onAction = [&page, this] { page.CheckBox1_Action(Index()); };
  SetIndex(0);
}

// Neighbouring cards overlap by one point so that their borders fall on the same line: the first
// ends at 167 + 80 = 247 and the second starts at 246, then 334 meets 333 and 478 meets 477. A
// change to one height has to be carried on to the cards below.
INF_Introduction::INF_Introduction()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStrings::IDS_INF_Introduction(), 20, false)),
      BeforeYouBegin(AddFormLabel(*this, nullptr, "BeforeYouBegin", 182, 135, 790, 24, S::IDS_INF_Welcomea(), 16,
                                  true)),
      HelpButton(Add<HelpPushButton>("HelpButton", 1038, 29, 100, 22)),
      learn_about(AddFormPanel(*this, "learn_about", 173, 571, 402, 40, kFormFill, kLinkBorder, 1)),
      LearnCM(AddFormLabel(*this, nullptr, "LearnCM", 185, 579, 707, 24, S::IDS_Learn_Display_Calibration(), 16,
                           false)),
      WarmupRect(AddFormPanel(*this, "WarmupRect", 172, 167, 800, 80, kFormFill, kCardBorder, 1)),
      WarmupPict(AddFormPicture(*this, &WarmupRect, "WarmupPict", 210, 169, 81, 76, "Warmup_Small")),
      WarmupTitle(AddFormLabel(*this, &WarmupRect, "WarmupTitle", 381, 174, 572, 24, S::IDS_Warm_Up(), 16, false)),
      WarmupDesc(AddFormLabel(*this, &WarmupRect, "WarmupDesc", 381, 198, 572, 42, S::IDS_Warm_Up_Desc(), 14, true)),
      LightingRect(AddFormPanel(*this, "LightingRect", 172, 246, 800, 88, kFormFill, kCardBorder, 1)),
      LightingPict(AddFormPicture(*this, &LightingRect, "LightingPict", 210, 252, 81, 76, "Lighting_Small")),
      LightingTitle(AddFormLabel(*this, &LightingRect, "LightingTitle", 381, 253, 572, 24,
                                 S::IDS_Lighting_Conditions(), 16, false)),
      LightingDesc(AddFormLabel(*this, &LightingRect, "LightingDesc", 381, 277, 572, 50,
                                S::IDS_Lighting_Conditions_Desc(), 14, true)),
      DisplayCtlsRect(AddFormPanel(*this, "DisplayCtlsRect", 172, 333, 800, 145, kFormFill, kCardBorder, 1)),
      DisplayCtlsPict(
          AddFormPicture(*this, &DisplayCtlsRect, "DisplayCtlsPict", 210, 346, 81, 76, "DisplayCtls_Small")),
      DisplayCtlsTitle(AddFormLabel(*this, &DisplayCtlsRect, "DisplayCtlsTitle", 381, 340, 572, 24,
                                    S::IDS_Display_Ctls(), 16, false)),
      DisplayCtlsDesc1(AddFormLabel(*this, &DisplayCtlsRect, "DisplayCtlsDesc1", 381, 364, 572, 19,
                                    S::IDS_Display_Ctls_Desc1(), 14, true)),
      DisplayCtlsDesc2a(Dash(*this, DisplayCtlsRect, "DisplayCtlsDesc2a", 385)),
      DisplayCtlsDesc2(AddFormLabel(*this, &DisplayCtlsRect, "DisplayCtlsDesc2", 403, 385, 556, 20,
                                    S::IDS_Display_Ctls_Desc2(), 14, true)),
      DisplayCtlsDesc3a(Dash(*this, DisplayCtlsRect, "DisplayCtlsDesc3a", 405)),
      DisplayCtlsDesc3(AddFormLabel(*this, &DisplayCtlsRect, "DisplayCtlsDesc3", 403, 405, 556, 20,
                                    S::IDS_Display_Ctls_Desc3(), 14, true)),
      DisplayCtlsDesc4a(Dash(*this, DisplayCtlsRect, "DisplayCtlsDesc4a", 425)),
      DisplayCtlsDesc4(AddFormLabel(*this, &DisplayCtlsRect, "DisplayCtlsDesc4", 403, 425, 556, 40,
                                    S::IDS_Display_Ctls_Desc4(), 14, true)),
      PluginRect(AddFormPanel(*this, "PluginRect", 172, 477, 800, 90, kFormFill, kCardBorder, 1)),
      PluginPict(AddFormPicture(*this, &PluginRect, "PluginPict", 212, 484, 81, 76, "Plugin_Small")),
      PluginTitle(AddFormLabel(*this, &PluginRect, "PluginTitle", 381, 488, 572, 24, S::IDS_PlugIn_Tavrel3(), 16,
                               false)),
      PluginDesc(AddFormLabel(*this, &PluginRect, "PluginDesc", 381, 512, 572, 42, S::IDS_PlugIn_Tavrel3_Desc(), 14,
                              true)) {
  HelpButton.SetCaption(S::IDS_Help());
  HelpButton.SetVisible(false);
  learn_about.SetVisible(false);
  // This order defines the card index: 0 warm-up, 1 lighting, 2 display controls, 3 plug-in. The
  // box tops below and the mouse handlers depend on it.
  cards_ = {&WarmupRect, &LightingRect, &DisplayCtlsRect, &PluginRect};
  // Each box sits 21 points below the top of its card, for example 167 + 21 = 188 and 333 + 21 =
  // 354.
  const int boxTops[4] = {188, 267, 354, 498};
  for (int i = 0; i < 4; ++i) {
    // The word class is needed because the page also has a method CheckBox1, which hides the
    // nested type of the same name.
    auto& box = Add<class CheckBox1>("CheckBox1", 346, boxTops[i], 16, 16, i);
    box.SetParent(cards_[i]);
    box.SetTabIndex(i);
    // The index is captured by value; a reference would leave the handlers with a loop variable
    // that is gone by the time a box is clicked.
    box.onAction = [this, i] { CheckBox1_Action(i); };
    checkBoxes_[i] = &box;
  }
  WarmupRect.onMouseDown = [this](int x, int y) { return WarmupRect_MouseDown(x, y); };
  LightingRect.onMouseDown = [this](int x, int y) { return LightingRect_MouseDown(x, y); };
  DisplayCtlsRect.onMouseDown = [this](int x, int y) { return DisplayCtlsRect_MouseDown(x, y); };
  PluginRect.onMouseDown = [this](int x, int y) { return PluginRect_MouseDown(x, y); };
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

void INF_Introduction::Event_Opening() {
  WizardPage::Event_Opening();
  fAdjustedItems = false;
  LearnCM.SetVisible(false);
  ApplyClassicPageOpening(*this);
}

void INF_Introduction::OnSetActive() {
  ShowBack();
  // Without loaded preferences the steps count as not yet followed, so the boxes are shown.
  const bool followed = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("followSteps");
  for (int i = 0; i < 4; ++i) {
    CheckBox1(i).SetVisible(!followed);
    // UpdateRect looks at the visibility of the box, so it has to follow SetVisible. A box that is
    // ticked but hidden gives the lighter fill.
    UpdateRect(i);
  }
  if (followed) {
    // With no box at 346 to keep clear of, these labels start at 345 instead of 381 and grow from
    // 572 to 614 wide, ending at 959.
    for (fw::Label* label : {&WarmupTitle, &WarmupDesc, &LightingTitle, &LightingDesc, &DisplayCtlsTitle,
                             &DisplayCtlsDesc1, &PluginTitle, &PluginDesc}) {
      label->SetLeft(345);
      label->SetWidth(614);
    }
    // The dashed items start at 356, 11 points right of the dashes set to 345 below, so text and
    // dash stay apart.
    for (fw::Label* label : {&DisplayCtlsDesc2, &DisplayCtlsDesc3, &DisplayCtlsDesc4}) {
      label->SetLeft(356);
      label->SetWidth(614);
    }
    for (fw::Label* dash : {&DisplayCtlsDesc2a, &DisplayCtlsDesc3a, &DisplayCtlsDesc4a}) dash->SetLeft(345);
  }
  {
    // The page's container raises no paint of its own: its paint step runs
    // here, before the page is first seen, on a scratch picture in whose
    // graphics the items' font measures as on the page, so the items are
    // fitted at the widths they now have.
    fw::Picture scratch(1, 1);
    Event_Paint(scratch.GetGraphics(), {});
  }
  if (!followed) {
    if (mSheet) {
      mSheet->SetTabIndex(0);
      if (mSheet->nextButton) mSheet->nextButton->SetTabIndex(1);
    }
    CheckBox1(0).SetFocus();
  }
  // The optional callback comes last, when layout, colours and focus are settled.
  if (onSetActive) onSetActive();
}

bool INF_Introduction::OnKillActive() {
  ShowBack();
  return WizardPage::OnKillActive();
}

// An index outside 0 to 3 is ignored. The highlight needs a box that is both ticked and visible.
void INF_Introduction::UpdateRect(int64_t index) {
  if (index < 0 || index > 3) return;
  const fw::CheckBox& box = CheckBox1(index);
  Card(index).SetFillColor(box.Value() && box.Visible() ? ClassicColours::kRect : ClassicColours::kLighterRect);
}

void INF_Introduction::CheckBox1_Action(int64_t index) { UpdateRect(index); }

// Box 0 answers for all four, since OnSetActive shows or hides them together; once they are
// hidden, a press changes nothing. The explicit UpdateRect means the colour does not depend on
// SetValue raising the box's action.
bool INF_Introduction::CardPressed(int64_t index) {
  if (CheckBox1(0).Visible()) {
    fw::CheckBox& box = CheckBox1(index);
    box.SetValue(!box.Value());
    UpdateRect(index);
  }
  return false;
}

bool INF_Introduction::WarmupRect_MouseDown(int, int) { return CardPressed(0); }
bool INF_Introduction::LightingRect_MouseDown(int, int) { return CardPressed(1); }
bool INF_Introduction::DisplayCtlsRect_MouseDown(int, int) { return CardPressed(2); }
bool INF_Introduction::PluginRect_MouseDown(int, int) { return CardPressed(3); }

// Hidden boxes mean the steps were confirmed earlier, so Next passes unchecked. Otherwise all four
// must be ticked: with three of four, the message appears, cancel is set and the preference stays
// unwritten.
void INF_Introduction::Event_OnButtonClick(bool& cancel, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Next) return;
  if (!CheckBox1(0).Visible()) return;
  bool all = true;
  for (int i = 0; i < 4; ++i) all = all && CheckBox1(i).Value();
  if (!all) {
    OKCancelDialog::DoModal(S::IDS_Check_All_Continue(), false, "Cancel", "OK", false, "", 1, 0, 1);
    cancel = true;
    return;
  }
  // Reached only with every box ticked; the next OnSetActive reads this value and chooses the
  // layout without boxes.
  if (Globals::gNewPrefs) Globals::gNewPrefs->SetValue("followSteps", true);
}

// Gives dashed items 2 and 3 a second line when their text is wider than the label, and pushes the
// items below down. Item 2 must be handled first, because item 3 measures from the top it receives
// here. From the built positions, item 2 at 385 grows from 20 to 40, item 3 moves to 425 and item
// 4 to 445; if item 3 wraps too, item 4 ends at 465. Item 4 is built 40 high and is not measured.
void INF_Introduction::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (fAdjustedItems) return;
  // Measured in the items' own font, as the page's drawing would.
  const fw::Font saved = g.TextFont();
  g.SetTextFont(DisplayCtlsDesc1.TextFont());
  if (g.TextWidth(S::IDS_Display_Ctls_Desc2()) > DisplayCtlsDesc2.Width()) {
    DisplayCtlsDesc2.SetHeight(DisplayCtlsDesc2.Height() * 2);
    DisplayCtlsDesc3.SetTop(DisplayCtlsDesc2.Top() + DisplayCtlsDesc2.Height());
    DisplayCtlsDesc3a.SetTop(DisplayCtlsDesc3.Top());
    DisplayCtlsDesc4.SetTop(DisplayCtlsDesc3.Top() + DisplayCtlsDesc3.Height());
    DisplayCtlsDesc4a.SetTop(DisplayCtlsDesc4.Top());
  }
  if (g.TextWidth(S::IDS_Display_Ctls_Desc3()) > DisplayCtlsDesc3.Width()) {
    DisplayCtlsDesc3.SetHeight(DisplayCtlsDesc3.Height() * 2);
    DisplayCtlsDesc4.SetTop(DisplayCtlsDesc3.Top() + DisplayCtlsDesc3.Height());
    DisplayCtlsDesc4a.SetTop(DisplayCtlsDesc4.Top());
  }
  // The caller's graphics gets its own font back, so whatever is drawn on it afterwards is
  // unaffected by the measuring.
  g.SetTextFont(saved);
  fAdjustedItems = true;
}
