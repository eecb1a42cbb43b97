/*
 * Shows the room-light level found by TGT_AmbientMeasurement and lets the user either keep the
 * current target or take over the white point and brightness recommended for that level. The
 * values come from that page's static members, so its Perform() has to run before OnSetActive()
 * fills in the texts. OnSetActive() then runs the paint step by hand, which fits the level name
 * behind its lead-in. On Next, Event_OnButtonClick() reads the two radio buttons and, for the
 * second, writes the recommendation to the shared Globals::gGamma through AcceptRecommendation().
 */
#include "wizardpages/TGT_AmbientAnalysis.h"

#include <cmath>

#include "PageParts.h"
#include "fw/format.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "globals/Globals.h"
#include "globals/RoomLightRule.h"
#include "mainwindow/MainWindowShell.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardpages/TGT_AmbientMeasurement.h"

using namespace wizardpages;
namespace S = Vask3_10_Strings;
namespace W = Vask3_10_WizardStrings;

namespace {

constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr fw::Color kPanel = fw::ColorFromHex(0x2F2F2F);
constexpr int64_t kProjector = 2;
constexpr int64_t kMeasuredLuminance = 1;

// Replaces the first "#1" with the value, so "Level: #1" and "Low" give "Level: Low". A text
// without the marker comes back unchanged, and a second marker would stay in the text.
std::string Filled(std::string text, const std::string& value) {
  const size_t at = text.find("#1");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

StaticTextEX& ChoiceText(fw::ControlHost& page, fw::Control& panel, const std::string& name, int top,
                         const std::string& text, int index) {
  auto& label = page.Add<StaticTextEX>(name, 688, top, 273, 20);
  label.SetParent(&panel);
  label.SetFontName("System");
  label.SetFontSize(14);
  label.SetTransparent(true);
  label.SetText(text);
  // The label names its radio button by control name and index, not by pointer. Both must match
  // what ChoiceButtons() creates, or a click on the text no longer belongs to a button.
  label.LinkCtl = "m_ChangeSettings";
  label.LinkCtlIndex = index;
  label.MouseDownOnTextOnly = true;
  return label;
}

// The keyword class is needed before m_ChangeSettings because the page also has a function of that
// name, which would otherwise hide the type. Index 0 sits at 508 and index 1 at 540, level with
// the texts made by ChoiceText().
std::array<class TGT_AmbientAnalysis::m_ChangeSettings*, 2> ChoiceButtons(TGT_AmbientAnalysis& page,
                                                                          fw::Control& panel) {
  std::array<class TGT_AmbientAnalysis::m_ChangeSettings*, 2> buttons{};
  for (int i = 0; i < 2; ++i) {
    auto& radio = page.Add<class TGT_AmbientAnalysis::m_ChangeSettings>("m_ChangeSettings", 664, i == 0 ? 508 : 540,
                                                                        18, 20, page, i);
    radio.SetParent(&panel);
    buttons[static_cast<size_t>(i)] = &radio;
  }
  return buttons;
}

}  // namespace

// The caption stays empty because the wording is in a separate StaticTextEX beside the button. The
// handler keeps references to the page and to this button, so both must outlive it.
TGT_AmbientAnalysis::m_ChangeSettings::m_ChangeSettings(TGT_AmbientAnalysis& page, int64_t index) {
  SetIndex(static_cast<int>(index));
  SetCaption("");
  onFocusReceived = [&page, this] { page.m_ChangeSettings_GotFocus(*this); };
}

void TGT_AmbientAnalysis::m_ChangeSettings_GotFocus(class m_ChangeSettings&) {}

// Members are initialised in the order of their declaration in the class, not in the order written
// here. Rectangle2 and Rectangle1 therefore have to be declared before the controls that take them
// as parent.
TGT_AmbientAnalysis::TGT_AmbientAnalysis()
    : Rectangle2(AddFormPanel(*this, "Rectangle2", 620, 169, 346, 450, kPanel, kPanel, 1)),
      StaticTextEX2(ChoiceText(*this, Rectangle2, "StaticTextEX2", 540, W::IDS_TGT_AmbientAnalysis3(), 1)),
      StaticTextEX1(ChoiceText(*this, Rectangle2, "StaticTextEX1", 508, W::IDS_TGT_AmbientAnalysis2(), 0)),
      choices_(ChoiceButtons(*this, Rectangle2)),
      StaticText5(AddFormLabel(*this, &Rectangle2, "StaticText5", 648, 358, 317, 20, W::IDS_TGT_AmbientAnalysis9(), 15,
                               false)),
      StaticText6(AddFormLabel(*this, &Rectangle2, "StaticText6", 648, 393, 172, 21, S::IDS_Brightness(), 14, false)),
      StaticText7(AddFormLabel(*this, &Rectangle2, "StaticText7", 648, 414, 172, 21, S::IDS_WhitePoint(), 14, false)),
      StaticTextBrightness(AddFormLabel(*this, &Rectangle2, "StaticTextBrightness", 849, 393, 116, 21,
                                        W::IDS_TGT_AmbientAnalysis5(), 14, false)),
      StaticTextWhitePoint(AddFormLabel(*this, &Rectangle2, "StaticTextWhitePoint", 849, 414, 116, 21,
                                        STRs::IDS_TGT_AmbientAnalysis6(), 14, false)),
      StaticText1(AddFormLabel(*this, &Rectangle2, "StaticText1", 651, 188, 122, 20, W::IDS_TGT_AmbientAnalysis7(), 15,
                               false)),
      StaticTextAmbientLevel(AddFormLabel(*this, &Rectangle2, "StaticTextAmbientLevel", 774, 188, 169, 39,
                                          STRs::IDS_TGT_AmbientAnalysis1(), 15, true)),
      StaticTextComment(AddFormLabel(*this, &Rectangle2, "StaticTextComment", 651, 224, 315, 122,
                                     W::IDS_TGT_AmbientAnalysis8(), 14, true)),
      Rectangle1(AddFormPanel(*this, "Rectangle1", 171, 169, 450, 450, fw::ColorFromHex(0x3B3B3B), kBlack, 1)),
      Canvas2(AddFormPicture(*this, &Rectangle1, "Canvas2", 240, 219, 334, 350, "Tavrel5Device")),
      Line1(Add<fw::Line>("Line1", 171, 169, 2, 450)),
      StaticText2(AddFormLabel(*this, nullptr, "StaticText2", 171, 81, 799, 28, W::IDS_TGT_AmbientAnalysis(), 20,
                               false)),
      m_Instructions1(AddFormLabel(*this, nullptr, "m_Instructions1", 188, 135, 791, 22,
                                   W::IDS_TGT_AmbientAnalysis4(), 16, true)) {
  SetHeight(677);
  StaticTextAmbientLevel.SetBold(true);
  Line1.SetParent(&Rectangle1);
  Line1.SetPoints(171, 169, 171, 169 + 450);
  Line1.SetThickness(2);
  Line1.SetLineColor(kBlack);
  // The second choice is preselected, so pressing Next without touching anything accepts the
  // recommendation, provided that a measurement was made.
  m_ChangeSettings(1).SetValue(true);
  StaticText2.onOpening = [this] { StaticText2_Open(); };
  OnButtonClick = [this](bool& handled, Enums::ButtonClickType type) { Event_OnButtonClick(handled, type); };
}

void TGT_AmbientAnalysis::Event_Opening() {
  WizardPage::Event_Opening();
  Canvas2.SetBackdrop(ClassicArtwork("TavrelXDevice", Canvas2.Width(), Canvas2.Height()));
  // Makes the next paint step measure the lead-in again; without this the label would keep the
  // width found at an earlier opening.
  fUpdatedLabel = false;
  RestyleRoomLightPage(*this, Rectangle2);
}

void TGT_AmbientAnalysis::StaticText2_Open() {
  StaticText1.SetText(W::IDS_TGT_AmbientAnalysis7());
  StaticText2.SetText(W::IDS_TGT_AmbientAnalysis());
  m_Instructions1.SetText(W::IDS_TGT_AmbientAnalysis4());
}

std::string TGT_AmbientAnalysis::GetStr5555(int64_t index) { return RoomLightRule::LevelName(index, "Str5555"); }
std::string TGT_AmbientAnalysis::GetStr5566(int64_t index) { return RoomLightRule::LevelComment(index, "Str5566"); }
std::string TGT_AmbientAnalysis::GetStr5566_Medium(int64_t index) {
  return RoomLightRule::LevelCommentWithoutBrightness(index, "Str5566");
}

// Fills the four result texts from the last measurement. For level 2, for instance, the brightness
// text gets 180 and the white point text 6500 in place of their markers.
void TGT_AmbientAnalysis::OnSetActive() {
  using M = TGT_AmbientMeasurement;
  StaticTextAmbientLevel.SetText(Filled(STRs::IDS_TGT_AmbientAnalysis1(), GetStr5555(M::gAmbientIndex)));
  StaticTextComment.SetText(Filled(W::IDS_TGT_AmbientAnalysis8(), GetStr5566(M::gAmbientIndex)));
  StaticTextBrightness.SetText(
      Filled(W::IDS_TGT_AmbientAnalysis5(), fw::Format(static_cast<double>(M::gWhiteLevelRecommendation), "##0")));
  StaticTextWhitePoint.SetText(
      Filled(STRs::IDS_TGT_AmbientAnalysis6(), fw::Format(static_cast<double>(M::gWhitePointRecommendation), "###0")));
  {
    // The page's container raises no paint of its own: its paint step runs
    // here, before the page is first seen, on a scratch picture.
    fw::Picture scratch(1, 1);
    Event_Paint(scratch.GetGraphics(), {});
  }
}

void TGT_AmbientAnalysis::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // The fitting is done once per opening: Event_Opening() clears the flag and the end of this
  // method sets it.
  if (fUpdatedLabel) return;
  // Measured in the lead-in's font at the size of the two labels.
  const fw::Font saved = g.TextFont();
  fw::Font font = StaticText1.TextFont();
  font.size = 15;
  g.SetTextFont(font);
  // The added space is measured too and becomes the gap between the lead-in and the level name.
  const double w = g.TextWidth(W::IDS_TGT_AmbientAnalysis7() + " ");
  if (StaticText1.Width() != w) {
    // Both positions are cut to whole points. With a left edge of 651 and a measured width of
    // 130.6, the lead-in becomes 130 wide and the level name starts at 781.
    StaticText1.SetWidth(static_cast<int>(w));
    StaticTextAmbientLevel.SetLeft(static_cast<int>(StaticText1.Left() + w));
  }
  // The caller's graphics get their own font back, as later drawing with them would otherwise use
  // the measuring font.
  g.SetTextFont(saved);
  fUpdatedLabel = true;
}

void TGT_AmbientAnalysis::Event_OnButtonClick(bool& handled, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Next) return;
  if (m_ChangeSettings(0).Value()) {
    // The settings selected stay.
  } else if (m_ChangeSettings(1).Value()) {
    // Without a measurement in this run there is nothing to accept: a
    // target of 0 K and 0 cd/m² is never set.
    if (TGT_AmbientMeasurement::gMeasured) AcceptRecommendation();
  } else {
    // Neither button is set, so there is no choice to act on: the page beeps and reports the click
    // as handled.
    if (HasRunningApp()) RunningApp().DoBeep();
    handled = true;
  }
  if (Globals::gGamma.GetMonitorType() != kProjector && HasRunningShell()) RunningShell().DoUpdateUtilityInfoFile();
}

// Writes the recommendation as a new, untitled target. It relies on gMeasured having been checked
// by the caller, since the recommendations are used here without a test.
void TGT_AmbientAnalysis::AcceptRecommendation() {
  using M = TGT_AmbientMeasurement;
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetTargetWhitePoint(M::gWhitePointRecommendation);
  gamma.Set(plugins::LumtraProperty::mLuminanceMode, kMeasuredLuminance);
  // The black value and both target file values are reset to -1.0 together with the new white
  // level, so that no figure from the previous target remains beside it.
  gamma.SetUserBlackLuminance(-1.0);
  gamma.SetUserWhiteLuminance(static_cast<double>(M::gWhiteLevelRecommendation));
  gamma.SetTargetFileBlackLuminance(-1.0);
  gamma.SetTargetFileWhiteLuminance(-1.0);
  gamma.SetTargetName(S::IDS_UntitledTarget());
  // Announced after the last value is set, so that whatever reacts to the change finds the
  // complete target. The tool windows are refreshed after that for the same reason.
  gamma.TargetHasChanged();
  if (HasRunningShell()) RunningShell().RefreshToolWindows();
}
