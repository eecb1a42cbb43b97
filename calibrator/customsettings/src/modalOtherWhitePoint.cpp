/*
 * Lets the user set the target white point as a temperature or as CIE x and y coordinates,
 * converting each entry into the other as it is typed. Opening fills the fields from
 * Globals::gGamma; afterwards convertKelvin and convertCIE write the other mode's fields through
 * WriteQuietly, so that the two conversions do not set each other off. kelvinMode decides which
 * fields count for buttonOK, the instructions and the distance label. buttonOK_Pressed validates
 * once more, stores the white point in gGamma and reports a record through Action.
 */
#include "customsettings/modalOtherWhitePoint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "colour/integer.h"
#include "fw/format.h"
#include "fw/json.h"
#include "fw/text.h"
#include "fw/variant.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "value_sheet.h"

namespace {

namespace Basic = TavrelUI::Strings::CalibrationSettings::Basic;
namespace Common = TavrelUI::Strings::Common;
using TavrelUI::OmbrixTextInputSingleLine;

constexpr const char* kKelvinMask = "99999";
constexpr const char* kCoordinateMask = "9.999";
constexpr const char* kKelvinPattern = "#0";
constexpr const char* kOpeningCoordinatePattern = "0.000";
constexpr const char* kDerivedCoordinatePattern = "#0.000";
constexpr const char* kDistancePattern = "#0.000";
constexpr const char* kDistanceUnit = " \u2206ab";
// The calibration library reads a temperature as a signed 16-bit number.
constexpr int64_t kHighestLibraryKelvin = 32767;

::XYZColor ToColour(const plugins::XYZColor& c) { return ::XYZColor{c.X, c.Y, c.Z}; }

// CCT(c): the correlated colour temperature truncated toward zero; nothing
// where the formula gives no finite number.
std::optional<int64_t> CCT(const plugins::XYZColor& c) {
  return colour::CheckedTruncToInt64(ColorSpaces::XYZ2KelvinValue(ToColour(c)));
}

// ΔE(c): the distance from the daylight locus against D50; may be no number.
double DeltaE(const plugins::XYZColor& c) {
  ::XYZColor white;
  ColorSpaces::cmsD50_XYZ(white);
  return ColorSpaces::CalculateDeltaAB(ToColour(c), white);
}

// The lock keeps the field's change handler from running. Without it, convertKelvin writing the
// coordinates would start convertCIE, which would overwrite the temperature still being typed.
void WriteQuietly(OmbrixTextInputSingleLine& field, const std::string& text) {
  field.SetLockUpdate(true);
  field.SetText(text);
  field.SetLockUpdate(false);
}

}  // namespace

modalOtherWhitePoint::modalOtherWhitePoint() {
  using namespace TavrelUI;
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  constexpr int kMargin = 20, kFieldLeft = 231, kFieldWidth = 100, kFieldHeight = 34;
  constexpr int kOptionLeft = 40, kOptionWidth = 170, kOptionHeight = 24;
  constexpr int kKelvinTop = 112, kCIEXTop = 178, kCIEYTop = 222;

  header = &Add<OmbrixHeaderSmall>("header", 0, kMargin, kWidth, 24);
  header->SetText(Basic::HeaderWhitePointModal());
  header->SetAlignment(fw::TextAlignment::Center);
  header->SetTextColor(kLabelTextColor);

  subheader = &Add<OmbrixLabelContent>("subheader", kMargin, 54, kWidth - 2 * kMargin, 44);
  subheader->SetText(Common::OtherText());
  subheader->SetMultiline(true);
  subheader->SetAlignment(fw::TextAlignment::Center);
  subheader->SetTextColor(kLabelTextColor);

  // The option is lower than the field beside it and is centred on it: (34 - 24) / 2 places it 5
  // below the given top.
  auto addOption = [this](const char* name, const std::string& text, int top, bool on) {
    auto& box = Add<OmbrixOptionBox>(name, kOptionLeft, top + (kFieldHeight - kOptionHeight) / 2, kOptionWidth,
                                     kOptionHeight);
    box.SetText(text);
    box.SetType(OmbrixOptionBox::Radio);
    // The shared group name ties the two options together as alternatives.
    box.SetGroupName("main");
    box.SetAllowFocus(false);
    box.SetLockUpdate(true);  // the form's own state raises nothing
    box.SetValue(on);
    box.SetLockUpdate(false);
    return &box;
  };
  auto addField = [this](const char* name, const char* mask, const char* text, int top) {
    auto& field = Add<OmbrixTextInputSingleLine>(name, kFieldLeft, top, kFieldWidth, kFieldHeight);
    customsettings::StyleValueField(field, mask);
    field.SetText(text);
    return &field;
  };
  auto addSmallLabel = [this](const char* name, const std::string& text, int left, int top, int width,
                              fw::TextAlignment alignment) {
    auto& label = Add<OmbrixLabelContentSmall>(name, left, top, width, 20);
    label.SetText(text);
    label.SetAlignment(alignment);
    label.SetTextColor(kLabelTextColor);
    return &label;
  };
  // Centres a label of height 20 on a field of height 34, which makes the offset 7.
  const int labelOffset = (kFieldHeight - 20) / 2;

  // The option and texts given here are only the starting state; Opening replaces them with the
  // current target before the sheet is used.
  optionKelvin = addOption("optionKelvin", Basic::KelvinLabel(), kKelvinTop, true);
  valueKelvin = addField("valueKelvin", kKelvinMask, "10000", kKelvinTop);
  labelKelvin = addSmallLabel("labelKelvin", "K", kFieldLeft + kFieldWidth + 6, kKelvinTop + labelOffset, 20,
                              fw::TextAlignment::Left);
  separatorHoriz = &Add<OmbrixSeparator>("separatorHoriz", kMargin, 162, kWidth - 2 * kMargin, 1);
  optionCIE = addOption("optionCIE", Basic::CIELabel(), kCIEXTop, false);
  labelCIEX = addSmallLabel("labelCIEX", "x", kFieldLeft - 26, kCIEXTop + labelOffset, 20, fw::TextAlignment::Right);
  valueCIEX = addField("valueCIEX", kCoordinateMask, "0.000", kCIEXTop);
  labelCIEY = addSmallLabel("labelCIEY", "y", kFieldLeft - 26, kCIEYTop + labelOffset, 20, fw::TextAlignment::Right);
  valueCIEY = addField("valueCIEY", kCoordinateMask, "0.000", kCIEYTop);
  labelDeltaAB = addSmallLabel("labelDeltaAB", "000.000" + std::string(kDistanceUnit), kMargin, 266,
                               kFieldLeft + kFieldWidth - kMargin, fw::TextAlignment::Right);

  constexpr int kButtonWidth = 140, kButtonHeight = 38, kButtonGap = 20;
  const int buttonsTop = kHeight - kMargin - kButtonHeight;
  // The two buttons and their gap take up 2 * 140 + 20 = 300, and what remains of the width is
  // split evenly on both sides.
  const int buttonsLeft = (kWidth - 2 * kButtonWidth - kButtonGap) / 2;
  buttonCancel = &Add<OmbrixButton>("buttonCancel", buttonsLeft, buttonsTop, kButtonWidth, kButtonHeight);
  buttonCancel->SetText(Common::CancelText());
  buttonCancel->SetType(OmbrixButton::Types::Outlined);
  buttonOK = &Add<OmbrixButton>("buttonOK", buttonsLeft + kButtonWidth + kButtonGap, buttonsTop, kButtonWidth,
                                kButtonHeight);
  buttonOK->SetText(Common::OKText());
  buttonOK->SetType(OmbrixButton::Types::RedFill);

  // The buttons come before the coordinate fields, so tabbing from the temperature reaches Cancel
  // and OK first.
  valueKelvin->Field().SetTabIndex(0);
  buttonCancel->SetTabIndex(1);
  buttonOK->SetTabIndex(2);
  valueCIEX->Field().SetTabIndex(3);
  valueCIEY->Field().SetTabIndex(4);

  // The handlers are attached only after the fields have their first texts, so building the sheet
  // starts no conversion.
  optionKelvin->onValueChanged = [this] { optionKelvin_ValueChanged(); };
  optionCIE->onValueChanged = [this] { optionCIE_ValueChanged(); };
  valueKelvin->onTextChanged = [this] { valueKelvin_TextChanged(); };
  valueCIEX->onTextChanged = [this] { valueCIEX_TextChanged(); };
  valueCIEY->onTextChanged = [this] { valueCIEY_TextChanged(); };
  valueKelvin->onEnterKeyPressed = [this] { valueKelvin_EnterKeyPressed(); };
  valueKelvin->onEscapeKeyPressed = [this] { valueKelvin_EscapeKeyPressed(); };
  valueCIEX->onEnterKeyPressed = [this] { valueCIEX_EnterKeyPressed(); };
  valueCIEX->onEscapeKeyPressed = [this] { valueCIEX_EscapeKeyPressed(); };
  valueCIEY->onEnterKeyPressed = [this] { valueCIEY_EnterKeyPressed(); };
  valueCIEY->onEscapeKeyPressed = [this] { valueCIEY_EscapeKeyPressed(); };
  buttonOK->onPressed = [this] { buttonOK_Pressed(); };
  buttonCancel->onPressed = [this] { buttonCancel_Pressed(); };
}

// Decimals are cut off, not rounded. The result is empty when the number cannot be held as a
// 64-bit integer, so callers must test it before use.
std::optional<int64_t> modalOtherWhitePoint::typedKelvin() const {
  return colour::CheckedTruncToInt64(fw::ValLocal(valueKelvin->Text()));
}

// Z is whatever is left to make the sum 1: x 0.3 and y 0.4 give Z 0.3. Nothing is checked here,
// and x 0.8 with y 0.5 gives Z -0.3, so callers must be ready for coordinates that yield no
// temperature or no finite distance.
plugins::XYZColor modalOtherWhitePoint::coordinates() const {
  const double x = fw::ValLocal(valueCIEX->Text()), y = fw::ValLocal(valueCIEY->Text());
  return plugins::XYZColor{x, y, 1 - x - y};
}

// Fills both modes from the stored target before the base class opens the sheet, and selects the
// mode that the target was stored in.
void modalOtherWhitePoint::Opening() {
  plugins::XYZColor target;
  Globals::gGamma.GetTargetWhitePoint(target);
  ::XYZColor w = ToColour(target);
  // After this step X and Y are used directly as the x and y coordinates shown in the fields.
  ColorSpaces::XYZNormalize(w);
  // A positive code means that the target is a temperature. The number shown is then worked out
  // again from the white point and not taken from the code. Zero or less selects the CIE mode, and
  // the code itself goes into the temperature field.
  const int64_t code = Globals::gGamma.GetTargetKelvin();
  int64_t k = code;
  if (code > 0) {
    // Both a missing and a negative temperature end up as 0 here.
    k = std::max<int64_t>(CCT(plugins::XYZColor{w.X, w.Y, w.Z}).value_or(0), 0);
    optionKelvin->SetValue(true);
  } else {
    optionCIE->SetValue(true);
  }
  valueKelvin->SetText(fw::FormatLocal(static_cast<double>(k), kKelvinPattern));
  valueCIEX->SetText(fw::FormatLocal(w.X, kOpeningCoordinatePattern));
  valueCIEY->SetText(fw::FormatLocal(w.Y, kOpeningCoordinatePattern));
  // Called directly and not left to the handlers: optionKelvin is already on from the constructor,
  // so setting it again may report no change.
  updateDeltaAB();
  updateInstructions();
  OmbrixModalContainer::Opening();
}

// Relies on Opening having chosen the mode, since the focus goes to the first field of that mode.
void modalOtherWhitePoint::Event_Shown() {
  (kelvinMode() ? valueKelvin : valueCIEX)->SetFocus();
  OmbrixModalContainer::Event_Shown();
}

// Works out x and y from the typed temperature. When there is no usable point, both fields are
// emptied, so old coordinates never stand beside a new temperature. For example, 6500 is passed to
// the library, while 40000 fits the mask but exceeds 32767 and clears both.
void modalOtherWhitePoint::convertKelvin() {
  const std::optional<int64_t> t = typedKelvin();
  bool shown = false;
  // 0 has no point on the locus, and what the library cannot read as its
  // 16-bit temperature would come back as another temperature's point.
  if (t && *t > 0 && *t <= kHighestLibraryKelvin) {
    ::XYZColor point = ColorSpaces::Kelvin2XYZ(static_cast<long>(*t));
    ColorSpaces::XYZNormalize(point);
    // A coordinate that is not a number fails these comparisons too, which leaves shown false and
    // empties the fields.
    if (point.X >= 0 && point.X <= 1 && point.Y >= 0 && point.Y <= 1) {
      WriteQuietly(*valueCIEX, fw::FormatLocal(point.X, kDerivedCoordinatePattern));
      WriteQuietly(*valueCIEY, fw::FormatLocal(point.Y, kDerivedCoordinatePattern));
      shown = true;
    }
  }
  if (!shown) {
    WriteQuietly(*valueCIEX, "");
    WriteQuietly(*valueCIEY, "");
  }
  // The coordinates may be the selected mode's fields.
  validateValues();
}

// The reverse of convertKelvin: the temperature is worked out from the typed x and y, and its
// field is emptied when there is none or when it lies outside the window.
void modalOtherWhitePoint::convertCIE() {
  const std::optional<int64_t> k = CCT(coordinates());
  updateDeltaAB();
  // 0 is accepted here, whereas updateDeltaAB needs more than 0; such a point gets a temperature
  // but no distance text.
  if (k && *k >= 0 && *k <= kKelvinWindow) WriteQuietly(*valueKelvin, fw::FormatLocal(static_cast<double>(*k), kKelvinPattern));
  else WriteQuietly(*valueKelvin, "");
  // The temperature may be the selected mode's field.
  validateValues();
}

// The label is empty in kelvin mode, and in CIE mode whenever the coordinates give no temperature
// within the window or no finite distance.
void modalOtherWhitePoint::updateDeltaAB() {
  std::string text;
  if (!kelvinMode()) {
    const plugins::XYZColor c = coordinates();
    const std::optional<int64_t> k = CCT(c);
    const double distance = DeltaE(c);
    if (k && *k > 0 && *k <= kKelvinWindow && std::isfinite(distance))
      text = fw::FormatLocal(distance, kDistancePattern) + kDistanceUnit;
  }
  labelDeltaAB->SetText(text);
}

void modalOtherWhitePoint::updateInstructions() {
  std::string text;
  if (kelvinMode()) {
    text = Common::InstructionsValueBetween();
    fw::ReplaceAll(text, "#1", fw::Format(kLowestKelvin, "0"));
    fw::ReplaceAll(text, "#2", fw::Format(kHighestKelvin, "0"));
  } else {
    text = Basic::CIEInstructions();
    // The text quotes kQuotedDistance while validateValues tests kDistanceLimit, so changing
    // either one means looking at the other.
    fw::ReplaceAll(text, "#1", fw::FormatLocal(kQuotedDistance, "0.0"));
  }
  subheader->SetText(text);
}

// Judges only the fields of the selected mode; the other mode's fields may be empty without
// blocking OK.
void modalOtherWhitePoint::validateValues() {
  bool acceptable = false;
  if (kelvinMode()) {
    const std::optional<int64_t> t = typedKelvin();
    // The test of t comes first, so an empty optional is never dereferenced. Both limits are
    // allowed.
    acceptable = t && *t >= kLowestKelvin && *t <= kHighestKelvin;
  } else {
    const double distance = DeltaE(coordinates());
    acceptable = std::isfinite(distance) && distance <= kDistanceLimit;  // NaN counts as above
  }
  buttonOK->SetEnabled(acceptable);
}

// Does the same as optionCIE_ValueChanged. Both ask kelvinMode afresh and take nothing from the
// option that reported, so it does not matter which of them runs last.
void modalOtherWhitePoint::optionKelvin_ValueChanged() {
  updateDeltaAB();
  validateValues();
  updateInstructions();
}

void modalOtherWhitePoint::optionCIE_ValueChanged() {
  updateDeltaAB();
  validateValues();
  updateInstructions();
}

// convertKelvin validates again at its end, because the coordinates it writes may belong to the
// selected mode.
void modalOtherWhitePoint::valueKelvin_TextChanged() {
  validateValues();
  convertKelvin();
}

// Changing x converts the pair, with y read from its own field as it stands, so while only one of
// them has been retyped the temperature belongs to a mixed point.
void modalOtherWhitePoint::valueCIEX_TextChanged() {
  updateDeltaAB();
  validateValues();
  convertCIE();
}

void modalOtherWhitePoint::valueCIEY_TextChanged() {
  updateDeltaAB();
  validateValues();
  convertCIE();
}

// The shared path for Return, from each field and from the sheet itself; with OK disabled the key
// does nothing.
void modalOtherWhitePoint::pressOKIfEnabled() {
  if (buttonOK->Enabled()) buttonOK->Press();
}

void modalOtherWhitePoint::valueKelvin_EnterKeyPressed() { pressOKIfEnabled(); }
void modalOtherWhitePoint::valueCIEX_EnterKeyPressed() { pressOKIfEnabled(); }
void modalOtherWhitePoint::valueCIEY_EnterKeyPressed() { pressOKIfEnabled(); }
void modalOtherWhitePoint::Event_EnterKeyPressed() { pressOKIfEnabled(); }
// Escape cancels in either mode, whatever the fields hold.
void modalOtherWhitePoint::valueKelvin_EscapeKeyPressed() { buttonCancel->Press(); }
void modalOtherWhitePoint::valueCIEX_EscapeKeyPressed() { buttonCancel->Press(); }
void modalOtherWhitePoint::valueCIEY_EscapeKeyPressed() { buttonCancel->Press(); }
void modalOtherWhitePoint::Event_EscapeKeyPressed() { buttonCancel->Press(); }

void modalOtherWhitePoint::buttonOK_Pressed() {
  // After the first record the opener has let go: a press while the sheet
  // slides out writes nothing.
  if (!onOnAction) return;
  // The fields of the selected mode decide, whatever OK showed.
  validateValues();
  if (!buttonOK->Enabled()) return;
  fw::JSONItem result;
  result.SetValue("action", true);
  // "type" tells the receiver how to read "value": a plain number for "K", a colour structure for
  // "CIE".
  if (kelvinMode()) {
    // validateValues has just required a temperature in range, so the 0 is not expected to be
    // used.
    const int64_t t = typedKelvin().value_or(0);
    result.SetValue("type", "K");
    // The argument's type selects the call: a 64-bit integer sets a temperature, an XYZColor sets
    // coordinates. gGamma is written before Action, so the receiver of the record finds the new
    // target in place.
    Globals::gGamma.SetTargetWhitePoint(t);
    result.SetValue("value", t);
  } else {
    const plugins::XYZColor c = coordinates();
    result.SetValue("type", "CIE");
    Globals::gGamma.SetTargetWhitePoint(c);
    result.SetValue("value", fw::StructureValue::Of(kXYZColorName, c));
  }
  Action(result);
}

// Leaves gGamma untouched: the typed values are stored only by buttonOK_Pressed.
void modalOtherWhitePoint::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", false);
  Action(result);
}
