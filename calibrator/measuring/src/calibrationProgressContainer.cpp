/*
 * Shows how far a measuring run has come, with a bar, a step line, a headline, instructions and
 * buttons to continue or cancel. The controls themselves hold the state, except for mEndedValue,
 * which keeps the negative value of a finished run while the bar is drawn full. SetValue and
 * SetMaximum both finish in updateStep, which rewrites the step line from the two numbers. The
 * other methods use the control pointers unchecked, so the constructor has to create the controls
 * before anything else is called.
 */
#include "measuring/calibrationProgressContainer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fw/form.h"
#include "fw/format.h"
#include "fw/picture.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "periphery/Pictures.h"
#include "texts/QVN_21_Strings.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

// Replaces the first `marker` in `text` by `value`.
void ReplaceFirst(std::string& text, const std::string& marker, const std::string& value) {
  // Later repeats of the marker stay, and a text without it is left unchanged.
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
}

int64_t Whole(double v) { return static_cast<int64_t>(std::trunc(v)); }

}  // namespace

calibrationProgressContainer::calibrationProgressContainer() {
  Layout();
  CreateControls();
}

void calibrationProgressContainer::Layout() {
  fw::FormStep(this, __func__);
  SetTransparent(true);
  SetBackgroundColor(fw::ColorGroup(kLightFill));
  SetHasBackgroundColor(false);
}

void calibrationProgressContainer::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void calibrationProgressContainer::_CreateControls0() {
  fw::FormStep(this, __func__);
  progressCurrent_ = &Add<OmbrixProgressBar>("progressCurrent", 20, 20, 561, 6);
  stepValue_ = &Add<OmbrixLabelContentSmall>("stepValue", 20, 41, 585, 20);
  Header_ = &Add<OmbrixHeaderLarge>("Header", 20, 61, 585, 36);
  Content_ = &Add<OmbrixLabelContent>("Content", 20, 99, 585, 70);
  buttonContinue_ = &Add<OmbrixButton>("buttonContinue", 256, 170, 112, 38);
  buttonCancel_ = &Add<OmbrixButtonIcon>("buttonCancel", 589, 17, 12, 12);
  progressCurrent_->SetValueMinimum(1);
  progressCurrent_->SetValueMaximum(4);
  progressCurrent_->SetValue(2);

  stepValue_->SetAlignment(fw::TextAlignment::Center);
  stepValue_->SetTextColor(fw::RGB(0, 0, 0));
  // Any #1 and #2 markers are still unfilled here. Event_Opening hides the line, and a change to a
  // value of 0 or more shows it again with the numbers in place.
  stepValue_->SetText(Strings::Common::StepText());

  Header_->SetLocks(true, true, true, false);
  Header_->SetAlignment(fw::TextAlignment::Center);
  Header_->SetTextColor(fw::RGB(0, 0, 0));
  Header_->SetText(Strings::CalibrationProcess::PlaceSensor::Header());

  Content_->SetAlignment(fw::TextAlignment::Center);
  Content_->SetMultiline(true);
  Content_->SetTextColor(fw::RGB(0, 0, 0));
  Content_->SetText(Strings::CalibrationProcess::PlaceSensor::Content());

  buttonContinue_->SetLocks(true, false, false, true);
  buttonContinue_->SetType(OmbrixButton::Types::RedFill);
  // Blocked until the owner calls SetCanContinue(true).
  buttonContinue_->SetEnabled(false);
  buttonContinue_->SetText(Strings::Common::ContinueText());
  buttonContinue_->onPressed = [this] { buttonContinue_Pressed(); };

  buttonCancel_->SetVisible(true);
  buttonCancel_->SetIcon(image_calibration_cancel());
  buttonCancel_->onPressed = [this] { buttonCancel_Pressed(); };
}

// --- properties -------------------------------------------------------------------------------------

std::string calibrationProgressContainer::HeaderText() const { return Header_->Text(); }

// An empty text means no change, so the headline cannot be blanked from outside.
void calibrationProgressContainer::SetHeaderText(const std::string& text) {
  if (!text.empty()) Header_->SetText(text);
}

int64_t calibrationProgressContainer::HeaderFontSize() const { return Whole(Header_->FontSize()); }

// Zero means no change, the same meaning it has as a result of HeaderFontSizeForLanguage.
void calibrationProgressContainer::SetHeaderFontSize(int64_t size) {
  if (size != 0) Header_->SetFontSize(static_cast<double>(size));
}

std::string calibrationProgressContainer::ContentText() const { return Content_->Text(); }

// Unlike the headline, an empty text does change the panel: it brings up the please-wait line, so
// the user is not left with a blank space.
void calibrationProgressContainer::SetContentText(const std::string& text) {
  Content_->SetText(text.empty() ? PleaseWaitText() : text);
}

std::string calibrationProgressContainer::ContinueText() const { return buttonContinue_->Text(); }

void calibrationProgressContainer::SetContinueText(const std::string& text) {
  if (!text.empty()) buttonContinue_->SetText(text);
}

bool calibrationProgressContainer::CanContinue() const { return buttonContinue_->Enabled(); }

void calibrationProgressContainer::SetCanContinue(bool on) { buttonContinue_->SetEnabled(on); }

bool calibrationProgressContainer::CanCancel() const { return buttonCancel_->Visible(); }

// Cancel is hidden rather than disabled, and CanCancel reads that visibility back.
void calibrationProgressContainer::SetCanCancel(bool on) { buttonCancel_->SetVisible(on); }

int64_t calibrationProgressContainer::Maximum() const { return Whole(progressCurrent_->ValueMaximum()); }

void calibrationProgressContainer::SetMaximum(int64_t maximum) {
  if (static_cast<double>(maximum) == progressCurrent_->ValueMaximum()) return;
  progressCurrent_->SetValueMaximum(static_cast<double>(maximum));
  // A finished run has to stay drawn as full: if the maximum goes from 4 to 6 after the end, the
  // bar moves from 4 to 6 as well.
  if (mEndedValue) progressCurrent_->SetValue(static_cast<double>(maximum));
  updateStep();
}

// Gives back the negative value as it was set, not the full bar drawn in its place.
int64_t calibrationProgressContainer::Value() const {
  return mEndedValue ? *mEndedValue : Whole(progressCurrent_->Value());
}

void calibrationProgressContainer::SetValue(int64_t value) {
  // After the end the comparison is with the stored negative value, not with the bar. With a
  // maximum of 4 and an ended value of -1 the bar stands at 4, yet SetValue(4) is still seen as a
  // change and brings the step line back.
  if (mEndedValue ? value == *mEndedValue : static_cast<double>(value) == progressCurrent_->Value()) return;
  stepValue_->SetVisible(value >= 0);
  // The bar's minimum is 1: drawn as it is, a negative value would leave the
  // bar empty at the very moment the run has finished.
  if (value < 0) {
    mEndedValue = value;
    progressCurrent_->SetValue(progressCurrent_->ValueMaximum());
  } else {
    mEndedValue.reset();
    progressCurrent_->SetValue(static_cast<double>(value));
  }
  updateStep();
}

// With value 2 and maximum 4, #1 becomes 2 and #2 becomes 4. After the end the line receives the
// negative value, which nobody sees because SetValue has hidden it.
void calibrationProgressContainer::updateStep() {
  std::string line = Strings::Common::StepText();
  ReplaceFirst(line, "#1", fw::Format(static_cast<double>(Value()), "#0"));
  ReplaceFirst(line, "#2", fw::Format(progressCurrent_->ValueMaximum(), "#0"));
  stepValue_->SetText(line);
}

std::string calibrationProgressContainer::PleaseWaitText() {
  return Globals::gVorpin ? Strings::CalibrationProcess::PleaseWaitVorpinText()
                          : Strings::CalibrationProcess::PleaseWaitText();
}

void calibrationProgressContainer::SetInitialContentText() {
  Content_->SetText(Globals::gVorpin ? Strings::CalibrationProcess::PlaceSensor::ContentVorpin()
                                     : Strings::CalibrationProcess::PlaceSensor::Content());
}

// Returns 0 for a language that keeps the header's own size. Case does not matter: "deu" is raised
// to "DEU" and gives 20. The lambda takes unsigned char because toupper is undefined for negative
// character values.
int64_t calibrationProgressContainer::HeaderFontSizeForLanguage(const std::string& code) {
  std::string upper = code;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper == "ITA" || upper == "ESP" || upper == "JPN") return 22;
  if (upper == "DEU") return 20;
  return 0;
}

// --- events -------------------------------------------------------------------------------------------

void calibrationProgressContainer::buttonContinue_Pressed() {
  if (onContinuePressed) onContinuePressed(*this);
}

void calibrationProgressContainer::buttonCancel_Pressed() {
  if (onCancelPressed) onCancelPressed(*this);
}

void calibrationProgressContainer::Event_Opening() {
  stepValue_->SetVisible(false);
  // The controls have opened before the panel, so the header's own size is
  // set by now and a language's size replaces it.
  if (const int64_t size = HeaderFontSizeForLanguage(QVN_21_Strings::kLanguage()); size != 0)
    Header_->SetFontSize(static_cast<double>(size));
  // The texts are set afresh on opening, which picks up the present state of gVorpin and replaces
  // any headline, content or Continue text the owner gave before.
  Header_->SetText(Strings::CalibrationProcess::PlaceSensor::Header());
  SetInitialContentText();
  buttonContinue_->SetText(Strings::Common::ContinueText());
  OmbrixContainer::Event_Opening();
}

void calibrationProgressContainer::Paint(fw::Graphics& g) {
  // Drawn ahead of the base class, whose painting therefore lies over the outline.
  g.SetDrawingColor(kOutline);
  g.DrawRectangle(0, 0, Width(), Height());
  OmbrixContainer::Paint(g);
}
