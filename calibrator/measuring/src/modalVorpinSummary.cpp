/*
 * Sheet that sets a display's gamma, white point and brightness beside their targets and marks
 * each row as passed or failed. The constructor builds the controls, and Event_Shown does the
 * work: VorpinRules fills the current and target slots, the Display methods write them into the
 * labels, and DisplayFlags judges them. A pass is entered in the display's record. The user's
 * choice leaves through Answer as a JSON item whose "action" is true to go on and false to
 * recalibrate; Enter and Escape work through the same two buttons.
 */
#include "measuring/modalVorpinSummary.h"

#include "measuring/VorpinRules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/json.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"
#include "periphery/Pictures.h"

namespace S = TavrelUI::Strings;

namespace {

// A reading exactly at a limit in decimal passes on this sheet.
constexpr VorpinRules::AtTheLimit kAtTheLimit = VorpinRules::AtTheLimit::WithinRounding;

constexpr fw::Color kBlack = fw::ColorFromHex(0x000000);
// Shared by the row headers and both value columns, so that a row stays on one line when its
// position is changed.
constexpr int kRowTops[] = {181, 244, 307};
constexpr const char* kEscape = "\x1b";

// Creates and centres a label in a single expression, which lets the constructor use it in its
// initialiser list.
template <class Label>
Label& ValueLabel(modalVorpinSummary& sheet, const char* name, int left, int top) {
  Label& label = sheet.Add<Label>(name, left, top, 130, 20);
  label.SetAlignment(fw::TextAlignment::Center);
  return label;
}

}  // namespace

// --- the arrays' elements --------------------------------------------------------------------------

modalVorpinSummary::columnHeader::columnHeader(int index) {
  SetIndex(index);
  SetAlignment(fw::TextAlignment::Center);
}

// Of the sheet's controls only its two buttons take the focus: a click on a
// mark or a rule leaves it where it is.
modalVorpinSummary::separatorHorizontal::separatorHorizontal(int index) {
  SetIndex(index);
  SetAllowFocus(false);
}

modalVorpinSummary::canvasValid::canvasValid(int index) {
  SetIndex(index);
  SetTransparent(true);
  SetAllowFocus(false);
}

modalVorpinSummary::rowHeader::rowHeader(int index) {
  SetIndex(index);
  SetAlignment(fw::TextAlignment::Left);
}

// Escape is taken here, before the base button sees it, because the focused button receives the
// key. The press is only noted; the action waits for the release.
bool modalVorpinSummary::sheetButton::Event_KeyDown(const std::string& key) {
  if (key == kEscape) {
    escapeDown_ = true;
    return true;
  }
  return OmbrixButton::Event_KeyDown(key);
}

void modalVorpinSummary::sheetButton::Event_KeyUp(const std::string& key) {
  if (key == kEscape) {
    // A release counts only if this same button saw the press. Escape pressed before the button
    // had the focus does nothing when let go.
    if (escapeDown_ && onEscapeReleased) onEscapeReleased();
    escapeDown_ = false;
    return;
  }
  OmbrixButton::Event_KeyUp(key);
}

// --- construction -------------------------------------------------------------------------------------

modalVorpinSummary::modalVorpinSummary()
    : header(Add<TavrelUI::OmbrixHeaderSmall>("header", 20, 20, 644, 38)),
      content(Add<TavrelUI::OmbrixLabelContent>("content", 20, 51, 644, 64)),
      valueGammaCurrent(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueGammaCurrent", 392, kRowTops[0])),
      valueGammaTarget(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueGammaTarget", 534, kRowTops[0])),
      valueWhitePointCurrent(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueWhitePointCurrent", 392, kRowTops[1])),
      valueWhitePointTarget(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueWhitePointTarget", 534, kRowTops[1])),
      valueBrightnessCurrent(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueBrightnessCurrent", 392, kRowTops[2])),
      valueBrightnessTarget(ValueLabel<TavrelUI::OmbrixLabelValue>(*this, "valueBrightnessTarget", 534, kRowTops[2])),
      buttonCancel(Add<sheetButton>("buttonCancel", 236, 369, 100, 38)),
      buttonOK(Add<sheetButton>("buttonOK", 348, 369, 100, 38)) {
  SetWidth(kWidth);
  SetHeight(kHeight);
  header.SetAlignment(fw::TextAlignment::Center);
  header.SetText(S::CalibrationProcess::Vorpin::Header());
  content.SetAlignment(fw::TextAlignment::Center);
  content.SetText(S::CalibrationProcess::Vorpin::Content());

  const int columnLefts[] = {392, 534};
  const std::string columnTexts[] = {S::Common::CurrentText(), S::Overview::Information::TargetText()};
  for (int i = 0; i < 2; ++i) {
    columnHeaders.push_back(&Add<columnHeader>("columnHeader", columnLefts[i], 127, 130, 20, i));
    columnHeaders.back()->SetText(columnTexts[i]);
  }
  // Four rules enclose three rows: the first row's text at 181 lies between the rules at 159 and
  // 222, the second at 244 between 222 and 285.
  const int ruleTops[] = {159, 222, 285, 346};
  for (int i = 0; i < 4; ++i)
    separatorsHorizontal.push_back(&Add<separatorHorizontal>("separatorHorizontal", 20, ruleTops[i], 644, 3, i));
  const int markTops[] = {170, 233, 295};
  for (int i = 0; i < 3; ++i)
    canvasesValid.push_back(&Add<canvasValid>("canvasValid", 20, markTops[i], 44, 44, i));
  // The order of gamma, white point and brightness is also that of the marks in DisplayFlags,
  // which pairs them with the canvases by index. A change here has to be made there too.
  const std::string rowTexts[] = {S::Common::GammaText(), S::Common::WhitePointText(), S::Common::BrightnessText()};
  for (int i = 0; i < 3; ++i) {
    rowHeaders.push_back(&Add<rowHeader>("rowHeader", 91, kRowTops[i], 289, 20, i));
    rowHeaders.back()->SetText(rowTexts[i]);
  }

  buttonCancel.SetType(TavrelUI::OmbrixButton::Types::Outlined);
  buttonCancel.SetText(S::CalibrationProcess::Vorpin::RecalibrateText());
  buttonOK.SetType(TavrelUI::OmbrixButton::Types::RedFill);
  buttonOK.SetText(S::Common::NextText());
  // The tab order starts at the right-hand button, the one that goes on, although the other stands
  // to its left.
  buttonOK.SetTabIndex(0);
  buttonCancel.SetTabIndex(1);
  buttonOK.onPressed = [this] { buttonOK_Pressed(); };
  buttonCancel.onPressed = [this] { buttonCancel_Pressed(); };
  buttonOK.onEscapeReleased = [this] { Event_EscapeKeyPressed(); };
  buttonCancel.onEscapeReleased = [this] { Event_EscapeKeyPressed(); };
}

void modalVorpinSummary::Opening() {
  // The label styles set their own colour when they open; the sheet's text
  // is black.
  for (fw::Label* label : std::initializer_list<fw::Label*>{
           &header, &content, columnHeaders[0], columnHeaders[1], rowHeaders[0], rowHeaders[1], rowHeaders[2],
           &valueGammaCurrent, &valueGammaTarget, &valueWhitePointCurrent, &valueWhitePointTarget,
           &valueBrightnessCurrent, &valueBrightnessTarget})
    label->SetTextColor(kBlack);
  OmbrixModalContainer::Opening();
}

// --- the answer -----------------------------------------------------------------------------------------

void modalVorpinSummary::Answer(bool next) {
  fw::JSONItem result;
  result.SetValue("action", fw::Variant(next));
  Action(result);
}

void modalVorpinSummary::buttonOK_Pressed() { Answer(true); }

void modalVorpinSummary::buttonCancel_Pressed() { Answer(false); }

// Goes through the button instead of calling Answer, so that the keyboard follows the same route
// as a click.
void modalVorpinSummary::Event_EnterKeyPressed() { buttonOK.Press(); }

void modalVorpinSummary::Event_EscapeKeyPressed() { buttonCancel.Press(); }

// --- filling and judging ----------------------------------------------------------------------------------

void modalVorpinSummary::Event_Shown() {
  // Taken before any other work, so the recorded time is that of the sheet appearing and not of
  // the judging being done.
  const fw::Date now = fw::Now();
  // The order matters. SaveValuesTarget falls back on the current slot, so that has to be filled
  // first, and both have to be ready before the labels, because the current gamma and brightness
  // texts also look at the target slot.
  SaveValues(kCurrent);
  SaveValuesTarget(kTarget);
  DisplayValueGamma(kCurrent, valueGammaCurrent);
  DisplayValueBrightness(kCurrent, valueBrightnessCurrent);
  DisplayValueWhitePoint(kCurrent, valueWhitePointCurrent);
  DisplayTargetGamma(kTarget, valueGammaTarget);
  DisplayTargetBrightness(kTarget, valueBrightnessTarget);
  DisplayTargetWhitepoint(kTarget, valueWhitePointTarget);
  // Only a calibration that passed is dated; after a failed one this block leaves LastCalibrated
  // as it was.
  if (DisplayFlags()) {
    // The records module reports a record it cannot set or write; the
    // sheet goes on either way.
    DisplayInfo::SetValue(Globals::gGamma, "LastCalibrated", fw::SQLDateTime(now));
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  }
  // With the focus on this button, a key press reaches sheetButton and its Escape handling
  // straight away.
  buttonOK.SetFocus();
  OmbrixModalContainer::Event_Shown();
}

void modalVorpinSummary::SaveValues(size_t i) { VorpinRules::SaveValues(i, mGamma, mWhitePoint, mWhiteLevel); }

void modalVorpinSummary::SaveValuesTarget(size_t i) {
  VorpinRules::SaveValuesTarget(i, mGamma, mWhitePoint, mWhiteLevel);
}

void modalVorpinSummary::DisplayValueGamma(size_t i, fw::Label& label) const {
  label.SetText(fw::FormatLocal(VorpinRules::ShownGamma(mGamma, i, kAtTheLimit), "#0.00"));
}

void modalVorpinSummary::DisplayValueWhitePoint(size_t i, fw::Label& label) const {
  label.SetText(VorpinRules::WhitePointText(mWhitePoint[i]));
}

// The target slot decides whether a number appears: if it holds kNoLuminance, the current column
// says not applicable even when a reading exists.
void modalVorpinSummary::DisplayValueBrightness(size_t i, fw::Label& label) const {
  label.SetText(VorpinRules::LuminanceText(mWhiteLevel[i], mWhiteLevel[kTarget]));
}

void modalVorpinSummary::DisplayTargetGamma(size_t i, fw::Label& label) const {
  const double x = mGamma[i];
  if (x == 0) {
    label.SetText(Vask3_10_Strings::IDS_Native());
  } else if (x == -1) {
    std::string curve;
    Globals::gGamma.GetCurveName(curve);
    label.SetText(curve);
  } else {
    label.SetText(fw::FormatLocal(x, "#0.00"));
  }
}

void modalVorpinSummary::DisplayTargetWhitepoint(size_t i, fw::Label& label) const {
  label.SetText(VorpinRules::WhitePointText(mWhitePoint[i]));
}

void modalVorpinSummary::DisplayTargetBrightness(size_t i, fw::Label& label) const {
  label.SetText(VorpinRules::LuminanceText(mWhiteLevel[i], mWhiteLevel[i]));
  // Outside measured mode the target slot is just a copy of the current value, so the label is
  // hidden rather than shown as if it were a target.
  label.SetVisible(VorpinRules::MeasuredLuminance());
}

// Draws the three marks and returns the overall verdict, on which Event_Shown decides whether to
// write the record.
bool modalVorpinSummary::DisplayFlags() {
  const VorpinRules::Verdict verdict = VorpinRules::Judge(mGamma, mWhitePoint, mWhiteLevel, kAtTheLimit);
  const VorpinRules::Mark marks[] = {verdict.gamma, verdict.whitePoint, verdict.brightness};
  for (size_t row = 0; row < 3; ++row) {
    if (marks[row] == VorpinRules::Mark::None) {
      // Clearing matters when the sheet is shown again: a picture left from an earlier verdict
      // would otherwise stay. An LCD whose brightness is within the limit ends up here.
      ClearFlag(*canvasesValid[row]);
    } else {
      SetFlag(*canvasesValid[row], marks[row] == VorpinRules::Mark::Pass);
    }
  }
  return verdict.passed;
}

fw::Picture modalVorpinSummary::PassPicture() { return TGT_Vorpin_Pos(); }

fw::Picture modalVorpinSummary::FailPicture() { return TGT_Vorpin_Neg(); }

void modalVorpinSummary::SetFlag(fw::Canvas& mark, bool passed) { mark.SetBackdrop(passed ? PassPicture() : FailPicture()); }

void modalVorpinSummary::ClearFlag(fw::Canvas& mark) { mark.SetBackdrop(fw::Picture()); }
