/*
 * Lets the user tick which adjustment controls a display has and keeps the answers as flags on the
 * display object and in its record. The page consists of five numbered rows of panel, picture,
 * check box and text, where a control's index is its row number. OnSetActive loads the flags into
 * the boxes, a press on a panel or box recolours the row, and OnKillActive stores the boxes and
 * decides whether the page may be left. Event_Opening closes up the rows beforehand, since one is
 * hidden and another lies off the page.
 */
#include "wizardpages/TGT_IdentifyControls.h"

#include <string>

#include "PageParts.h"
#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "displaysetup/DisplayTypeDefaults.h"
#include "fw/exceptions.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "texts/Vask3_10_WizardStringsCHANGED.h"

using namespace wizardpages;
using plugins::LumtraProperty;

namespace {

constexpr fw::Color kFormFill = fw::ColorFromHex(0x4D4D4D);
constexpr fw::Color kBorder = fw::ColorFromHex(0x2F2F2F);
// The question box centred on the display being calibrated.
constexpr int64_t kCentred = 1;

// The return type needs the word class because the page also has a method named m_controlTypeRect,
// which hides the nested type. The index given here comes back through rect.Index() in the press
// handler, so it must be the row number.
class TGT_IdentifyControls::m_controlTypeRect& AddRow(WizardPage& page, int index, int left, int top) {
  return AddFormPanel<class TGT_IdentifyControls::m_controlTypeRect>(page, "m_controlTypeRect", left, top, 450, 90,
                                                                     kFormFill, kBorder, 1, nullptr, index);
}

class TGT_IdentifyControls::m_ControlType& AddBox(WizardPage& page, HelpRectangle& row, int index, int left,
                                                  int top) {
  auto& box = page.Add<class TGT_IdentifyControls::m_ControlType>("m_ControlType", left, top, 18, 18, index);
  box.SetParent(&row);
  return box;
}

// linked is the index of the row's check box. All the boxes share the name in LinkCtl, so
// LinkCtlIndex picks the one that belongs to this text, for example 1 for brightness.
StaticTextEX& AddText(WizardPage& page, HelpRectangle& row, const std::string& name, int left, int top,
                      const std::string& text, int linked) {
  auto& label = page.Add<StaticTextEX>(name, left, top, 259, 45);
  label.SetParent(&row);
  label.SetFontName("System");
  label.SetFontSize(14);
  label.SetMultiline(true);
  label.SetSelectable(false);
  label.SetTransparent(true);
  label.SetText(text);
  label.LinkCtl = "m_ControlType";
  label.LinkCtlIndex = linked;
  label.MouseDownOnTextOnly = false;
  return label;
}

fw::Line& AddLine(WizardPage& page) {
  auto& line = page.Add<fw::Line>("Line1", 620, 169, 2, 450);
  // The line runs down the middle of its box: x 620 plus half the width of 2 is 621, and y goes
  // from 169 to 169 + 450 = 619. Change box and points together.
  line.SetPoints(621, 169, 621, 619);
  line.SetThickness(2);
  line.SetLineColor(fw::Color{0, 0, 0, 0});
  return line;
}

// An LCD or a laptop: its brightness is its backlight.
bool HasBacklightKind(int64_t kind) {
  return kind == DisplayTypeDefaults::kMonitorLCD || kind == DisplayTypeDefaults::kMonitorLaptop;
}

void Disable(fw::Control& control) {
  control.SetVisible(false);
  control.SetEnabled(false);
}

}  // namespace

TGT_IdentifyControls::m_controlTypeRect::m_controlTypeRect(TGT_IdentifyControls& page) {
  MakeMemberZeroPanel(*this, page, &TGT_IdentifyControls::m_controlTypeRect_MouseDown, kFormFill, kBorder, 1);
}

TGT_IdentifyControls::m_ControlType::m_ControlType(TGT_IdentifyControls& page) {
  MakeMemberZeroButton(*this, page, &TGT_IdentifyControls::m_ControlType_Action);
}

// Each panel must exist before the picture, box and text that take it as parent, and C++
// initialises members in the order the class declares them, not the order of this list. The rows
// start 89 apart (169, 258, 347, 436) but are 90 high, so neighbours overlap by one. Row 4 follows
// row 2 on screen because row 3 is put at 705.
TGT_IdentifyControls::TGT_IdentifyControls()
    : ScreenTitle(AddFormLabel(*this, nullptr, "ScreenTitle", 174, 81, 799, 28,
                               Vask3_10_WizardStrings::IDS_LCD_IdentifyControls(), 20, false)),
      ScreenSubTitle(AddFormLabel(*this, nullptr, "ScreenSubTitle", 182, 135, 791, 24,
                                  Vask3_10_WizardStringsCHANGED::IDS_TGT_IdentifyControls_Desktop(), 16, false)),
      m_controlTypeRect0(AddRow(*this, 0, 171, 169)),
      ContrastIcon(AddFormPicture(*this, &m_controlTypeRect0, "ContrastIcon", 171, 174, 140, 88, "BarOption_Contrast")),
      m_ControlType0(AddBox(*this, m_controlTypeRect0, 0, 336, 205)),
      TextContrast(AddText(*this, m_controlTypeRect0, "TextContrast", 366, 205,
                           Vask3_10_WizardStrings::IDS_LCD_IdentifyControls4(), 0)),
      m_controlTypeRect1(AddRow(*this, 1, 171, 258)),
      BrightnessIcon(
          AddFormPicture(*this, &m_controlTypeRect1, "BrightnessIcon", 171, 259, 140, 88, "BarOption_Brightness")),
      m_ControlType1(AddBox(*this, m_controlTypeRect1, 1, 336, 293)),
      TextBrightness(AddText(*this, m_controlTypeRect1, "TextBrightness", 366, 293,
                             Vask3_10_WizardStrings::IDS_LCD_IdentifyControls3(), 1)),
      m_controlTypeRect2(AddRow(*this, 2, 171, 347)),
      KelvinPresetsIcon(AddFormPicture(*this, &m_controlTypeRect2, "KelvinPresetsIcon", 171, 348, 140, 88,
                                       "BarOption_KelvinPresets")),
      m_ControlType2(AddBox(*this, m_controlTypeRect2, 2, 336, 383)),
      TextPresets(AddText(*this, m_controlTypeRect2, "TextPresets", 366, 383,
                          Vask3_10_WizardStrings::IDS_CLR_IdentifyControls5(), 2)),
      m_controlTypeRect3(AddRow(*this, 3, 175, 705)),
      KelvinSliderIcon(AddFormPicture(*this, &m_controlTypeRect3, "KelvinSliderIcon", 175, 708, 140, 88,
                                      "BarOption_KelvinSlider")),
      m_ControlType3(AddBox(*this, m_controlTypeRect3, 3, 340, 741)),
      TextSlider(AddText(*this, m_controlTypeRect3, "TextSlider", 370, 741,
                         Vask3_10_WizardStrings::IDS_CLR_IdentifyControls4(), 3)),
      m_controlTypeRect4(AddRow(*this, 4, 171, 436)),
      RGBSlidersIcon(
          AddFormPicture(*this, &m_controlTypeRect4, "RGBSlidersIcon", 171, 437, 140, 88, "BarOption_RGBSliders")),
      m_ControlType4(AddBox(*this, m_controlTypeRect4, 4, 336, 473)),
      TextSliders(AddText(*this, m_controlTypeRect4, "TextSliders", 366, 473,
                          Vask3_10_WizardStrings::IDS_CLR_IdentifyControls3(), 4)),
      ControlsIcon(Add<fw::Canvas>("ControlsIcon", 655, 170, 288, 288)),
      Line1(AddLine(*this)) {
  ControlsIcon.SetTransparent(true);
  ControlsIcon.SetAllowFocus(false);
  // The Kelvin slider row lies below the page and is never offered.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&m_controlTypeRect3, &KelvinSliderIcon, &m_ControlType3,
                                                            &TextSlider})
    Disable(*c);
  m_ControlType3.SetAllowFocus(false);
  // The position in both arrays is the row number, which the lookups m_controlTypeRect(row) and
  // m_ControlType(row) depend on.
  rects_ = {&m_controlTypeRect0, &m_controlTypeRect1, &m_controlTypeRect2, &m_controlTypeRect3, &m_controlTypeRect4};
  boxes_ = {&m_ControlType0, &m_ControlType1, &m_ControlType2, &m_ControlType3, &m_ControlType4};
  // rect and box refer to the controls themselves, so the handlers stay bound to them after the
  // loop. They also hold this, so the page must keep its address while its controls can raise
  // events.
  for (int64_t row = 0; row < 5; ++row) {
    HelpRectangle& rect = *rects_[static_cast<size_t>(row)];
    fw::CheckBox& box = *boxes_[static_cast<size_t>(row)];
    rect.onMouseDown = [this, &rect](int x, int y) { return m_controlTypeRect_MouseDown(rect, x, y); };
    box.onAction = [this, &box] { m_ControlType_Action(box); };
  }
  OnButtonClick = [this](bool& cancel, Enums::ButtonClickType type) { Event_OnButtonClick(cancel, type); };
}

// A press on the row turns its box over; the box recolours the row.
bool TGT_IdentifyControls::m_controlTypeRect_MouseDown(HelpRectangle& rect, int, int) {
  const int64_t row = rect.Index();
  fw::CheckBox& pressed = m_ControlType(row);
  pressed.SetValue(!pressed.Value());
  // Painted here instead of counting on SetValue to raise onAction. Should both happen the result
  // is the same, since ToggleRect reads the box and flips nothing.
  ToggleRect(row);
  return false;
}

void TGT_IdentifyControls::m_ControlType_Action(fw::CheckBox& box) { ToggleRect(box.Index()); }

// Back leaves through the same step as Next, whatever it answers.
void TGT_IdentifyControls::Event_OnButtonClick(bool&, Enums::ButtonClickType type) {
  if (type == Enums::ButtonClickType::Back) OnKillActive();
}

// A row outside 0 to 4 throws before the array is read; the hidden rows 0 and 3 are valid
// arguments.
class TGT_IdentifyControls::m_controlTypeRect& TGT_IdentifyControls::m_controlTypeRect(int64_t row) const {
  if (row < 0 || row > 4) throw fw::OutOfBoundsException("TGT_IdentifyControls.m_controlTypeRect: no row " + std::to_string(row));
  return *rects_[static_cast<size_t>(row)];
}

class TGT_IdentifyControls::m_ControlType& TGT_IdentifyControls::m_ControlType(int64_t row) const {
  if (row < 0 || row > 4) throw fw::OutOfBoundsException("TGT_IdentifyControls.m_ControlType: no row " + std::to_string(row));
  return *boxes_[static_cast<size_t>(row)];
}

const char* TGT_IdentifyControls::ControlsPictureOfKind(int64_t kind) {
  switch (kind) {
    case DisplayTypeDefaults::kMonitorLCD: return "LCD_Controls";
    case DisplayTypeDefaults::kMonitorCRT: return "CRT_Controls";
    case DisplayTypeDefaults::kMonitorProjector: return "Projector_Controls";
    case DisplayTypeDefaults::kMonitorLaptop: return "Laptop_Controls";
    default: return "";
  }
}

void TGT_IdentifyControls::Event_Opening() {
  WizardPage::Event_Opening();
  // Contrast is not offered, but its box still carries the flag from OnSetActive to OnKillActive,
  // so a stored 1 survives the visit. Row 0's panel also stays the anchor at which the visible
  // rows begin.
  m_ControlType0.SetVisible(false);
  m_controlTypeRect0.SetVisible(false);
  // The shown rows close up: RGB sliders, presets and brightness each take
  // the place of the row above.
  m_controlTypeRect4.SetPosition(m_controlTypeRect4.Left(), m_controlTypeRect2.Top());
  // The order matters, because each panel takes its neighbour's top before that neighbour moves.
  // Row 4 goes from 436 to 347, row 2 from 347 to 258 and row 1 from 258 to 169; moving row 1
  // first would pull row 2 up to 169 as well.
  m_controlTypeRect2.SetPosition(m_controlTypeRect2.Left(), m_controlTypeRect1.Top());
  m_controlTypeRect1.SetPosition(m_controlTypeRect1.Left(), m_controlTypeRect0.Top());
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control)) control->SetTextColor(ClassicColours::kText);
    if (auto* rect = dynamic_cast<HelpRectangle*>(control)) {
      rect->SetFillColor(ClassicColours::kRect);
      // This shift is relative to the present place, as is the closing up above, so a second run
      // of Event_Opening on the same page would move the rows again.
      rect->MoveBy(2, 0);
    }
  }
}

void TGT_IdentifyControls::OnSetActive() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // Exactly 1 counts as ticked. Another stored value leaves the box empty, and OnKillActive then
  // saves it as 0.
  const auto ticked = [&](LumtraProperty flag) { return gamma.Get(flag) == 1; };
  m_ControlType0.SetValue(ticked(LumtraProperty::mHasContrast));
  // One box stands for two flags: backlight on an LCD or laptop, brightness on other kinds.
  // OnKillActive has to choose by the same test, or a tick would be read from one flag and saved
  // to the other.
  m_ControlType1.SetValue(ticked(HasBacklightKind(gamma.GetMonitorType()) ? LumtraProperty::mHasBacklight
                                                                           : LumtraProperty::mHasBrightness));
  m_ControlType4.SetValue(ticked(LumtraProperty::mHasRGBSliders));
  m_ControlType3.SetValue(ticked(LumtraProperty::mHasKelvinSlider));
  m_ControlType2.SetValue(ticked(LumtraProperty::mHasKelvinPresets));
  for (int64_t row : {1, 0, 2, 3, 4}) ToggleRect(row);
  const std::string picture = ControlsPictureOfKind(gamma.GetMonitorType());
  if (!picture.empty()) ControlsIcon.SetBackdrop(ClassicArtwork(picture, ControlsIcon.Width(), ControlsIcon.Height()));
  // Kept as the page has it: every visit clears the Kelvin slider flag,
  // so the slider's adjustment page is never reached from here.
  gamma.Set(LumtraProperty::mHasKelvinSlider, 0);
  m_ControlType3.SetValue(false);
  // Offering RGB sliders takes loaded preferences, showRGBSliders switched on and a display that
  // is not a projector. The pointer is tested first, so missing preferences count as a no and are
  // not dereferenced.
  const bool offerRGB = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean("showRGBSliders") &&
                        gamma.GetMonitorType() != DisplayTypeDefaults::kMonitorProjector;
  if (!offerRGB) {
    // The flag is cleared along with the box, so a tick from an earlier visit cannot outlive the
    // hidden row and bring up the RGB question in OnKillActive.
    gamma.Set(LumtraProperty::mHasRGBSliders, 0);
    m_ControlType4.SetValue(false);
  }
  // Set in both directions, because the display or the preference may differ at the next visit and
  // the row must then come back.
  for (fw::Control* c : std::initializer_list<fw::Control*>{&TextSliders, &RGBSlidersIcon, &m_ControlType4,
                                                            &m_controlTypeRect4})
    c->SetVisible(offerRGB);
  switch (gamma.GetMonitorType()) {
    case DisplayTypeDefaults::kMonitorLCD:
    case DisplayTypeDefaults::kMonitorCRT:
      ScreenSubTitle.SetText(Vask3_10_WizardStringsCHANGED::IDS_TGT_IdentifyControls_Desktop());
      break;
    case DisplayTypeDefaults::kMonitorLaptop:
      ScreenSubTitle.SetText(Vask3_10_WizardStringsCHANGED::IDS_TGT_IdentifyControls_Laptop());
      break;
    case DisplayTypeDefaults::kMonitorProjector:
      ScreenSubTitle.SetText(Vask3_10_WizardStringsCHANGED::IDS_TGT_IdentifyControls_Projector());
      break;
    default: break;
  }
  if (onSetActive) onSetActive();
}

bool TGT_IdentifyControls::OnKillActive() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const auto flag = [](const fw::CheckBox& box) { return box.Value() ? int64_t{1} : int64_t{0}; };
  // The flags go onto the display object first, because UpdateRecord and WriteRecord are both
  // handed that object afterwards. A false result keeps the user on the page.
  gamma.Set(LumtraProperty::mHasRGBSliders, flag(m_ControlType4));
  gamma.Set(LumtraProperty::mHasKelvinSlider, flag(m_ControlType3));
  gamma.Set(LumtraProperty::mHasKelvinPresets, flag(m_ControlType2));
  gamma.Set(LumtraProperty::mHasContrast, flag(m_ControlType0));
  gamma.Set(HasBacklightKind(gamma.GetMonitorType()) ? LumtraProperty::mHasBacklight : LumtraProperty::mHasBrightness,
            flag(m_ControlType1));
  DisplayInfo::UpdateRecord(gamma);
  // A record that could not be written has been reported; the page stays
  // rather than go on as if the flags were kept. Once the user was told that
  // records cannot be kept at all, nothing is reported and the wizard goes
  // on with the flags the display object holds.
  const std::string application = Utils::GetApplicationNameForPrefsFolder();
  if (!DisplayInfo::WriteRecord("Morvaleen", application, gamma) &&
      !DisplayInfo::RecordsUnkeptTold("Morvaleen", application))
    return false;
  // The question concerns RGB sliders on an LCD or laptop; a CRT with the flag set goes straight
  // on. The answer 1 lets the page go, and other answers hold it.
  if (gamma.Get(LumtraProperty::mHasRGBSliders) == 1 && HasBacklightKind(gamma.GetMonitorType())) {
    // Kept as the page has it: Cancel stays on the page although the record
    // already holds the RGB flag.
    return OKCancelDialog::DoModal(Vask3_10_Strings::IDS_LCDRGBWarning(), true, DialogStrings::IDS_Cancel(),
                                   DialogStrings::IDS_OK(), false, "", 1, gamma.GetMonitorHandle(), kCentred) == 1;
  }
  return true;
}

// Despite the name it toggles nothing: the colour follows the box's present value, kRect when
// ticked and kLighterRect when not. Callers must therefore set the box first, and calling it again
// gives the same colour.
void TGT_IdentifyControls::ToggleRect(int64_t row) {
  m_controlTypeRect(row).SetFillColor(m_ControlType(row).Value() ? ClassicColours::kRect : ClassicColours::kLighterRect);
}
