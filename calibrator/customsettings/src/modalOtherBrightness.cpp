/*
 * Asks for one whole-number brightness between two bounds. LayOutValueSheet builds the controls,
 * valueField_TextChanged keeps buttonOK in step with the typed number, and either button ends in
 * Action with a record: "action" is false for Cancel, or true with the number under "value".
 */
#include "customsettings/modalOtherBrightness.h"

#include "fw/format.h"
#include "fw/json.h"
#include "fw/text.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "value_sheet.h"

namespace {
constexpr int kFieldWidth = 93;
constexpr const char* kMask = "9999";
constexpr const char* kPattern = "0";
}  // namespace

// A proposal outside the bounds is replaced by kFallback, so the field opens with a number either
// way.
modalOtherBrightness::modalOtherBrightness(double proposedBrightness) {
  const customsettings::ValueSheetControls c = customsettings::LayOutValueSheet(
      *this, TavrelUI::Strings::CalibrationSettings::Basic::HeaderBrightnessModal(), "valueField", kFieldWidth, kMask);
  header = c.header;
  subheader = c.subheader;
  valueField = c.field;
  buttonCancel = c.buttonCancel;
  buttonOK = c.buttonOK;
  valueField->onTextChanged = [this] { valueField_TextChanged(); };
  valueField->onEnterKeyPressed = [this] { valueField_EnterKeyPressed(); };
  valueField->onEscapeKeyPressed = [this] { valueField_EscapeKeyPressed(); };
  buttonCancel->onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK->onPressed = [this] { buttonOK_Pressed(); };

  // Not a number fails both comparisons and falls back as well.
  const bool within = proposedBrightness >= kLowerBound && proposedBrightness <= kUpperBound;
  valueField->SetText(within ? fw::Format(proposedBrightness, kPattern) : fw::Format(kFallback, kPattern));
  // The field reports changes only once it is in a window: decide OK now.
  valueField_TextChanged();

  std::string instructions = TavrelUI::Strings::Common::InstructionsValueBetween();
  fw::ReplaceAll(instructions, "#1", fw::Format(kLowerBound, kPattern));
  fw::ReplaceAll(instructions, "#2", fw::Format(kUpperBound, kPattern));
  subheader->SetText(instructions);
}

double modalOtherBrightness::value() const { return fw::Val(valueField->Text()); }

// Both bounds are allowed. buttonOK_Pressed sends value() without a range test of its own, so this
// is where a number out of bounds is held back.
void modalOtherBrightness::valueField_TextChanged() {
  const double v = value();
  buttonOK->SetEnabled(v >= kLowerBound && v <= kUpperBound);
}

// Return goes through the same gate as a click: with OK disabled it does nothing.
void modalOtherBrightness::valueField_EnterKeyPressed() {
  if (buttonOK->Enabled()) buttonOK->Press();
}

void modalOtherBrightness::valueField_EscapeKeyPressed() { buttonCancel->Press(); }

void modalOtherBrightness::Event_EnterKeyPressed() {
  if (buttonOK->Enabled()) buttonOK->Press();
}

void modalOtherBrightness::Event_EscapeKeyPressed() { buttonCancel->Press(); }

// The record holds no "value" entry, so a receiver must look at "action" first.
void modalOtherBrightness::buttonCancel_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", false);
  Action(result);
}

void modalOtherBrightness::buttonOK_Pressed() {
  fw::JSONItem result;
  result.SetValue("action", true);
  result.SetValue("value", value());
  Action(result);
}

// The focus goes to the field, so typing can start at once.
void modalOtherBrightness::Event_Shown() {
  valueField->SetFocus();
  OmbrixModalContainer::Event_Shown();
}
