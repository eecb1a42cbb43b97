// The white-point pop-up of the settings panel: its list, the recommended
// white of each display kind, the entry of the display object's white, the
// write of a chosen entry and the custom white-point sheet.

#include <cmath>
#include <exception>
#include <memory>
#include <optional>

#include "colour/conversions.h"
#include "colour/integer.h"
#include "customsettings/modalOtherWhitePoint.h"
#include "fw/format.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "panel_entries.h"
#include "settingschooser/calibrationSettingsChooser.h"
#include "texts/Vask3_10_Strings.h"

namespace {

using TavrelUI::OmbrixPopupMenu;
using namespace settings_panel;

// Whole kelvins, listed in this order; each value is also its entry's tag, by which a white in
// force is matched and a chosen one written.
constexpr int kTemperatures[] = {4000, 5000, 5800, 6500, 7500, 9300};
// The display object's white codes below 1: given as a colour, the native white.
constexpr int64_t kWhiteAsColour = 0, kWhiteNative = -1;
// The registered name of the calibration library's colour structure.
constexpr const char* kXYZColorName = "XYZColor";

bool IsDictionary(const fw::Variant& v) { return v.GetType() == fw::Variant::Type::Dictionary; }

// True for the Other entry and for a custom white alike; only the custom white also carries an
// "isKelvin" key.
bool IsOtherDictionary(const fw::Variant& v) {
  return IsDictionary(v) && v.DictionaryValue().Lookup("type", fw::Variant("")).StringValue() == "other";
}

bool IsFinite(const plugins::XYZColor& c) {
  return std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.Z);
}

// The display object's white as a chromaticity (X, Y, Z over their sum).
plugins::XYZColor TargetChromaticity() {
  plugins::XYZColor white;
  Globals::gGamma.GetTargetWhitePoint(white);
  // The values pass through the colour library's own structure because the normalising routine
  // works on that type and in place.
  XYZColor c{white.X, white.Y, white.Z};
  ColorSpaces::XYZNormalize(c);
  return plugins::XYZColor{c.X, c.Y, c.Z};
}

}  // namespace

bool calibrationSettingsChooser::IsWhitePointRecommended(std::string text) const {
  // The mark is stripped first, so a text compares equal with or without it. A display kind not
  // listed below gets no recommended entry.
  text = WithoutRecommendedMark(text);
  switch (Globals::gGamma.GetMonitorType()) {
    case kMonitorLCD:
    case kMonitorLaptop: return text == "6500K";
    case kMonitorCRT: return text == "5800K";
    case kMonitorProjector: return text == Vask3_10_Strings::IDS_Native();
    default: return false;
  }
}

void calibrationSettingsChooser::whitePointPopupInit() {
  // Held for the whole rebuild, so emptying and refilling the list doesn't run the choice handler
  // and write a white.
  Lock lock(*menuWhitePoint);
  menuWhitePoint->RemoveAll();
  // The custom block's separator went with the entries.
  whitePointHasCustom = false;
  for (int kelvin : kTemperatures) {
    std::string text = std::to_string(kelvin) + "K";
    if (IsWhitePointRecommended(text)) text += RecommendedMark();
    menuWhitePoint->AddItem(Entry(text, fw::Variant(kelvin)));
  }
  // Separator, native and Other must remain the last three rows: custom whites are placed by
  // counting back from the end of the list.
  menuWhitePoint->AddSeparator();
  std::string native = Vask3_10_Strings::IDS_Native();
  if (IsWhitePointRecommended(native)) native += RecommendedMark();
  menuWhitePoint->AddItem(Entry(native, fw::Variant(kWhiteNative)));
  fw::Dictionary other;
  other.SetValue("type", fw::Variant("other"));
  menuWhitePoint->AddItem(Entry(TavrelUI::Strings::Common::OtherText(), fw::Variant(other)));
  whitePointPopupSetSelectionFromGamma();
}

// Shows an entry without running the choice handler, and remembers it as the one to return to when
// the custom sheet is cancelled.
void calibrationSettingsChooser::SelectWhitePoint(const OmbrixPopupMenu::Item& item) {
  Lock lock(*menuWhitePoint);
  menuWhitePoint->SetSelectedItem(item);
  whitePointEntry_ = item;
}

// Turns the display object's white code into a number and a text, looks for an entry by number,
// then among custom whites by text, and adds a custom entry if neither finds one. It writes
// nothing to the display object.
void calibrationSettingsChooser::whitePointPopupSetSelectionFromGamma() {
  const int64_t code = Globals::gGamma.GetTargetKelvin();
  bool isKelvin = false, isXY = false;
  plugins::XYZColor c;
  int64_t v = 0;
  std::string text;
  if (code < 0 && code != kWhiteNative) {
    // A daylight white: -65 stands for D65.
    v = -code;
    c = TargetChromaticity();
    text = "D" + fw::Format(static_cast<double>(v), "00");
  } else if (code != kWhiteAsColour) {
    // The native code -1 comes here too. Its text "-1K" doesn't show, because the native entry is
    // matched by its tag.
    v = code;
    isKelvin = true;
    text = fw::Format(static_cast<double>(v), "#0") + "K";
  } else {
    isXY = true;
    c = TargetChromaticity();
    // For example, a white of 0.9505, 1, 1.089 sums to 3.0395 and reads "x 0.313 y 0.329". Colours
    // that agree to three decimals therefore share one custom entry.
    text = "x " + fw::Format(c.X, "0.000") + " y " + fw::Format(c.Y, "0.000");
  }

  OmbrixPopupMenu::Item match;
  for (int i = 0; i <= menuWhitePoint->LastItemIndex() && !match; ++i) {
    const auto item = menuWhitePoint->ItemAt(i);
    const fw::Variant& tag = item->Tag();
    if (tag.IsNull() || IsDictionary(tag)) continue;
    // A white given as a colour has v = 0, which no listed number equals, so it goes on to the
    // comparison by text.
    if (IsNumber(tag) && colour::TruncToInt64(tag.DoubleValue()) == v) match = item;
  }
  // A custom white already in the list is shown again rather than added twice.
  for (int i = 0; i <= menuWhitePoint->LastItemIndex() && !match; ++i) {
    const auto item = menuWhitePoint->ItemAt(i);
    if (IsOtherDictionary(item->Tag()) && item->Tag().DictionaryValue().HasKey("isKelvin") && item->Text() == text)
      match = item;
  }
  if (!match) {
    // A white that is no number names no entry: the selection stays.
    if (!IsFinite(c)) return;
    fw::Dictionary custom;
    custom.SetValue("type", fw::Variant("other"));
    custom.SetValue("valueKelvin", fw::Variant(v));
    custom.SetValue("valueColor", fw::Variant(fw::StructureValue::Of(kXYZColorName, c)));
    custom.SetValue("isKelvin", fw::Variant(isKelvin));
    custom.SetValue("isXY", fw::Variant(isXY));
    // The separator is added once per rebuild. In a fresh list the last index is 8, so it goes in
    // at 6; the last index is then 9 and the entry lands at 7, between two separators. Later
    // custom whites follow the earlier ones.
    if (!whitePointHasCustom) {
      menuWhitePoint->AddSeparatorAt(menuWhitePoint->LastItemIndex() - 2);
      whitePointHasCustom = true;
    }
    match = Entry(text, fw::Variant(custom));
    menuWhitePoint->AddItemAt(menuWhitePoint->LastItemIndex() - 2, match);
  }
  SelectWhitePoint(match);
  // Skipped while the target pop-up is locked, as it is while a target file is being loaded and
  // selects its own entry.
  if (!menuTarget->LockUpdate()) updateTargetSelection();
}

void calibrationSettingsChooser::whitePointPopupSetSelectionIntoGamma() {
  const OmbrixPopupMenu::Item item = menuWhitePoint->SelectedItem();
  if (!item) return;
  const plugins::Lumtra& gamma = Globals::gGamma;
  const fw::Variant& tag = item->Tag();
  if (IsNumber(tag)) {
    // A tag beyond the integer range writes nothing and leaves the remembered entry as it was.
    if (const std::optional<int64_t> code = colour::CheckedTruncToInt64(tag.DoubleValue())) {
      gamma.SetTargetWhitePoint(*code);
      whitePointEntry_ = item;
    }
  } else if (IsOtherDictionary(tag)) {
    const fw::Dictionary d = tag.DictionaryValue();
    // Without this key it is the Other entry: the sheet opens, nothing is written here, and the
    // remembered entry stays for a Cancel.
    if (!d.HasKey("isKelvin")) {
      auto content = std::make_unique<modalOtherWhitePoint>();
      // Taken before the move below, which hands the content over to the sheet.
      modalOtherWhitePoint* sheetContent = content.get();
      sheetContent->onOnAction = [this, sheetContent](const fw::JSONItem& result) {
        onWhitepointAction(*sheetContent, result);
      };
      modalWhitePoint =
          TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::move(content)), TrueWindow());
      if (modalWhitePoint) sheetContent->SetFocus();
    } else if (d.Value("isKelvin").BooleanValue()) {
      gamma.SetTargetWhitePoint(d.Value("valueKelvin").IntegerValue());
      // Reached for plain kelvins only. A daylight white such as D65 has isKelvin false and is
      // written by the next branch as its stored chromaticity, not as its number 65.
      whitePointEntry_ = item;
    } else if (d.HasKey("valueColor")) {
      gamma.SetTargetWhitePoint(d.Value("valueColor").Structure().As<plugins::XYZColor>(kXYZColorName));
      whitePointEntry_ = item;
    }
  }
  // Runs after every kind of entry, including Other, where only the sheet was opened.
  if (Globals::gInfo && refreshInformation) refreshInformation();
  if (Globals::gCurves && refreshCurves) refreshCurves();
  if (Globals::gCurvesEdit && refreshCurvesEdit) refreshCurvesEdit();
}

void calibrationSettingsChooser::onWhitepointAction(TavrelUI::OmbrixModalContainer& content,
                                                    const fw::JSONItem& result) {
  // A failure while the pop-up follows the answer is shown; the sheet
  // closes all the same.
  try {
    // A missing "action" counts as Cancel. On OK no value is read from the answer: the pop-up
    // follows the white the display object holds by then.
    const bool ok = result.Lookup("action", fw::Variant(false)).BooleanValue();
    if (ok) {
      Lock lock(*menuWhitePoint);
      whitePointPopupSetSelectionFromGamma();
    } else if (whitePointEntry_ && menuWhitePoint->IndexOf(whitePointEntry_) >= 0) {
      SelectWhitePoint(whitePointEntry_);
    }
  } catch (const std::exception& e) {
    Utils::DisplayStrError(e.what(), 0, "", "", false);
  }
  // Cleared before the close, since the content belongs to the sheet and may go with it.
  content.onOnAction = nullptr;
  if (modalWhitePoint) modalWhitePoint->Close();
  modalWhitePoint = nullptr;
  // Raised after OK, Cancel and a caught failure alike.
  RaiseChanged();
}
