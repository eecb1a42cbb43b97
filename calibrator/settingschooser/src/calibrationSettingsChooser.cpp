/*
 * Builds the settings panel's controls and carries values between them and the display object
 * Globals::gGamma, which holds the settings. The init methods refill a pop-up or set a radio box
 * from the stored value; brightnessPopupSetSelectionIntoGamma and gGammaObjectSet go the other way
 * and then refresh the open windows. Brightness and grey-balance selections made by code run under
 * a Lock on the pop-up, so that they are not taken for a user's choice. brightnessEntry_ keeps the
 * entry that a cancelled brightness sheet returns to, and brightnessHasCustom has to agree with
 * what the brightness list holds.
 */
#include "settingschooser/calibrationSettingsChooser.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "colour/integer.h"
#include "curves/CurveWindows.h"
#include "customsettings/modalOtherBrightness.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "panel_entries.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "periphery/Pictures.h"
#include "tasks/TargetCurve.h"
#include "texts/DialogStrings.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/Vask3_10_WizardStrings.h"
#include "toolkit/lock_update.h"
#include "tune/TavrelTune.h"

// The three refresh hooks are static, so all panels share them. Callers test a hook for emptiness
// before the call, so one may be cleared to switch that refresh off.
std::function<void()> calibrationSettingsChooser::refreshInformation = [] {
  if (HasRunningShell()) RunningShell().RefreshInformation();
};
std::function<void()> calibrationSettingsChooser::refreshCurves = CurveWindows::RedrawViewer;
std::function<void()> calibrationSettingsChooser::refreshCurvesEdit = CurveWindows::RedrawEditor;

namespace {

using TavrelUI::OmbrixPopupMenu;
using TavrelUI::OmbrixPopupMenuItem;
using namespace settings_panel;

constexpr int kPopupHeight = 32, kLabelHeight = 20, kBoxHeight = 22;
constexpr int kTargetMenuWidth = 289;
constexpr int kGrayBalanceTops[] = {544, 578, 612};

// Luminance modes: no luminance target; calibrate to the target white.
constexpr int64_t kLumVisual = 0, kLumMeasured = 1;
// The question box's placement: centred on the display.
constexpr int64_t kCentred = 1;

// A luminance as a whole number of cd/m², cut toward zero; NaN gives 0 and
// values beyond the integer range stop at its ends.
int64_t WholeLuminance(double luminance) { return colour::TruncToInt64(luminance); }

// Sets the display object's white luminance target the way the panel
// writes a chosen brightness: the user's white, no black target, none from a
// target file, calibrate to it.
void WriteLuminance(double luminance) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetUserWhiteLuminance(luminance);
  // -1 stands for no value, the same number brightnessPopupSetSelectionFromGamma reads as no
  // target.
  gamma.SetUserBlackLuminance(-1);
  gamma.SetTargetFileWhiteLuminance(-1);
  gamma.SetTargetFileBlackLuminance(-1);
  // The mode has to go with the value: in any other mode brightnessPopupSetSelectionFromGamma
  // shows the last entry, whatever luminance is stored.
  gamma.Set(plugins::LumtraProperty::mLuminanceMode, kLumMeasured);
}

}  // namespace

// Creates the controls with fixed starting choices and reads nothing from the display object;
// stored values come in later through the init methods. Handlers are attached after the last
// control exists, so the SetText, SetValue and SetVisible calls here cannot reach them. The
// handlers capture this, so the panel must stay at its address while its controls live.
calibrationSettingsChooser::calibrationSettingsChooser() {
  namespace S = TavrelUI::Strings::CalibrationSettings;
  namespace C = TavrelUI::Strings::Common;
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorGroup(fw::ColorFromHex(0xFFFFFF)));
  SetHasShadow(true);

  const int L = kLeftColumn, LW = kLeftWidth, R = kRightColumn, RW = kRightWidth;
  auto popup = [this](const std::string& name, int left, int top, int width) {
    auto* menu = &Add<OmbrixPopupMenu>(name, left, top, width, kPopupHeight);
    menu->SetUnselectedText("");
    return menu;
  };

  // 1 ... 36 in creation order; the handlers are attached at the end.
  separatorVerticalMid = &Add<TavrelUI::OmbrixSeparator>("separatorVerticalMid", 457, 10, 1, kHeight - 20);
  headerBasic = &Add<TavrelUI::OmbrixHeaderSmall>("headerBasic", L, 10, LW, 24);
  headerBasic->SetText(S::Basic::Header());
  labelWhitePoint = &Add<TavrelUI::OmbrixHeaderControl>("labelWhitePoint", L, 116, LW, kLabelHeight);
  labelWhitePoint->SetText(C::WhitePointText());
  menuWhitePoint = popup("menuWhitePoint", L, 140, LW);
  labelBrightness = &Add<TavrelUI::OmbrixHeaderControl>("labelBrightness", L, 186, LW, kLabelHeight);
  labelBrightness->SetText(S::Basic::BrightnessLabel());
  menuBrightness = popup("menuBrightness", L, 210, LW);
  labelRoomLight = &Add<TavrelUI::OmbrixHeaderSmall>("labelRoomLight", L, 296, LW, 24);
  labelRoomLight->SetText(S::Basic::RoomLightLabel());
  // The index is the place in roomLight_, not the stored value: roomLightInit maps stored 2 to
  // index 1, stored 0 to index 2 and the rest to index 0.
  roomLight_[0] = &AddMember<class valueRoomLight>("valueRoomLight", 0, "roomLight", L, 331, LW, C::OnText(), C::RecommendedSubText(), true);
  roomLight_[1] = &AddMember<class valueRoomLight>("valueRoomLight", 1, "roomLight", L, 365, LW, S::Basic::AutomaticRoomLightSwitchingText(),
                             "", false);
  roomLight_[2] = &AddMember<class valueRoomLight>("valueRoomLight", 2, "roomLight", L, 431, LW, S::Basic::OffText(), "", false);
  labelGammaCurve = &Add<TavrelUI::OmbrixHeaderControl>("labelGammaCurve", L, 46, LW, kLabelHeight);
  labelGammaCurve->SetText(S::Basic::GammaLabel());
  menuGammaCurve = popup("menuGammaCurve", L, 70, LW);
  labelTarget = &Add<TavrelUI::OmbrixHeaderControl>("labelTarget", R, 60, RW, kLabelHeight);
  labelTarget->SetText(S::Advanced::TargetLabel());
  menuTarget = popup("menuTarget", R, 87, kTargetMenuWidth);
  // Here too index and stored value differ: indexes 0, 1 and 2 stand for stored 1, 2 and 0, as
  // grayBalanceInit shows.
  grayBalance_[0] = &AddMember<class valueGrayBalance>("valueGrayBalance", 0, "grayBalance", 172, kGrayBalanceTops[0], 426,
                               S::Advanced::GrayFasterText(), C::RecommendedSubText(), true);
  grayBalance_[1] = &AddMember<class valueGrayBalance>("valueGrayBalance", 1, "grayBalance", 172, kGrayBalanceTops[1], 426,
                               S::Advanced::GrayBetterText(), "", false);
  grayBalance_[2] = &AddMember<class valueGrayBalance>("valueGrayBalance", 2, "grayBalance", 172, kGrayBalanceTops[2], 426, C::OffText(), "",
                               false);
  headerAdvanced = &Add<TavrelUI::OmbrixHeaderSmall>("headerAdvanced", R, 10, RW, 24);
  headerAdvanced->SetText(S::Advanced::Header());
  labelGrayBalance = &Add<TavrelUI::OmbrixHeaderControl>("labelGrayBalance", R, 134, RW, kLabelHeight);
  labelGrayBalance->SetText(S::Basic::GrayBalanceLabel());
  buttonSave = &Add<TavrelUI::OmbrixButton>("buttonSave", 766, 84, 132, 38);
  buttonSave->SetText(S::Advanced::SaveAsText());
  buttonSave->SetType(TavrelUI::OmbrixButton::Types::RedFill);
  labelBacklight = &Add<TavrelUI::OmbrixLabelContentSmall>("labelBacklight", L, 650, LW, 18);
  labelBacklight->SetText(S::Backlight());
  labelBacklight->SetVisible(false);
  labelRoomLightLevel = &Add<TavrelUI::OmbrixLabelContent>("labelRoomLightLevel", R, 414, 250, kLabelHeight);
  labelRoomLightLevel->SetText(S::Advanced::RoomLightLabel());
  valueRoomLightLevel = &Add<TavrelUI::OmbrixLabelContent>("valueRoomLightLevel", R, 436, 250, kLabelHeight);
  valueRoomLightLevel->SetText(S::Advanced::RoomLightValueUnknown());
  separatorVerticalMid1 = &Add<TavrelUI::OmbrixSeparator>("separatorVerticalMid1", R, 380, RW, 1);
  labelTarget1 = &Add<TavrelUI::OmbrixHeaderControl>("labelTarget1", R, 388, RW, kLabelHeight);
  labelTarget1->SetText(S::AmbientAnalysis::Header());
  // 729 + 169 = 898, the same right edge as buttonSave's 766 + 132. A change of width has to move
  // the left side to keep the two aligned.
  buttonAmbient = &Add<TavrelUI::OmbrixButton>("buttonAmbient", 729, 416, 169, 36);
  buttonAmbient->SetText(S::Advanced::MeasureLightButton());
  buttonAmbient->SetType(TavrelUI::OmbrixButton::Types::Outlined);
  labelTavrelTune = &Add<TavrelUI::OmbrixHeaderControl>("labelTavrelTune", R, 323, RW, 50);
  labelTavrelTune->SetMultiline(true);
  labelTavrelTune->SetText(S::TavreltuneAdjustmentsNotice());
  labelTavrelTune->SetVisible(false);
  // This box joins the same radio group as the three above, although it is created later. Its
  // index 3 must equal its slot, because valueRoomLight(3) hands it out.
  roomLight_[3] =
      &AddMember<class valueRoomLight>("valueRoomLight", 3, "roomLight", L, kRoomLightOffTop, LW, S::Basic::LuxandrameterText(), "", false);
  menuGrayBalance = popup("menuGrayBalance", R, 158, kTargetMenuWidth);
  switch3DLut = &Add<TavrelUI::OmbrixSwitch>("switch3DLut", R, 240, 40, 22);
  switch3DLut->SetVisible(false);
  label3DLutExport = &Add<TavrelUI::OmbrixHeaderControl>("label3DLutExport", R + 48, 241, 160, kLabelHeight);
  label3DLutExport->SetText(S::Advanced::ThreeDLutExportLabel());
  label3DLutExport->SetVisible(false);
  menu3DLut = popup("menu3DLut", R, 268, 205);
  menu3DLut->SetVisible(false);
  // menu3DLut takes 205 and a gap of 9 follows, which gives the offset 214; a width of RW - 214
  // then ends at the column's right edge.
  menu3DColorSpace = popup("menu3DColorSpace", R + 214, 268, RW - 214);
  menu3DColorSpace->SetVisible(false);
  label3DColorSpace = &Add<TavrelUI::OmbrixHeaderControl>("label3DColorSpace", R + 214, 241, RW - 214, kLabelHeight);
  label3DColorSpace->SetText(S::Advanced::ColorSpace());
  label3DColorSpace->SetVisible(false);
  calibrationTimeDescription = &Add<TavrelUI::OmbrixLabelContent>("calibrationTimeDescription", R + 24, 200,
                                                                   RW - 24, 36);
  calibrationTimeDescription->SetMultiline(true);
  calibrationTimeDescription->SetText(S::KVDStandardTime());
  iconClockBelowGB = &Add<fw::Canvas>("iconClockBelowGB", R, 201, 16, 16);
  iconClockBelowGB->SetBackdrop(image_Clock());

  // The labels, the rules and the clock have no handlers.
  menuWhitePoint->onSelectionChanged = [this] { menuWhitePoint_SelectionChanged(); };
  menuBrightness->onSelectionChanged = [this] { menuBrightness_SelectionChanged(); };
  // m is captured by value, so each handler passes its own box; a reference to the loop variable
  // would dangle once the loop ends. The word class is needed because the accessor valueRoomLight
  // hides the nested type of the same name.
  for (class valueRoomLight* m : roomLight_) m->onValueChanged = [this, m] { valueRoomLight_ValueChanged(*m); };
  menuGammaCurve->onSelectionChanged = [this] { menuGammaCurve_SelectionChanged(); };
  menuTarget->onSelectionChanged = [this] { menuTarget_SelectionChanged(); };
  for (class valueGrayBalance* m : grayBalance_) m->onValueChanged = [this, m] { valueGrayBalance_ValueChanged(*m); };
  buttonSave->onPressed = [this] { buttonSave_Pressed(); };
  buttonAmbient->onPressed = [this] { buttonAmbient_Pressed(); };
  buttonAmbient->onOpening = [this] { buttonAmbient_Opening(); };
  menuGrayBalance->onSelectionChanged = [this] { menuGrayBalance_SelectionChanged(); };
  menuGrayBalance->onOpening = [this] { menuGrayBalance_Opening(); };
  switch3DLut->onValueChanged = [this] { switch3DLut_ValueChanged(); };
  switch3DLut->onOpening = [this] { switch3DLut_Opening(); };
  menu3DLut->onSelectionChanged = [this] { menu3DLut_SelectionChanged(); };
  menu3DLut->onOpening = [this] { menu3DLut_Opening(); };
  menu3DColorSpace->onSelectionChanged = [this] { menu3DColorSpace_SelectionChanged(); };
  menu3DColorSpace->onOpening = [this] { menu3DColorSpace_Opening(); };
}

// Makes one box of a radio set. The boxes of a set share setName and are told apart by index. The
// value is set last, when the box already has its type and group. The template is defined in this
// source file, so other source files cannot instantiate it.
template <class Member>
Member& calibrationSettingsChooser::AddMember(const std::string& setName, int index, const std::string& group, int left,
                                             int top, int width, const std::string& text, const std::string& subtext,
                                             bool chosen) {
  auto& box = Add<Member>(setName, left, top, width, kBoxHeight, index);
  box.SetText(text);
  box.SetSubtext(subtext);
  box.SetType(TavrelUI::OmbrixOptionBox::Radio);
  box.SetGroupName(group);
  box.SetValue(chosen);
  return box;
}

// Gives nullptr for an index outside 0 to 3, so callers with an unchecked index must test the
// result. The bound has to follow the size of roomLight_.
class calibrationSettingsChooser::valueRoomLight* calibrationSettingsChooser::valueRoomLight(int index) const {
  return index >= 0 && index < 4 ? roomLight_[index] : nullptr;
}

class calibrationSettingsChooser::valueGrayBalance* calibrationSettingsChooser::valueGrayBalance(int index) const {
  return index >= 0 && index < 3 ? grayBalance_[index] : nullptr;
}

// --- brightness -------------------------------------------------------------------------------

bool calibrationSettingsChooser::IsLuminanceRecommended(std::string text) const {
  // Taking the mark off first lets a caller pass a bare number or the text of a listed entry: "120
  // (Recommended)" is compared as "120".
  text = WithoutRecommendedMark(text);
  switch (Globals::gGamma.GetMonitorType()) {
    case kMonitorLCD: return text == "120";
    case kMonitorCRT: return text == "90";
    // For these kinds the recommendation is the native entry, not a number. The comparison is with
    // the translated text, so the caller's text must be in the same language.
    case kMonitorProjector:
    case kMonitorLaptop: return text == Vask3_10_Strings::IDS_Native();
    default: return false;
  }
}

// Refills the list as presets, separator, Other, separator, native. The order matters to
// brightnessPopupSetSelectionFromGamma, which takes the last entry for "no target" and puts a
// custom value just before the separator above Other.
void calibrationSettingsChooser::brightnessPopupInit() {
  // RemoveAll also drops the custom values and their separator. If the flag stayed true, the next
  // custom value would be added without a separator between it and the presets.
  brightnessHasCustom = false;
  Lock lock(*menuBrightness);
  menuBrightness->RemoveAll();
  for (int value : kBrightnessPresets) {
    std::string text = std::to_string(value);
    if (IsLuminanceRecommended(text)) text += RecommendedMark();
    // The number goes into the tag because later matching uses the tag; the text may carry the
    // recommended mark.
    menuBrightness->AddItem(Entry(text, fw::Variant(value)));
  }
  menuBrightness->AddSeparator();
  menuBrightness->AddItem(Entry(TavrelUI::Strings::Common::OtherText(), fw::Variant("other")));
  menuBrightness->AddSeparator();
  std::string native = Vask3_10_Strings::IDS_Native();
  if (IsLuminanceRecommended(native)) native += RecommendedMark();
  // The tag -1 makes brightnessPopupSetSelectionIntoGamma switch the luminance target off instead
  // of writing a brightness.
  menuBrightness->AddItem(Entry(native, fw::Variant(-1)));
  brightnessPopupSetSelectionFromGamma();
}

// Changes the shown entry and the remembered one together, so that a later Cancel in the
// brightness sheet returns to what was last shown.
void calibrationSettingsChooser::SelectBrightness(const OmbrixPopupMenu::Item& item) {
  Lock lock(*menuBrightness);
  menuBrightness->SetSelectedItem(item);
  brightnessEntry_ = item;
}

void calibrationSettingsChooser::brightnessPopupSetSelectionFromGamma() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The fraction is cut, not rounded: a stored 119.9 becomes 119, does not match the preset 120
  // and is listed as a custom 119.
  const int64_t target = WholeLuminance(gamma.GetTargetWhiteLuminance());
  const int64_t mode = gamma.Get(plugins::LumtraProperty::mLuminanceMode);

  OmbrixPopupMenu::Item shown;
  if (mode != kLumMeasured || target == -1) {
    shown = menuBrightness->ItemAt(menuBrightness->LastItemIndex());
  } else {
    // LastItemIndex is an index, hence <=, and it is -1 for an empty list, so the loop is then
    // skipped. The tag's type is tested first because separators and Other hold no integer.
    for (int i = 0; i <= menuBrightness->LastItemIndex(); ++i) {
      const auto item = menuBrightness->ItemAt(i);
      if (item->Tag().GetType() == fw::Variant::Type::Integer && item->Tag().IntegerValue() == target) {
        shown = item;
        break;
      }
    }
    if (!shown) {
      int other = -1;
      for (int i = 0; i <= menuBrightness->LastItemIndex() && other < 0; ++i) {
        const fw::Variant& tag = menuBrightness->ItemAt(i)->Tag();
        if (tag.GetType() == fw::Variant::Type::Text && fw::EqualsIgnoringCase(tag.StringValue(), "other")) other = i;
      }
      // A pop-up without Other (not one of ours) takes the value at its end.
      if (other < 0) other = menuBrightness->LastItemIndex() + 2;
      // Say Other is at 10 and its separator at 9. The first custom value puts a new separator at
      // 9, which moves the old one to 10, and goes in at 10; Other ends up at 12. The next value
      // finds Other at 12 and goes in at 11, below the first value and above the separator.
      int at = other - 1;
      if (!brightnessHasCustom) {
        menuBrightness->AddSeparatorAt(other - 1);
        brightnessHasCustom = true;
        at = other;
      }
      // The integer tag lets the search above find this entry next time, so the same value is not
      // added twice.
      shown = Entry(std::to_string(target), fw::Variant(target));
      menuBrightness->AddItemAt(at, shown);
    }
  }
  SelectBrightness(shown);
  // A shown brightness moves the target pop-up to its first entry, unless that pop-up is locked,
  // in which case its selection is left alone.
  if (!menuTarget->LockUpdate()) updateTargetSelection();
}

// Writes the chosen entry to the display object. A numeric tag is written at once; Other opens a
// sheet and leaves the writing to onBrightnessAction. Any other text counts as -1, no target, and
// a tag that is neither number nor text throws.
void calibrationSettingsChooser::brightnessPopupSetSelectionIntoGamma() {
  const OmbrixPopupMenu::Item item = menuBrightness->SelectedItem();
  if (!item) return;
  const fw::Variant& tag = item->Tag();
  double luminance = -1;
  if (IsNumber(tag)) {
    luminance = tag.DoubleValue();
    // Remembered for numeric entries but not for Other, so that cancelling the sheet has an
    // earlier entry to go back to.
    brightnessEntry_ = item;
  } else if (tag.GetType() == fw::Variant::Type::Text) {
    if (fw::Lowercase(tag.StringValue()) == "other") {
      auto content = std::make_unique<modalOtherBrightness>(-1);
      // The raw pointer is taken before content is moved into the modal, after which the
      // unique_ptr is empty.
      modalOtherBrightness* sheetContent = content.get();
      sheetContent->onOnAction = [this, sheetContent](const fw::JSONItem& result) {
        onBrightnessAction(*sheetContent, result);
      };
      modalBrightness =
          TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(content)), TrueWindow());
      // The modal owns the sheet, so the sheet is touched only if a modal came back.
      if (modalBrightness) sheetContent->SetFocus();
      return;
    }
  } else {
    throw std::runtime_error("Invalid Brightness Value");
  }

  // The comparison is exact because the tag holds a whole -1. Just the mode changes here; the
  // stored luminance stays but is no longer shown.
  if (luminance == -1) {
    Globals::gGamma.Set(plugins::LumtraProperty::mLuminanceMode, kLumVisual);
  } else {
    WriteLuminance(luminance);
  }
  if (Globals::gInfo && refreshInformation) refreshInformation();
}

void calibrationSettingsChooser::onBrightnessAction(TavrelUI::OmbrixModalContainer& content,
                                                    const fw::JSONItem& result) {
  // A result without "action" counts as Cancel.
  const bool ok = result.Lookup("action", fw::Variant(false)).BooleanValue();
  if (ok) {
    const double v = result.Lookup("value", fw::Variant(-1.0)).DoubleValue();
    WriteLuminance(v);
    // The entry is derived from the display object again, so a typed preset selects the existing
    // row and any other number gets a row of its own.
    brightnessPopupSetSelectionFromGamma();
  } else if (brightnessEntry_ && menuBrightness->IndexOf(brightnessEntry_) >= 0) {
    // Reached on Cancel when the remembered entry is still in the list. The lock keeps this step
    // back from being handled as a new choice.
    Lock lock(*menuBrightness);
    menuBrightness->SetSelectedItem(brightnessEntry_);
  }
  // Cleared before Close, so that closing the modal cannot bring a second answer in here.
  content.onOnAction = nullptr;
  if (modalBrightness) modalBrightness->Close();
  modalBrightness = nullptr;
  // Raised after OK and after Cancel alike, and once modalBrightness is empty, so listeners see no
  // open sheet.
  RaiseChanged();
}

// --- grey balance and room light ---------------------------------------------------------------

void calibrationSettingsChooser::grayBalancePopupInit() {
  namespace S = TavrelUI::Strings::CalibrationSettings;
  Lock lock(*menuGrayBalance);
  menuGrayBalance->RemoveAll();
  const int64_t v = Globals::gGamma.Get(plugins::LumtraProperty::mGrayBalanced);
  // Stays empty when the stored value is not 0, 1 or 2; the first entry is then shown and the
  // stored value is left as it is.
  OmbrixPopupMenu::Item match;
  const std::pair<std::string, int64_t> entries[] = {
      {S::Advanced::GrayFasterText(), 1}, {S::Advanced::GrayBetterText(), 2}, {TavrelUI::Strings::Common::OffText(), 0}};
  for (const auto& [text, tag] : entries) {
    auto item = Entry(text, fw::Variant(tag));
    menuGrayBalance->AddItem(item);
    if (tag == v) match = item;
  }
  menuGrayBalance->SetSelectedItem(match ? match : menuGrayBalance->ItemAt(0));
}

void calibrationSettingsChooser::grayBalanceInit() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  switch (gamma.Get(plugins::LumtraProperty::mGrayBalanced)) {
    case 1: grayBalance_[0]->SetValue(true); break;
    case 2: grayBalance_[1]->SetValue(true); break;
    case 0: grayBalance_[2]->SetValue(true); break;
    // A stored 6 is shown as the first choice and rewritten as 1. Other unknown values are shown
    // the same way but stay stored.
    case 6:
      grayBalance_[0]->SetValue(true);
      gamma.Set(plugins::LumtraProperty::mGrayBalanced, 1);
      break;
    default: grayBalance_[0]->SetValue(true); break;
  }
}

void calibrationSettingsChooser::roomLightInit() {
  switch (Globals::gGamma.Get(plugins::LumtraProperty::mAmbientLight)) {
    case 2: roomLight_[1]->SetValue(true); break;
    case 0: roomLight_[2]->SetValue(true); break;
    default: roomLight_[0]->SetValue(true); break;
  }
}

// Names a level from 0 to 4. A level outside that range gives a fixed text instead of an error.
std::string calibrationSettingsChooser::GetStr5555(int64_t level) {
  switch (level) {
    case 0: return Vask3_10_Strings::IDS_STRL5555();
    case 1: return Vask3_10_Strings::IDS_STRL5556();
    case 2: return Vask3_10_Strings::IDS_STRL5557();
    case 3: return Vask3_10_Strings::IDS_STRL5558();
    case 4: return Vask3_10_Strings::IDS_STRL5559();
    default: return "Str5555";
  }
}

// --- tuning, tone curve, target -----------------------------------------------------------------

bool calibrationSettingsChooser::TavrelTuneCheck(bool& hadTuning) {
  // Returns true when the caller may go on with its change: either no tuning was active, or the
  // user agreed and it has been removed. On false the tuning and its notice are untouched, and the
  // caller has to take its own change back.
  const plugins::Lumtra& gamma = Globals::gGamma;
  const uint32_t display = gamma.GetMonitorHandle();
  // Set before the early return so that the caller gets a defined value on each path. It becomes
  // true for either answer, which lets the caller tell "nothing to remove" from "just removed".
  hadTuning = false;
  if (!TavrelTune::Active(gamma)) return true;
  hadTuning = true;
  const int64_t answer = OKCancelDialog::DoModal(Vask3_10_WizardStrings::IDS_TGT_RecalibrationSettings10(), true,
                                                 DialogStrings::IDS_NO(), DialogStrings::IDS_YES(), false, "", 1,
                                                 display, kCentred);
  if (answer != 1) return false;
  labelTavrelTune->SetVisible(false);
  TavrelTune::Remove(gamma);
  return true;
}

void calibrationSettingsChooser::gGammaObjectSet(double gamma) {
  // The display object is written first, because the refreshes below are there to show the new
  // curve. Each refresh needs both its window and its hook.
  target_curve::SetFromGammaEntry(Globals::gGamma, gamma);
  if (Globals::gInfo && refreshInformation) refreshInformation();
  if (Globals::gCurves && refreshCurves) refreshCurves();
  if (Globals::gCurvesEdit && refreshCurvesEdit) refreshCurvesEdit();
}

void calibrationSettingsChooser::updateTargetSelection() {
  // An empty pop-up gives nullptr, so ItemAt(0) is not asked for an entry that does not exist.
  SelectTarget(menuTarget->LastItemIndex() >= 0 ? menuTarget->ItemAt(0) : nullptr);
}
