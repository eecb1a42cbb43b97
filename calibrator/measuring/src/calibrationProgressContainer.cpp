#include "measuring/calibrationProgressContainer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "fw/format.h"
#include "fw/picture.h"
#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "texts/QVN_21_Strings.h"
#include "periphery/Pictures.h"

namespace {

using namespace TavrelUI;
namespace Strings = TavrelUI::Strings;

// Replaces the first `marker` in `text` by `value`.
void ReplaceFirst(std::string& text, const std::string& marker, const std::string& value) {
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
}

int64_t Whole(double v) { return static_cast<int64_t>(std::trunc(v)); }

}  // namespace

calibrationProgressContainer::calibrationProgressContainer()
    : progressCurrent(Add<OmbrixProgressBar>("progressCurrent", 20, 20, 561, 6)),
      stepValue(Add<OmbrixLabelContentSmall>("stepValue", 20, 41, 585, 20)),
      Header(Add<OmbrixHeaderLarge>("Header", 20, 61, 585, 36)),
      Content(Add<OmbrixLabelContent>("Content", 20, 99, 585, 70)),
      buttonContinue(Add<OmbrixButton>("buttonContinue", 256, 170, 112, 38)),
      buttonCancel(Add<OmbrixButtonIcon>("buttonCancel", 589, 17, 12, 12)) {
  SetTransparent(true);
  SetBackgroundColor(fw::ColorGroup(kLightFill));
  SetHasBackgroundColor(false);

  progressCurrent.SetValueMinimum(1);
  progressCurrent.SetValueMaximum(4);
  progressCurrent.SetValue(2);

  stepValue.SetAlignment(fw::TextAlignment::Center);
  stepValue.SetTextColor(fw::RGB(0, 0, 0));
  stepValue.SetText(Strings::Common::StepText());

  Header.SetLocks(true, true, true, false);
  Header.SetAlignment(fw::TextAlignment::Center);
  Header.SetTextColor(fw::RGB(0, 0, 0));
  Header.SetText(Strings::CalibrationProcess::PlaceSensor::Header());

  Content.SetAlignment(fw::TextAlignment::Center);
  Content.SetMultiline(true);
  Content.SetTextColor(fw::RGB(0, 0, 0));
  Content.SetText(Strings::CalibrationProcess::PlaceSensor::Content());

  buttonContinue.SetLocks(true, false, false, true);
  buttonContinue.SetType(OmbrixButton::Types::RedFill);
  buttonContinue.SetEnabled(false);
  buttonContinue.SetText(Strings::Common::ContinueText());
  buttonContinue.onPressed = [this] { buttonContinue_Pressed(); };

  buttonCancel.SetVisible(true);
  buttonCancel.SetIcon(image_calibration_cancel());
  buttonCancel.onPressed = [this] { buttonCancel_Pressed(); };
}

// --- properties -------------------------------------------------------------------------------------

std::string calibrationProgressContainer::HeaderText() const { return Header.Text(); }

void calibrationProgressContainer::SetHeaderText(const std::string& text) {
  if (!text.empty()) Header.SetText(text);
}

int64_t calibrationProgressContainer::HeaderFontSize() const { return Whole(Header.FontSize()); }

void calibrationProgressContainer::SetHeaderFontSize(int64_t size) {
  if (size != 0) Header.SetFontSize(static_cast<double>(size));
}

std::string calibrationProgressContainer::ContentText() const { return Content.Text(); }

void calibrationProgressContainer::SetContentText(const std::string& text) {
  Content.SetText(text.empty() ? PleaseWaitText() : text);
}

std::string calibrationProgressContainer::ContinueText() const { return buttonContinue.Text(); }

void calibrationProgressContainer::SetContinueText(const std::string& text) {
  if (!text.empty()) buttonContinue.SetText(text);
}

bool calibrationProgressContainer::CanContinue() const { return buttonContinue.Enabled(); }

void calibrationProgressContainer::SetCanContinue(bool on) { buttonContinue.SetEnabled(on); }

bool calibrationProgressContainer::CanCancel() const { return buttonCancel.Visible(); }

void calibrationProgressContainer::SetCanCancel(bool on) { buttonCancel.SetVisible(on); }

int64_t calibrationProgressContainer::Maximum() const { return Whole(progressCurrent.ValueMaximum()); }

void calibrationProgressContainer::SetMaximum(int64_t maximum) {
  if (static_cast<double>(maximum) == progressCurrent.ValueMaximum()) return;
  progressCurrent.SetValueMaximum(static_cast<double>(maximum));
  if (mEndedValue) progressCurrent.SetValue(static_cast<double>(maximum));
  updateStep();
}

int64_t calibrationProgressContainer::Value() const {
  return mEndedValue ? *mEndedValue : Whole(progressCurrent.Value());
}

void calibrationProgressContainer::SetValue(int64_t value) {
  if (mEndedValue ? value == *mEndedValue : static_cast<double>(value) == progressCurrent.Value()) return;
  stepValue.SetVisible(value >= 0);
  // The bar's minimum is 1: drawn as it is, a negative value would leave the
  // bar empty at the very moment the run has finished.
  if (value < 0) {
    mEndedValue = value;
    progressCurrent.SetValue(progressCurrent.ValueMaximum());
  } else {
    mEndedValue.reset();
    progressCurrent.SetValue(static_cast<double>(value));
  }
  updateStep();
}

void calibrationProgressContainer::updateStep() {
  std::string line = Strings::Common::StepText();
  ReplaceFirst(line, "#1", fw::Format(static_cast<double>(Value()), "#0"));
  ReplaceFirst(line, "#2", fw::Format(progressCurrent.ValueMaximum(), "#0"));
  stepValue.SetText(line);
}

std::string calibrationProgressContainer::PleaseWaitText() {
  return Globals::gVorpin ? Strings::CalibrationProcess::PleaseWaitVorpinText()
                          : Strings::CalibrationProcess::PleaseWaitText();
}

void calibrationProgressContainer::SetInitialContentText() {
  Content.SetText(Globals::gVorpin ? Strings::CalibrationProcess::PlaceSensor::ContentVorpin()
                                   : Strings::CalibrationProcess::PlaceSensor::Content());
}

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
  stepValue.SetVisible(false);
  // The controls have opened before the panel, so the header's own size is
  // set by now and a language's size replaces it.
  if (const int64_t size = HeaderFontSizeForLanguage(QVN_21_Strings::kLanguage()); size != 0)
    Header.SetFontSize(static_cast<double>(size));
  Header.SetText(Strings::CalibrationProcess::PlaceSensor::Header());
  SetInitialContentText();
  buttonContinue.SetText(Strings::Common::ContinueText());
  OmbrixContainer::Event_Opening();
}

void calibrationProgressContainer::Paint(fw::Graphics& g) {
  g.SetDrawingColor(kOutline);
  g.DrawRectangle(0, 0, Width(), Height());
  OmbrixContainer::Paint(g);
}
