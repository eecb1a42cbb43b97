// The calibration window's brightness step: the brightness panel over the
// patch while the user turns the display's own brightness control, its
// target band and range, the readings in text and on the bar, the
// instruction alert, and the readings taken every 1.5 s (continuous
// measuring) or at each press of Update.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/App.h"
#include "colour/integer.h"
#include "dialogs/OKCancelDialog.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "measuring/BrightnessRules.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "prefs/XmlPreferences.h"
#include "texts/DialogStrings.h"

namespace {

namespace Process = TavrelUI::Strings::CalibrationProcess;

constexpr double kBand = 10;             // cd/m² on either side of the target
constexpr int64_t kUnusedDuration = 30000;  // the first argument of StartMeasuring
constexpr int64_t kDefaultButtonOK = 1;
constexpr int64_t kAlertPlacement = 2;
constexpr const char* kWhitePattern = "##0.0";
constexpr const char* kBlackPattern = "#0.00";

// The text with its first "#1" replaced.
std::string WithValue(std::string text, const std::string& value) {
  const size_t at = text.find("#1");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

// --- the sensor flag ---------------------------------------------------------------------------------

void ombrixCalibrateDialog::setSensorPositioned(bool on) {
  misSensorPositioned = on;
  if (!on) return;
  // The classic main window, when one is open (referring to it makes none).
  const auto* wizard = MainApp().AppDialogExists ? dynamic_cast<const ::AppDialog*>(MainApp().AppDialog) : nullptr;
  if (!(wizard && wizard->shortcutChanged())) imageSensor_->SetVisible(true);
}

// --- showing the panel -------------------------------------------------------------------------------

void ombrixCalibrateDialog::ShowLuminanceBar() { ShowHideLuminanceBar(true); }

void ombrixCalibrateDialog::HideLuminanceBar() { ShowHideLuminanceBar(false); }

void ombrixCalibrateDialog::ShowHideLuminanceBar(bool show) {
  const uint32_t displayID = Globals::gGamma.GetMonitorHandle();
  target_->SetVisible(show);
  targetMet = !show;
  if (!show) return;
  // The white target, also when the black step shows the panel.
  const double target = Globals::gGamma.GetTargetWhiteLuminance();
  if (target != brightness::kNoTarget) {
    CoreSample::XYZColor uncorrected;
    Globals::gGamma.GetUncorrectedWhite(uncorrected);
    target_->SetButtonText(MainApp().fPrecalContMeas ? TavrelUI::Strings::Common::ContinueText()
                                                     : TavrelUI::Strings::Common::UpdateText());
    targetMet = brightness::WithinTarget(target, uncorrected.Y);
    target_->SetCanUpdate(true);
  } else {
    target_->SetCanUpdate(false);
  }
  RequestBrightnessInstructions(displayID);
}

void ombrixCalibrateDialog::RequestBrightnessInstructions(uint32_t displayID) {
  // The text follows the stored preference, read afresh; the measuring mode
  // follows the value the application read when it started.
  const bool continuous = Globals::gNewPrefs && Globals::gNewPrefs->GetValueBoolean(brightness::kContinuousKey);
  const std::string text = continuous ? Process::MeasureBrightnessContinuousDSAinstructions()
                                      : Process::MeasureBrightnessUpdateDSAinstructions();
  OKCancelDialog::DoTimer(text, false, DialogStrings::IDS_Cancel(), DialogStrings::IDS_OK(), true,
                          kDontShowBrightnessKey, kDefaultButtonOK, displayID, kAlertPlacement);
}

void ombrixCalibrateDialog::ShowUpdateLuminance() {
  target_->SetVisible(true);
  target_->SetCanUpdate(true);
  progress_->SetCanContinue(true);
  if (MainApp().fPrecalContMeas) {
    target_->SetCanUpdate(false);
    UpdateUIForContinuousMeasuring();
    StartMeasuring(kUnusedDuration, kMeasuringPeriodMs);
  }
}

void ombrixCalibrateDialog::HideUpdateLuminance() {
  target_->SetVisible(false);
  progress_->SetFocus();
}

// --- the levels ----------------------------------------------------------------------------------------

void ombrixCalibrateDialog::SetLevelDisplay(double value, int which) {
  // A value that is not a finite number in range changes neither the bar nor
  // the texts: every whole number is computed before anything is set.
  const auto whole = [](double v) { return colour::CheckedTruncToInt64(v); };
  const bool black = mSampler && mSampler->BlackLum();
  if (!whole(value)) return;
  double current = 0;
  if (which == 1) {
    const std::optional<int64_t> low = whole(value - kBand), high = whole(value + kBand);
    const std::optional<brightness::Range> range = brightness::TargetRange(value, black);
    std::optional<int64_t> minimum, maximum;
    if (range) {
      minimum = whole(range->minimum);
      maximum = whole(range->maximum);
    }
    if (!low || !high || !minimum || !maximum) return;
    fBarDisplayTgt = value;
    target_->SetTargetLow(*low);
    target_->SetTargetHigh(*high);
    target_->SetMinimum(*minimum);
    target_->SetMaximum(*maximum);
  } else {
    const std::optional<int64_t> lower = whole(value - kBand), upper = whole(value + kBand);
    if (!lower || !upper) return;
    current = value;
    // A reading moves at most one end of the range; the range never shrinks.
    const std::optional<brightness::Range> range = brightness::Widened(
        brightness::Range{static_cast<double>(target_->Minimum()), static_cast<double>(target_->Maximum())}, value);
    if (!range) return;
    if (range->minimum != static_cast<double>(target_->Minimum()))
      target_->SetMinimum(*lower);
    else if (range->maximum != static_cast<double>(target_->Maximum()))
      target_->SetMaximum(*upper);
  }
  const char* pattern = black ? kBlackPattern : kWhitePattern;
  target_->SetTargetText(WithValue(Process::Brightness::TargetText(), fw::FormatLocal(fBarDisplayTgt, pattern)));
  target_->SetCurrentText(WithValue(Process::Brightness::CurrentText(), fw::FormatLocal(current, pattern)));
  target_->SetValue(colour::TruncToInt64(current));
}

// --- measuring -----------------------------------------------------------------------------------------

void ombrixCalibrateDialog::UpdateLuminance() {
  if (MainApp().fPrecalContMeas) {
    UpdateUIForContinuousMeasuring();
    StartMeasuring(kUnusedDuration, kMeasuringPeriodMs);
  } else {
    OnUpdateLuminance();
  }
}

void ombrixCalibrateDialog::UpdateUIForContinuousMeasuring() {
  progress_->SetHeaderText(Process::MeasuringText());
  progress_->SetCanContinue(false);
}

void ombrixCalibrateDialog::StartMeasuring(int64_t /*unused*/, int64_t periodMs) {
  if (!MainApp().fPrecalContMeas) return;
  DropMeasureTimer();
  progress_->SetHeaderText(Process::MeasuringBrightnessContinuously());
  mMeasureTimer = std::make_unique<TavrelUI::OmbrixUpdateMeasurementTimer>(this, nullptr, periodMs);
  mMeasureTimer->Start();
}

void ombrixCalibrateDialog::StopMeasuring() {
  if (!MainApp().fPrecalContMeas || !mMeasureTimer) return;
  DropMeasureTimer();
  progress_->SetHeaderText(Process::MeasuringText());
}

void ombrixCalibrateDialog::DropMeasureTimer() {
  if (!mMeasureTimer) return;
  mMeasureTimer->Stop();
  mMeasureTimer.reset();
}

void ombrixCalibrateDialog::OnUpdateLuminance() {
  // The task's reading lets events run while the colorimeter measures; a
  // tick or an Update arriving then would start a reading inside this one.
  if (readingInProgress_ || !mSampler) return;
  const std::shared_ptr<void> keepWindow = weak_from_this().lock();
  FlagWhile reading(readingInProgress_);
  const fw::MouseCursor remembered = Cursor();
  SetCursor(fw::MouseCursor::Wait);
  double luminance = 0;
  int64_t status = 0;
  try {
    status = mSampler->MeasureLuminance(luminance);
  } catch (...) {
    SetCursor(remembered);
    throw;
  }
  SetCursor(remembered);
  // A failed reading has been reported by the task; the panel keeps what it showed.
  if (status != 0) return;
  SetLevelDisplay(luminance, 0);
  target_->SetCanUpdate(true);
}

void ombrixCalibrateDialog::OnMeasurementTimer() {
  if (IsClosed()) return;
  try {
    OnUpdateLuminance();
  } catch (...) {
    // One failed tick never stops continuous measuring.
  }
}

// --- the log's text of a reading -----------------------------------------------------------------------

std::string ombrixCalibrateDialog::XYZ2Str(const CoreSample::XYZColor& color) {
  // The point as decimal mark in every locale, so that "," separates the values.
  return fw::Format(color.X, "#0.0000") + "," + fw::Format(color.Y, "#0.0000") + "," +
         fw::Format(color.Z, "#0.0000");
}

// --- the classic window's check button and step icon: none here ----------------------------------------

void ombrixCalibrateDialog::SetIcon(int /*icon*/) {}

void ombrixCalibrateDialog::ShowCheckButton() {}

void ombrixCalibrateDialog::SetCheckButtonBlack() {}

void ombrixCalibrateDialog::SetCheckButtonWhite() {}
