/*
 * Lets the user choose gamma, white point and brightness for the calibration, and routes to the
 * advanced settings when asked. The constructor builds the controls and hands the common ones to
 * the SettingsPage base; Event_Opening() then arranges the panels, and OnSetActive() refills the
 * lists from the current target at every showing. A change in one of the three target lists goes
 * to the matching Popups function, except while m_supressHit is set because the code itself is
 * filling them. The room-light value is written separately, when Next is clicked.
 */
#include "wizardpages/TGT_CalibrationSettings.h"

#include "PageParts.h"
#include "fw/form.h"
#include "fw/text.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "periphery/Pictures.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardpages/OptionCards.h"
#include "wizardtargets/Popups.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr int kListHeight = 20;

HelpRectangle& AddPanel(fw::ControlHost& page, const std::string& name, int left, int top, int width, int height,
                        double border = 1) {
  // The fill is the classic panel colour, set when the page opens.
  return AddFormPanel(page, name, left, top, width, height, ClassicColours::kRect, kBlack, border);
}

fw::PopupMenu& AddList(fw::ControlHost& page, fw::Control& panel, const std::string& name, int left, int top) {
  auto& list = page.Add<fw::PopupMenu>(name, left, top, 248, kListHeight);
  list.SetParent(&panel);
  return list;
}

// Centres a control of a target panel vertically in a panel of height H
// whose top is T (truncated, as the form's positions are whole points).
void Centre(fw::Control& control, double H, double T) {
  // A list 20 high in a panel 88 high at 360 lands at (88 - 20) / 2 + 360 = 394.
  control.SetTop(static_cast<int>((H - control.Height()) / 2 + T));
}

}  // namespace

// The base receives the shared mAdvanced flag. Layout() sets the page bounds before
// CreateControls() places anything on the page.
TGT_CalibrationSettings::TGT_CalibrationSettings() : SettingsPage(TGT_CalibrationSettingsShared::mAdvanced) {
  Layout();
  CreateControls();
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

void TGT_CalibrationSettings::Layout() {
  fw::FormStep(this, __func__);
  SetBounds(fw::Rect{0, 0, kPageWidth, kPageHeight});
}

// Creates the controls and stores their addresses in the pointer members. The accessors, such as
// RectangleGamma(), depend on these pointers, so a panel has to be created before the list or
// label that names it as parent.
void TGT_CalibrationSettings::CreateControls() {
  fw::FormStep(this, __func__);
  ScreenTitle_ = &AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStrings::IDS_TGT_CalibrationSettings(), 20, false);
  ActionButton_ = &Add<HelpPushButton>("ActionButton", 228, 630, 175, 22);
  StaticText8_ = &AddFormLabel(*this, nullptr, "StaticText8", 182, 135, 790, 24,
                               Vask3_10_Strings::IDS_TEXT_CHOOSE_TARGET_VALUE(), 16, false);
  Line1_ = &Add<fw::Line>("Line1", 620, 169, 2, 450);
  AmbientLightHelpLabel_ = &AddFormLabel(*this, nullptr, "AmbientLightHelpLabel", 647, 565, 316, 42,
                                         Vask3_10_Strings::IDS_TEXT_AssistsInChoosing(), 14, true);
  // The four setting panels are 66 high but stand only 63 to 65 apart, so neighbouring borders
  // overlap instead of forming a double line.
  RectangleAmbientLight_ = &AddPanel(*this, "RectangleAmbientLight", 171, 552, 450, 66);
  StaticTexAmbientlight_ =
      &AddFormLabel(*this, &RectangleAmbientLight(), "StaticTexAmbientlight", 201, 573, 128, 24, "", 16, true);
  m_ListAmbientLight_ = &AddList(*this, RectangleAmbientLight(), "m_ListAmbientLight", 334, 573);
  QuestionHelpLink_ = &Add<HelpCanvas>("QuestionHelpLink", 590, 571, 24, 24);
  RectangleLuminance_ = &AddPanel(*this, "RectangleLuminance", 171, 488, 450, 66);
  m_ListLuminance_ = &AddList(*this, RectangleLuminance(), "m_ListLuminance", 334, 510);
  StaticTextLuminance_ = &AddFormLabel(*this, &RectangleLuminance(), "StaticTextLuminance", 201, 510, 128, 24,
                                       Vask3_10_Strings::IDS_Brightness(), 16, true);
  RectangleWhitePoint_ = &AddPanel(*this, "RectangleWhitePoint", 171, 423, 450, 66);
  StaticTextWhitePoint_ = &AddFormLabel(*this, &RectangleWhitePoint(), "StaticTextWhitePoint", 201, 446, 128, 24,
                                        Vask3_10_Strings::IDS_WhitePoint(), 16, true);
  m_ListWhitePoint_ = &AddList(*this, RectangleWhitePoint(), "m_ListWhitePoint", 334, 446);
  RectangleGamma_ = &AddPanel(*this, "RectangleGamma", 171, 360, 450, 66);
  StaticTextGamma_ = &AddFormLabel(*this, &RectangleGamma(), "StaticTextGamma", 201, 384, 128, 24,
                                   Vask3_10_Strings::IDS_Gamma(), 16, true);
  m_ListGamma_ = &AddList(*this, RectangleGamma(), "m_ListGamma", 334, 384);
  RectangleText_ = &AddPanel(*this, "RectangleText", 171, 169, 450, 192);
  StaticText7_ = &AddFormLabel(*this, &RectangleText(), "StaticText7", 201, 233, 384, 86,
                               Vask3_10_Strings::IDS_TEXT_RECOMMENDED_TARGET_SETTINGS(), 14, true);
  StaticText2_ = &AddFormLabel(*this, &RectangleText(), "StaticText2", 192, 204, 421, 24,
                               Vask3_10_Strings::IDS_TEXT_FULL_CALIBRATION(), 16, true);
  LastCalibrationDateLabel_ =
      &AddFormLabel(*this, nullptr, "LastCalibrationDateLabel", 660, 417, 300, 20, "", 14, false);
  MonitorIcon_ = &Add<fw::Canvas>("MonitorIcon", 710, 268, 174, 144);
  ProfileNameLabel_ = &AddFormLabel(*this, nullptr, "ProfileNameLabel", 660, 446, 300, 40, "", 14, true);
  m_selectMonitorRect_ = &AddPanel(*this, "m_selectMonitorRect", 645, 189, 300, 75, 0);
  m_selectMonitorControl_ =
      &Add<SelectMonitorControl>("m_selectMonitorControl", 661, 239, 267, SelectMonitorControl::kHeight);
  StaticText11_ = &AddFormLabel(*this, &m_selectMonitorRect(), "StaticText11", 661, 194, 267, 40,
                                Vask3_10_Strings::IDS_TEXT_SELECT_MONITOR(), 16, true);
  m_DisplayTech_ = &AddFormLabel(*this, nullptr, "m_DisplayTech", 625, 495, 352, 20, "Gamut/Backlight", 14, false);
  // The base works on these eight controls, so the call has to come after the last of them has
  // been created.
  BindSettingsControls(m_ListGamma(), m_ListWhitePoint(), m_ListLuminance(), m_DisplayTech(), m_selectMonitorControl(),
                       MonitorIcon(), LastCalibrationDateLabel(), ProfileNameLabel());

  ActionButton().SetCaption(Vask3_10_Strings::IDS_AdvancedSettings());
  ActionButton().onAction = [this] { ActionButton_Action(); };

  Line1().SetPoints(621, 169, 621, 619);
  Line1().SetThickness(2);
  Line1().SetLineColor(kBlack);

  AmbientLightHelpLabel().SetVisible(false);
  // These two rows only serve until the first showing: FillRoomLightList() replaces them with
  // three, and the meaning of the row numbers changes with that.
  m_ListAmbientLight().AddRow(Vask3_10_Strings::IDS_On_Recommended());
  m_ListAmbientLight().AddRow(Vask3_10_Strings::IDS_Off());
  m_ListAmbientLight().SetListIndex(0);
  m_ListAmbientLight().onChange = [this] { m_ListAmbientLight_Change(); };

  QuestionHelpLink().SetParent(&RectangleAmbientLight());
  QuestionHelpLink().SetTransparent(true);
  QuestionHelpLink().SetAllowFocus(false);
  QuestionHelpLink().SetBackdrop(QuestionButton24());
  QuestionHelpLink().onMouseEnter = [this] { QuestionHelpLink_MouseEnter(); };
  QuestionHelpLink().onMouseExit = [this] { QuestionHelpLink_MouseExit(); };
  // Reporting the press as taken is what brings the mouse-up here, and the help opens on the
  // mouse-up.
  QuestionHelpLink().onMouseDown = [this](int, int) { return QuestionHelpLink_MouseDown(); };
  QuestionHelpLink().onMouseUp = [this](int, int) { QuestionHelpLink_MouseUp(); };

  for (fw::Label* centred : {&LastCalibrationDateLabel(), &ProfileNameLabel(), &m_DisplayTech()})
    centred->SetAlignment(fw::TextAlignment::Center);
  MonitorIcon().SetTransparent(true);
  MonitorIcon().SetAllowFocus(false);

  m_selectMonitorControl().SetParent(&m_selectMonitorRect());
  m_selectMonitorControl().SetWidth(267);
  // Starts hidden; OnSetActive() shows it when more than one display is tracked.
  m_selectMonitorControl().SetVisible(false);

  // The target lists get their handlers last, after the setup in this method, so nothing done here
  // can reach the Popups functions.
  m_ListGamma().onChange = [this] { m_ListGamma_Change(); };
  m_ListWhitePoint().onChange = [this] { m_ListWhitePoint_Change(); };
  m_ListLuminance().onChange = [this] { m_ListLuminance_Change(); };
}

// Prepares the page for showing: fills the gamma list, spreads the panels and adapts the layout to
// long labels. Sizes and positions are changed relative to their current values, so a second run
// on the same controls would shift them again.
void TGT_CalibrationSettings::Event_Opening() {
  WizardPage::Event_Opening();
  Popups::GammaPopup_Setup(m_ListGamma());

  // The room-light panel is hidden; its height goes to the three target
  // panels, which move down and centre their list and label again.
  const int share = RectangleAmbientLight().Height() / 3;
  RectangleAmbientLight().SetVisible(false);
  // With the heights from CreateControls() the share is 66 / 3 = 22, and the panels grow from 66
  // to 88.
  const int H = RectangleGamma().Height() + share;
  RectangleGamma().SetHeight(H);
  // One point taller than the other two, which brings the bottom edge of the stack to 532 + 89 =
  // 621.
  RectangleLuminance().SetHeight(H + 1);
  RectangleWhitePoint().SetHeight(H);
  struct Panel {
    HelpRectangle& rect;
    fw::PopupMenu& list;
    fw::Label& label;
    int moves;  // shares it moves down
  };
  for (const Panel& p : {Panel{RectangleGamma(), m_ListGamma(), StaticTextGamma(), 0},
                         Panel{RectangleWhitePoint(), m_ListWhitePoint(), StaticTextWhitePoint(), 1},
                         Panel{RectangleLuminance(), m_ListLuminance(), StaticTextLuminance(), 2}}) {
    // A panel moves down by the growth of the panels above it: gamma stays at 360, white point
    // goes from 423 to 445 and brightness from 488 to 532.
    const int T = p.rect.Top() + p.moves * share;
    p.rect.SetTop(T);
    Centre(p.list, H, T);
    Centre(p.label, H, T);
  }

  const std::string language = InterfaceLanguage();
  if (language == "DEU" || language == "RUS") {
    for (fw::PopupMenu* list : {&m_ListGamma(), &m_ListLuminance(), &m_ListWhitePoint(), &m_ListAmbientLight()}) {
      // The left edge moves right and the width shrinks by the same 25, so the right edge stays at
      // 334 + 248 = 359 + 223 = 582 and the labels gain room.
      list->SetLeft(list->Left() + 25);
      list->SetWidth(list->Width() - 25);
    }
    for (fw::Label* label : {&StaticTextGamma(), &StaticTextLuminance(), &StaticTextWhitePoint()})
      label->SetFontSize(14);
    // 128 + 25 = 153 wide from 201 ends at 354, still short of the list, which now begins at 359.
    StaticTexAmbientlight().SetWidth(StaticTexAmbientlight().Width() + 25);
    StaticTexAmbientlight().SetFontSize(14);
  }

  StaticTexAmbientlight().SetText(Vask3_10_WizardStrings::IDS_TGT_AmbientLight());
  QuestionHelpLink().SetVisible(false);

  ApplyClassicPageOpening(*this, 1, ClassicColours::kRect);
}

// ------------------------------------------------------------------ lists

void TGT_CalibrationSettings::m_ListLuminance_Change() {
  // OnSetActive() and OnMonitorSelectPopupChange() set the flag while they fill the lists. Without
  // the test, selecting the current value in code would be treated like a choice by the user.
  if (!m_supressHit)
    ValueListChange(m_ListLuminance(),
                    [this](const std::string& text) { Popups::LuminancePopup_Hit(m_ListLuminance(), text); });
}

void TGT_CalibrationSettings::m_ListWhitePoint_Change() {
  if (!m_supressHit)
    ValueListChange(m_ListWhitePoint(),
                    [this](const std::string& text) { Popups::WhitePointPopup_Hit(m_ListWhitePoint(), text); });
}

// The row is taken over when the user goes on.
void TGT_CalibrationSettings::m_ListAmbientLight_Change() {}

void TGT_CalibrationSettings::m_ListGamma_Change() {
  if (!m_supressHit)
    GammaListChange(m_ListGamma(),
                    [this](int index, const std::string& text) { Popups::GammaPopup_Hit(m_ListGamma(), index, text); });
}

// ---------------------------------------------------------------- buttons

void TGT_CalibrationSettings::Event_OnButtonClick(bool& /*cancel*/, Enums::ButtonClickType type) {
  // The room-light value is stored on Next alone; leaving by another button keeps the old one.
  if (type != Enums::ButtonClickType::Next) return;
  // Row 0 automatic switching, row 1 on, anything else off.
  int64_t ambient = 0;
  // The reverse of the mapping in FillRoomLightList(), and the two must be changed together: rows
  // 0, 1 and 2 stand for the values 2, 1 and 0. No selection is stored as 0 as well.
  if (m_ListAmbientLight().ListIndex() == 0)
    ambient = 2;
  else if (m_ListAmbientLight().ListIndex() == 1)
    ambient = 1;
  Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, ambient);
}

void TGT_CalibrationSettings::ActionButton_Action() {
  // Has to be set before the press, because the press may run OnKillActive() and the routing at
  // once, and OnKillActive() reads the flag.
  mAdvanced = true;
  // The wizard's own Next: the routing then leads to the advanced settings.
  if (auto* next = dynamic_cast<fw::PushButton*>(Sheet().nextButton)) next->Press();
  else WP_Next();
}

void TGT_CalibrationSettings::QuestionHelpLink_MouseEnter() { SetCursor(fw::MouseCursor::FingerPointer); }

void TGT_CalibrationSettings::QuestionHelpLink_MouseExit() { SetCursor(fw::MouseCursor::Arrow); }

bool TGT_CalibrationSettings::QuestionHelpLink_MouseDown() { return true; }

void TGT_CalibrationSettings::QuestionHelpLink_MouseUp() { WP_Help(); }

// -------------------------------------------------------- showing, leaving

void TGT_CalibrationSettings::OnSetActive() {
  // This page moves to second place in the tab order and the Next button to first.
  Sheet().SetTabIndex(1);
  if (fw::Control* next = Sheet().nextButton) next->SetTabIndex(0);
  PlaceActionButton(ActionButton());
  m_ListGamma().SetVisible(true);
  m_ListLuminance().SetVisible(true);

  // The white point and brightness lists are first filled and then set to the current target,
  // since a row can be selected only once it exists. The gamma list was filled in Event_Opening()
  // and just needs its selection.
  m_supressHit = true;
  Popups::WhitePointPopup_Setup(m_ListWhitePoint());
  Popups::LuminancePopup_Setup(m_ListLuminance());
  Popups::GammaPopup_SetToCurrentTarget(m_ListGamma());
  Popups::WhitePointPopup_SetToCurrentTarget(m_ListWhitePoint());
  Popups::LuminancePopup_SetToCurrentTarget(m_ListLuminance());
  m_supressHit = false;

  m_multipleMonitors = Globals::gGammaTracker.GetCount() > 1;
  // If the page was left through the advanced button, OnKillActive() did not close down the
  // display selector, so with the flag still set it is not started a second time here.
  if (m_multipleMonitors && !mAdvanced) m_selectMonitorControl().OnSetActive();
  for (fw::Control* c : std::initializer_list<fw::Control*>{&m_selectMonitorRect(), &m_selectMonitorControl(),
                                                            &LastCalibrationDateLabel(), &ProfileNameLabel()})
    c->SetVisible(m_multipleMonitors);

  ShowLastCalibration();

  // Cleared after the test above has used it. From here on, an ordinary Next counts as one without
  // the advanced settings.
  mAdvanced = false;
  SetMonitorPicture();
  FillRoomLightList();
  // Type 2 is the one that TGT_AmbientAnalysis names kProjector; for it the room-light list cannot
  // be changed.
  m_ListAmbientLight().SetEnabled(Globals::gGamma.GetMonitorType() != 2);
  // Hidden before SetDisplayTech() runs, so the label of an earlier display does not linger if
  // that call has nothing to show.
  m_DisplayTech().SetVisible(false);
  SetDisplayTech();
}

// Rebuilds the rows from scratch, so repeated showings do not pile up duplicates, and then selects
// the row of the stored value.
void TGT_CalibrationSettings::FillRoomLightList() {
  const auto marked = [](const std::string& text) {
    // The recommended row reads, for instance, "On - Recommended", while a row that is not
    // recommended keeps its plain text.
    return IsAmbientLightRecommended(text) ? text + " - " + Vask3_10_Strings::IDS_TEXT_Recommended() : text;
  };
  m_ListAmbientLight().RemoveAllRows();
  m_ListAmbientLight().AddRow(Vask3_10_Strings::IDS_RoomLightSwitching_Automatic());
  m_ListAmbientLight().AddRow(marked(Vask3_10_Strings::IDS_On()));
  m_ListAmbientLight().AddRow(marked(Vask3_10_Strings::IDS_Off()));
  const int64_t ambient = Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight);
  // 2 selects row 0 and 1 selects row 1; any other stored value shows as off in row 2.
  m_ListAmbientLight().SetListIndex(ambient == 2 ? 0 : ambient == 1 ? 1 : 2);
}

bool TGT_CalibrationSettings::OnKillActive() {
  m_ListGamma().SetVisible(false);
  m_ListWhitePoint().SetVisible(false);
  // Skipped on the way to the advanced settings, the counterpart of the test in OnSetActive().
  if (!mAdvanced) m_selectMonitorControl().OnKillActive();
  return true;
}

// Another display can have another target, so the lists are brought in line with it under the same
// suppression as in OnSetActive(). The gamma rows stay as they are; only their selection changes.
void TGT_CalibrationSettings::OnMonitorSelectPopupChange() {
  m_supressHit = true;
  Popups::WhitePointPopup_Setup(m_ListWhitePoint());
  Popups::LuminancePopup_Setup(m_ListLuminance());
  mAdvanced = false;
  Popups::GammaPopup_SetToCurrentTarget(m_ListGamma());
  Popups::WhitePointPopup_SetToCurrentTarget(m_ListWhitePoint());
  Popups::LuminancePopup_SetToCurrentTarget(m_ListLuminance());
  m_supressHit = false;
  SetDisplayTech();
}

// Hides the same two lists as OnKillActive(), but leaves the display selector running because the
// page is not being left.
void TGT_CalibrationSettings::BeforeEDI() {
  m_ListGamma().SetVisible(false);
  m_ListWhitePoint().SetVisible(false);
}
