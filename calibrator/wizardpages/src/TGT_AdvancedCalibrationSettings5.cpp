/*
 * Lets the user choose a calibration target, the ambient light setting and the grey balance mode,
 * and writes each choice straight to the current display's record. The constructor builds the
 * controls; OnSetActive then refills the lists from that record whenever the page is shown, and
 * the change handlers carry choices back. The list handlers ignore hidden lists, which is how
 * refilling is told apart from a user's pick. The action button returns to the basic page, while
 * Next has the basic page that led here confirm its display.
 */
#include "wizardpages/TGT_AdvancedCalibrationSettings5.h"

#include "PageParts.h"
#include "colour/conversions.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/form.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "fw/text.h"
#include "globals/ClassicColours.h"
#include "globals/Geometry.h"
#include "globals/Globals.h"
#include "texts/DunmorStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_StringsCHANGED.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "wizardpages/OptionCards.h"
#include "wizardpages/SettingsPage.h"
#include "wizardtargets/Popups.h"

using namespace wizardpages;

namespace {

constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
constexpr fw::Color kGreen = fw::ColorFromHex(0x00FF00);
// The values are those GetMonitorType returns, so they must not be renumbered.
enum MonitorKind : int64_t { kLCD = 0, kCRT = 1, kProjector = 2, kLaptop = 3 };

// The three panels share position, width, height and colours and differ in name and top edge.
HelpRectangle& AddPanel(fw::ControlHost& page, fw::Control& canvas, const std::string& name, int top) {
  auto& panel = AddFormPanel(page, name, 172, top, 800, 150, ClassicColours::kRect, kBlack, 1);
  panel.SetParent(&canvas);
  return panel;
}

fw::PopupMenu& AddList(fw::ControlHost& page, fw::Control& panel, const std::string& name, int left, int top) {
  auto& list = page.Add<fw::PopupMenu>(name, left, top, 235, 20);
  list.SetParent(&panel);
  return list;
}

// IsAmbientLightRecommended and IsGrayBalanceRecommended cut off this same ending before
// comparing, so the separator has to stay equal in all three places.
std::string Marked(const std::string& text, bool recommended) {
  return recommended ? text + " - " + Vask3_10_Strings::IDS_TEXT_Recommended() : text;
}

}  // namespace

TGT_AdvancedCalibrationSettings5::TGT_AdvancedCalibrationSettings5() {
  Layout();
  CreateControls();
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

void TGT_AdvancedCalibrationSettings5::Layout() {
  fw::FormStep(this, __func__);
  SetBounds(fw::Rect{0, 0, kPageWidth, kPageHeight});
}

// Each panel is created before the labels and lists placed in it, because they take it as their
// parent.
void TGT_AdvancedCalibrationSettings5::CreateControls() {
  fw::FormStep(this, __func__);
  ScreenTitle_ = &AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 798, 28,
                               Vask3_10_WizardStrings::IDS_TGT_AdvancedCalibrationSettings(), 20, false);
  Canvas3_ = &Add<fw::Canvas>("Canvas3", 171, 170, 802, 450);
  Rectangle5_ = &AddPanel(*this, Canvas3(), "Rectangle5", 170);
  m_Label2_ = &AddFormLabel(*this, &Rectangle5(), "m_Label2", 480, 214, 129, 72,
                            Vask3_10_WizardStrings::IDS_TGT_AdvancedCalibrationSettings_Target(), 16, true);
  StaticText9_ = &AddFormLabel(*this, &Rectangle5(), "StaticText9", 210, 205, 235, 24,
                               Vask3_10_Strings::IDS_TEXT_ChooseCustomTarget(), 16, false);
  m_List_ = &AddList(*this, Rectangle5(), "m_List", 210, 231);
  StaticText10_ = &AddFormLabel(*this, &Rectangle5(), "StaticText10", 481, 187, 467, 24,
                                Vask3_10_Strings::IDS_TEXT_CurrentTargetSettings(), 16, false);
  // The sample text shows the layout, one value per line; DisplayValues replaces it when the page
  // is shown.
  m_Str1_ = &AddFormLabel(*this, &Rectangle5(), "m_Str1", 621, 214, 152, 72, "2.2\r6500 K\r120", 16, true);
  Rectangle1_ = &AddPanel(*this, Canvas3(), "Rectangle1", 319);
  StaticText2_ = &AddFormLabel(*this, &Rectangle1(), "StaticText2", 210, 346, 728, 24, "", 16, true);
  m_List1_ = &AddList(*this, Rectangle1(), "m_List1", 210, 372);
  StaticText13_ = &AddFormLabel(*this, &Rectangle1(), "StaticText13", 481, 374, 467, 48,
                                Vask3_10_Strings::IDS_TEXT_AssistsInChoosing(), 14, true);
  RLSCalloutText_ = &AddFormLabel(*this, &Rectangle1(), "RLSCalloutText", 210, 421, 235, 36,
                                  DunmorStrings::kClickForRoomLightSwitching(), 14, true);
  Rectangle2_ = &AddPanel(*this, Canvas3(), "Rectangle2", 469);
  m_List2_ = &AddList(*this, Rectangle2(), "m_List2", 210, 526);
  StaticText3_ = &AddFormLabel(*this, &Rectangle2(), "StaticText3", 481, 529, 467, 24,
                               Vask3_10_Strings::IDS_TEXT_NeutralizesScreens(), 14, true);
  StaticText14_ = &AddFormLabel(*this, &Rectangle2(), "StaticText14", 210, 500, 728, 24,
                                Vask3_10_WizardStrings::IDS_TGT_GrayBalance(), 16, true);
  StaticText16_ = &AddFormLabel(*this, &Rectangle2(), "StaticText16", 481, 550, 467, 24,
                                Vask3_10_Strings::IDS_TEXT_ThisSettingIsNotRecommended(), 14, true);
  ActionButton_ = &Add<HelpPushButton>("ActionButton", 228, 627, 150, 22);
  StaticText8_ = &AddFormLabel(*this, nullptr, "StaticText8", 182, 135, 790, 24,
                               Vask3_10_Strings::IDS_TEXT_CHOOSE_AdvancedCalibrationSettings(), 16, false);
  Canvas3().SetTransparent(true);
  Canvas3().SetAllowFocus(false);
  m_Str1().SetBold(true);
  RLSCalloutText().SetBold(true);
  RLSCalloutText().SetAlignment(fw::TextAlignment::Center);
  RLSCalloutText().SetVisible(false);

  m_List1().AddRow(Vask3_10_Strings::IDS_On_Recommended());
  m_List1().AddRow(Vask3_10_Strings::IDS_Off());
  // The first rows are selected before the change handlers are attached below, so building the
  // page writes nothing to the display's record.
  m_List1().SetListIndex(0);
  m_List2().AddRow(Vask3_10_Strings::IDS_On_Recommended());
  m_List2().AddRow(Vask3_10_Strings::IDS_Off());
  m_List2().AddRow(Vask3_10_Strings::IDS_Iterative());
  m_List2().SetListIndex(0);

  ActionButton().SetCaption(Vask3_10_Strings::IDS_BasicSettings());
  // Stays hidden until OnSetActive has PlaceActionButton put it in position.
  ActionButton().SetVisible(false);
  ActionButton().onAction = [this] { ActionButton_Action(); };
  m_List().onChange = [this] { m_List_Change(); };
  m_List1().onChange = [this] { m_List1_Change(); };
  m_List2().onChange = [this] { m_List2_Change(); };
}

void TGT_AdvancedCalibrationSettings5::Event_Opening() {
  WizardPage::Event_Opening();
  StaticText2().SetText(Vask3_10_WizardStrings::IDS_TGT_AmbientLight());
  // Applies the common colours to the page, so the callout's own colour has to be set afterwards.
  ApplyClassicPageOpening(*this, 1, ClassicColours::kRect);
  // The callout keeps its own green.
  RLSCalloutText().SetTextColor(kGreen);
}

bool TGT_AdvancedCalibrationSettings5::Shown() const {
  return mSheet && mIndex >= 0 && mSheet->CurrentIndex() == mIndex;
}

// ---------------------------------------------------------------- summary

std::string TGT_AdvancedCalibrationSettings5::GammaText() {
  // The target gamma doubles as a code: 0 stands for native and -1 for a named curve, whose name
  // is shown without its suffix. Other values are printed as numbers.
  const double gamma = Globals::gGamma.GetTargetGamma();
  if (gamma == 0) return Vask3_10_Strings::IDS_Native();
  if (gamma == -1) {
    std::string name;
    Globals::gGamma.GetCurveName(name);
    Popups::RemoveSuffix(name);
    return name;
  }
  std::string text = fw::Format(gamma, "#0.00");
  // Two decimals are formatted and one trailing zero is dropped: 2.2 becomes 2.20 and then 2.2,
  // 2.25 stays, and 1 ends as 1.0.
  if (!text.empty() && text.back() == '0') text.pop_back();
  return text;
}

std::string TGT_AdvancedCalibrationSettings5::WhitePointText() {
  const int64_t kelvin = Globals::gGamma.GetTargetKelvin();
  // The value -1 must be tested before the other negatives, which hold a daylight number: -65 is
  // shown as D65.
  if (kelvin == -1) return Vask3_10_Strings::IDS_UncorrectedColor();
  if (kelvin < 0) return fw::Format(static_cast<double>(-kelvin), "\\D#");
  // Zero means that the white point is kept as a colour, not a temperature; it is normalised and
  // its first two components are shown as x and y with three decimals.
  if (kelvin == 0) {
    plugins::XYZColor target;
    Globals::gGamma.GetTargetWhitePoint(target);
    XYZColor white{target.X, target.Y, target.Z};
    ColorSpaces::XYZNormalize(white);
    return fw::Format(white.X, "\\x\\ #0.000") + " " + fw::Format(white.Y, "\\y\\ #0.000");
  }
  // A positive value is a temperature, so 6500 is shown as 6500K.
  return fw::Format(static_cast<double>(kelvin), "#\\K");
}

std::string TGT_AdvancedCalibrationSettings5::BrightnessText() {
  // A luminance target counts only in mode 1; in other modes the display keeps its native
  // brightness. Within mode 1, -1 means that the value is not yet known.
  if (Globals::gGamma.Get(plugins::LumtraProperty::mLuminanceMode) != 1) return Vask3_10_Strings::IDS_Native();
  const double luminance = Globals::gGamma.GetTargetWhiteLuminance();
  if (luminance == -1) return Vask3_10_Strings::IDS_ToBeDetermined();
  return fw::Format(luminance, "#0");
}

// The order of gamma, white point and brightness has to match the lines of the label beside it,
// m_Label2.
void TGT_AdvancedCalibrationSettings5::DisplayValues() {
  m_Str1().SetText(GammaText() + "\r" + WhitePointText() + "\r" + BrightnessText());
}

// Works like SettingsPage::IsAmbientLightRecommended but groups the monitors differently: LCD and
// laptop go together here, CRT and projector get off. An unknown type marks no row.
bool TGT_AdvancedCalibrationSettings5::IsGrayBalanceRecommended(std::string entry) {
  const std::string mark = " - " + Vask3_10_Strings::IDS_TEXT_Recommended();
  if (const int64_t at = fw::FindIgnoringCase(entry, mark); at > 0)
    entry = fw::Characters(entry, 1, at - 1) + fw::Characters(entry, at + fw::CharacterCount(mark));
  std::string recommended;
  switch (Globals::gGamma.GetMonitorType()) {
    case kLCD:
    case kLaptop: recommended = Vask3_10_StringsCHANGED::IDS_Faster(); break;
    case kCRT:
    case kProjector: recommended = Vask3_10_Strings::IDS_Off(); break;
    default: return false;
  }
  return fw::EqualsIgnoringCase(entry, recommended);
}

// -------------------------------------------------------- showing, leaving

void TGT_AdvancedCalibrationSettings5::RefillTargets() {
  // The page is hidden while the target list is rebuilt and shown again before the current target
  // is selected. The summary comes from the display's record, not from the list, so it can be
  // written in between.
  SetVisible(false);
  Popups::TargetPopup_Setup(m_List());
  SetVisible(true);
  DisplayValues();
  Popups::TargetPopup_SetToCurrentTarget(m_List());
}

void TGT_AdvancedCalibrationSettings5::OnSetActive() {
  SettingsPage::PlaceActionButton(ActionButton());
  RefillTargets();
  // ActionButton_Action sets this flag on the way back; without the reset a later Next would skip
  // confirming the display.
  mBasic = false;

  const plugins::Lumtra& gamma = Globals::gGamma;
  // Both lists are rebuilt and selected hidden, so that neither handler
  // takes the page's own changes for the user's (a cleared list must not
  // turn into "off").
  m_List1().SetVisible(false);
  m_List1().RemoveAllRows();
  // Rows run opposite to the stored values: row 0 is automatic and stored as 2, row 1 is on and
  // stored as 1, row 2 is off and stored as 0. m_List1_Change relies on this order.
  m_List1().AddRow(Vask3_10_Strings::IDS_RoomLightSwitching_Automatic());
  for (const std::string& text : {Vask3_10_Strings::IDS_On(), Vask3_10_Strings::IDS_Off()})
    m_List1().AddRow(Marked(text, SettingsPage::IsAmbientLightRecommended(text)));
  const int64_t ambient = gamma.Get(plugins::LumtraProperty::mAmbientLight);
  // A stored value other than 2 or 1 selects off.
  m_List1().SetListIndex(ambient == 2 ? 0 : ambient == 1 ? 1 : 2);
  m_List1().SetVisible(true);
  // A projector cannot have its ambient light setting changed here, though the stored value is
  // still shown.
  m_List1().SetEnabled(gamma.GetMonitorType() != kProjector);

  m_List2().SetVisible(false);
  m_List2().RemoveAllRows();
  for (const std::string& text : {Vask3_10_StringsCHANGED::IDS_Better(), Vask3_10_StringsCHANGED::IDS_Faster(),
                                  Vask3_10_Strings::IDS_Off()})
    m_List2().AddRow(Marked(text, IsGrayBalanceRecommended(text)));
  const int64_t grey = gamma.Get(plugins::LumtraProperty::mGrayBalanced);
  // The rows stand for 2, 1 and 0 in that order. An unexpected value selects nothing, so the list
  // does not claim a mode the record does not hold.
  m_List2().SetListIndex(grey == 2 ? 0 : grey == 1 ? 1 : grey == 0 ? 2 : -1);
  m_List2().SetVisible(true);

  if (!fExpansionDone) {
    // Fitted once, before the page is first seen, in the label's font.
    fw::Picture scratch(1, 1);
    Utils::ExpandStaticText(&scratch.GetGraphics(), &StaticText9(), false);
    fExpansionDone = true;
  }
}

bool TGT_AdvancedCalibrationSettings5::OnKillActive() { return true; }

// The target list is refilled on activation, but not when the gap check refuses it or another page
// is showing.
void TGT_AdvancedCalibrationSettings5::Event_Activate() {
  if (ActivationDue(tThen, kActivationGapMicroseconds) && Shown()) RefillTargets();
}

// ------------------------------------------------------------------ lists

void TGT_AdvancedCalibrationSettings5::m_List_Change() {
  const int index = m_List().ListIndex();
  if (!m_List().Visible() || index < 0) return;
  const std::string text = m_List().Text();
  // An untitled target is the current, unnamed set of values, so picking it leaves the record as
  // it is.
  if (fw::EqualsIgnoringCase(text, Vask3_10_Strings::IDS_UntitledTarget()) || Popups::IsUntitledTargetName(text))
    return;
  if (text == "-" && index >= 1) {
    // The row above is chosen instead, through the change this raises.
    m_List().SetListIndex(index - 1);
    return;
  }
  // The choice is applied first and the summary read back from the record afterwards; the other
  // way round it would show the old target.
  Popups::TargetPopup_Hit(m_List(), index, text);
  DisplayValues();
}

void TGT_AdvancedCalibrationSettings5::m_List1_Change() {
  if (!m_List1().Visible()) return;
  const int index = m_List1().ListIndex();
  // Anything but rows 0 and 1 is stored as 0, including -1 for no selection. That is why the
  // visibility test above matters while the list is being rebuilt.
  Globals::gGamma.Set(plugins::LumtraProperty::mAmbientLight, index == 0 ? 2 : index == 1 ? 1 : 0);
}

void TGT_AdvancedCalibrationSettings5::m_List2_Change() {
  if (!m_List2().Visible()) return;
  const int index = m_List2().ListIndex();
  if (index < 0 || index > 2) return;
  // Turns the row back into the stored value, the reverse of the selection in OnSetActive: row 0
  // gives 2, row 1 gives 1, row 2 gives 0. The range test keeps a missing selection from being
  // stored as 3.
  Globals::gGamma.Set(plugins::LumtraProperty::mGrayBalanced, 2 - index);
}

// ---------------------------------------------------------------- buttons

void TGT_AdvancedCalibrationSettings5::ActionButton_Action() {
  // The flag is set before the button is pressed, so that Event_OnButtonClick already sees a
  // return to the basic page.
  mBasic = true;
  // Pressing the sheet's own Back button takes the same path as a user's click; WP_Back serves
  // when the control is missing or of another class.
  if (auto* back = dynamic_cast<fw::PushButton*>(Sheet().backButton)) back->Press();
  else WP_Back();
}

void TGT_AdvancedCalibrationSettings5::Event_OnButtonClick(bool& /*cancel*/, Enums::ButtonClickType type) {
  if (type != Enums::ButtonClickType::Next || mBasic) return;
  // Leaving forward confirms the display chosen on the basic page that led
  // here; that also clears its advanced flag.
  const std::string firstCal = DisplayInfo::GetValue(Globals::gGamma, "FirstCal", "");
  int64_t basic = -1;
  // FirstCal tells which basic page led here: 1 goes with page 21, anything else with page 47, and
  // that page's shared advanced flag must be set too. If neither pair fits, the user came another
  // way and no display needs confirming.
  if (firstCal != "1" && TGT_RecalibrationSettingsShared::mAdvanced) basic = 47;
  else if (firstCal == "1" && TGT_CalibrationSettingsShared::mAdvanced) basic = 21;
  if (basic < 0) return;
  // The cast gives null for an empty slot or a page of another class, and the confirmation is then
  // skipped.
  if (auto* page = dynamic_cast<SettingsPage*>(Sheet().mPage[static_cast<size_t>(basic)]))
    page->OnMonitorSelectKillActive();
}
