/*
 * Asks for one gamma value with a single decimal, written and read in the local number format.
 * Text changes decide whether buttonOK is enabled, and either button ends in Action with a record
 * whose "action" entry tells OK from Cancel and, for OK, whose "value" is rounded to tenths.
 */
#include "customsettings/modalOtherGammaCurve.h"

#include <cmath>

#include "fw/format.h"
#include "fw/json.h"
#include "fw/text.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "value_sheet.h"

namespace {

constexpr int kFieldWidth = 64;
constexpr const char* kMask = "9.9";
constexpr const char* kPattern = "0.0";

// The mask holds one digit before the mark: what rounds to 10 or more, and
// any negative or non-finite value, has no text in the field.
bool FieldCanShow(double gamma) { return std::isfinite(gamma) && gamma >= 0 && std::round(gamma * 10) < 100; }

}  // namespace

modalOtherGammaCurve::modalOtherGammaCurve(double proposedGamma) {
  const customsettings::ValueSheetControls c = customsettings::LayOutValueSheet(
      *this, TavrelUI::Strings::CalibrationSettings::Basic::HeaderGammaModal(), "valueGammaCurve", kFieldWidth, kMask);
  header = c.header;
  subheader = c.subheader;
  valueGammaCurve = c.field;
  buttonCancel = c.buttonCancel;
  buttonOK = c.buttonOK;
  valueGammaCurve->onTextChanged = [this] { valueGammaCurve_TextChanged(); };
  valueGammaCurve->onEnterKeyPressed = [this] { valueGammaCurve_EnterKeyPressed(); };
  valueGammaCurve->onEscapeKeyPressed = [this] { valueGammaCurve_EscapeKeyPressed(); };
  buttonCancel->onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK->onPressed = [this] { buttonOK_Pressed(); };

  // An unsuitable proposal leaves the field empty instead of putting in a preset number: 9.94
  // makes 99 tenths and is shown, 9.97 makes 100 and is not.
  valueGammaCurve->SetText(FieldCanShow(proposedGamma) ? fw::FormatLocal(proposedGamma, kPattern) : "");
  // The field reports changes only once it is in a window: decide OK now.
  valueGammaCurve_TextChanged();

  std::string instructions = TavrelUI::Strings::Common::InstructionsValueBetween();
  fw::ReplaceAll(instructions, "#1", fw::FormatLocal(kLowerBound, kPattern));
  fw::ReplaceAll(instructions, "#2", fw::FormatLocal(kUpperBound, kPattern));
  subheader->SetText(instructions);
}

// Must stay paired with the FormatLocal calls that write the field, so that both use the same
// decimal mark.
double modalOtherGammaCurve::value() const { return fw::ValLocal(valueGammaCurve->Text()); }

// Both bounds count as allowed; the press handler relies on this state and tests no range itself.
void modalOtherGammaCurve::valueGammaCurve_TextChanged() {
  const double v = value();
  buttonOK->SetEnabled(v >= kLowerBound && v <= kUpperBound);
}

void modalOtherGammaCurve::valueGammaCurve_EnterKeyPressed() {
  if (buttonOK->Enabled()) buttonOK->Press();
}

void modalOtherGammaCurve::valueGammaCurve_EscapeKeyPressed() { buttonCancel->Press(); }

void modalOtherGammaCurve::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", false);
  Action(result);
}

void modalOtherGammaCurve::buttonOK_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", true);
  // Rounding in tenths removes small binary remainders: 2.2 becomes 22 and then 22 / 10, the same
  // double as a literal 2.2.
  result.SetValue("value", std::round(value() * 10) / 10);
  Action(result);
}

void modalOtherGammaCurve::Event_Shown() {
  valueGammaCurve->SetFocus();
  OmbrixModalContainer::Event_Shown();
}
