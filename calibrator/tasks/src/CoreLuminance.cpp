// The luminance task's dispatcher and the steps around the user's
// adjustment of the display's controls: the brightness adjustment, the
// maximum-output request, the check button, the decision to measure the
// maximum luminance again, and the two correction loaders with luminance.
#include "tasks/CoreLuminance.h"

#include <cmath>

#include "devicetext/DeviceText.h"
#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr const char* kCompany = "Morvaleen";
// The maximum luminance is measured again after half a year.
constexpr double kMaxLuminanceAgeDays = 182.5;

bool Has(plugins::LumtraProperty control) { return Globals::gGamma.Get(control) == 1; }

}  // namespace

CoreLuminance::CoreLuminance() {
  // 0 means no adjustment is under way, 1 the black one and 2 the white one. MeasureLuminance and
  // CheckButtonHit decide by it.
  mLumMode = 0;
  mValidLUT = false;
}

// Has to list the same codes as the cases in Dispatch: one missing here is denied although it
// would run, and one missing there falls through to the base class.
bool CoreLuminance::HandlesCode(Enums::eCS code) const {
  switch (code) {
    case 50:
    case 51:
    case 52:
    case 53:
    case 74:
    case 78:
    case 82:
    case 83:
    case 89:
    case 90:
    case 92:
    case 101:
      return true;
    default:
      return CoreIterative::HandlesCode(code);
  }
}

// Null without a window, and also when the window is no LuminancePanel, so callers test the
// result.
LuminancePanel* CoreLuminance::Panel() const { return dynamic_cast<LuminancePanel*>(Window()); }

void CoreLuminance::CloseLuminancePanel() {
  LuminancePanel* panel = Panel();
  if (!panel) return;
  panel->HideCheckButton();
  panel->HideLuminanceBar();
  panel->HideUpdateLuminance();
  if (mDial) panel->ShowProgressBar();
}

// The adjustments come in pairs of codes: one stops the window's repeating and sets up the
// controls, the next closes them and starts the repeating again. Codes that measure or load return
// a failed status without advancing.
int64_t CoreLuminance::Dispatch(int64_t& done) {
  done = 0;
  SampleWindowOperations* window = Window();
  switch (mTask) {
    case 50:
      // Without a brightness control nothing is shown and the repeating is not stopped, so the run
      // passes straight through.
      if (Has(plugins::LumtraProperty::mHasBrightness)) {
        if (window) {
          window->StopRepeating();
          window->EnableButtons();
        }
        SetBlackLuminanceInit(false, true);
      }
      Advance();
      return 0;
    case 51:
      if (Has(plugins::LumtraProperty::mHasBrightness)) {
        CloseLuminancePanel();
        mLumMode = 0;
      }
      Advance();
      if (window) window->StartRepeating();
      return 0;
    case 52: {
      if (window) window->StopRepeating();
      SetBlackWhiteLuminanceInit();
      Advance();
      // Without a contrast or backlight control nothing was shown and
      // nothing enabled: the run goes on instead of waiting for a Continue
      // it cannot get.
      const bool adjusts =
          Has(plugins::LumtraProperty::mHasContrast) || Has(plugins::LumtraProperty::mHasBacklight);
      if (!adjusts && window) window->StartRepeating();
      return 0;
    }
    case 53:
      BlackWhiteLuminanceSet();
      Advance();
      if (window) window->StartRepeating();
      return 0;
    case 101:
      if (window) window->StopRepeating();
      BrightnessAdjustInit();
      Advance();
      return 0;
    case 83: {
      const bool ok = BrightnessAdjust();
      // LuminanceStableStatus puts this text above its own while code 90 waits; code 92 sets a
      // different one.
      mLuminanceStableMessage = Vask3_10_Strings::IDS_BrightAdjustControl();
      if (ok) {
        Advance();
        if (window) window->StartRepeating();
      }
      return 0;
    }
    case 92:
      BrightnessSetMax();
      mLuminanceStableMessage = Vask3_10_Strings::IDS_MeasuringMaximumLuminance();
      Advance();
      return 0;
    case 89:
      // The empty start time tells LuminanceStableStatus that its next call is the first of a
      // wait. Without this step a second wait would go on with the first one's start time, average
      // and total change.
      mLuminanceStableStart.reset();
      mLuminanceTotalChange = 0;
      mLuminanceStableAverage.reset();
      Advance();
      return 0;
    case 90: {
      bool stable = false;
      const int64_t status = LuminanceStableStatus(stable);
      if (status != 0) return status;
      // Each tick takes one reading, and the run stays on this code until the luminance has
      // settled.
      if (stable) Advance();
      return 0;
    }
    case 82: {
      const int64_t status = LuminanceMeasureMax();
      if (status != 0) return status;
      const plugins::Lumtra& gamma = Globals::gGamma;
      // Value and time are set together, after a good reading only, and before the record is
      // written. FullCal relies on both.
      DisplayInfo::SetValue(gamma, "WhiteLumMax", fw::DoubleToText(mMaxLuminance));
      DisplayInfo::SetValue(gamma, "WhiteLumMaxMeasured", fw::SQLDateTime(fw::Now()));
      DisplayInfo::WriteRecord(kCompany, Utils::GetApplicationNameForPrefsFolder(), gamma);
      Advance();
      return 0;
    }
    case 78: {
      int64_t finished = 0;
      const int64_t status = IterateWPWL(false, finished);
      if (status != 0) return status;
      if (finished == 1) Advance();
      return 0;
    }
    case 74: {
      const int64_t status = DownloadCorrectionWPWL(1);
      if (status != 0) return status;
      Advance();
      return 0;
    }
    default:
      return CoreIterative::Dispatch(done);
  }
}

bool CoreLuminance::BlackLum() { return mLumMode == 1; }

bool CoreLuminance::WhiteLum() { return mLumMode == 2; }

void CoreLuminance::BrightnessSetMax() {
  // A display with neither control gets the contrast text as well.
  if (Has(plugins::LumtraProperty::mHasBacklight)) {
    SetMessage(Vask3_10_Strings::IDS_SetWhiteLuminanceMaxB());
  } else {
    SetMessage(Vask3_10_Strings::IDS_SetWhiteLuminanceMaxC());
  }
  if (SampleWindowOperations* window = Window()) {
    window->StopRepeating();
    window->EnableButtons();
  }
}

void CoreLuminance::BrightnessAdjustInit() {
  if (SampleWindowOperations* window = Window()) window->EnableButtons();
  Utils::CursorShow(true);
  SetWhiteLuminanceInit(false, true);
  // Keeps the tables loaded at this moment, since MeasureLuminance loads them again before each
  // white reading. If they cannot be read, mValidLUT is false and it measures on whatever is
  // loaded.
  const int64_t status = DeviceSupport::GetLUT(Globals::gGamma.GetMonitorHandle(), mAdjustRedLUT, mAdjustGrnLUT,
                                               mAdjustBluLUT, mAdjustLUTEntryCount);
  mValidLUT = status == 0;
}

// The result is true in every case, so code 83 advances on its first run.
bool CoreLuminance::BrightnessAdjust() {
  CloseLuminancePanel();
  if (SampleWindowOperations* window = Window()) window->DisableButtons();
  Utils::CursorHide(true);
  return true;
}

void CoreLuminance::BlackWhiteLuminanceSet() {
  // The same test as in SetBlackWhiteLuminanceInit: where that opened nothing, nothing is closed
  // here.
  if (!Has(plugins::LumtraProperty::mHasContrast) && !Has(plugins::LumtraProperty::mHasBacklight)) return;
  if (SampleWindowOperations* window = Window()) window->DisableButtons();
  CloseLuminancePanel();
  mLumMode = 0;
  Utils::CursorHide(true);
}

// Switches to the other adjustment: from black to white, and from any other mode to black. Both
// calls offer the check button again, so the user can go back and forth.
void CoreLuminance::CheckButtonHit() {
  if (mLumMode == 1) {
    SetWhiteLuminanceInit(true, false);
  } else {
    SetBlackLuminanceInit(true, false);
  }
  // The patch has changed: a second for the display and the eye before the
  // reading.
  const int32_t start = Utils::TickCount();
  // Sleeping in short pieces lets a quit end the wait early, and then no reading is started.
  while (Utils::TickCount() - start < 60) {
    if (!fw::Thread::Sleep(100)) return;  // the quit ended the wait
  }
  if (LuminancePanel* panel = Panel()) panel->UpdateLuminance();
}

// Any one reason is enough to measure again. The connected sensor's serial is stored in
// Globals::gSensorSerial before the first test, so it is set whatever the answer.
bool CoreLuminance::FullCal() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const fw::Date now = fw::Now();
  // A year back: the default of a display never measured, old enough to
  // measure.
  std::string yearBack = fw::SQLDateTime(now);
  const int64_t year = static_cast<int64_t>(fw::Val(yearBack.substr(0, 4)));
  yearBack = std::to_string(year - 1) + yearBack.substr(4);
  // Works on the text, with month and day at positions 5 to 9: 2024-02-29 would become 2023-02-29,
  // a day that does not exist, and is set to 02-28.
  if (yearBack.substr(5, 5) == "02-29") yearBack.replace(8, 2, "28");
  const std::string measured = DisplayInfo::GetValue(gamma, "WhiteLumMaxMeasured", yearBack);
  const std::string storedSerial = DisplayInfo::GetValue(gamma, "SensorSN", "");

  std::string version, serial;
  Globals::gSensor.GetDeviceInformation(version, serial);
  Globals::gSensorSerial = serial;
  const std::string sensorSerial = DeviceText::FromUTF8OrLatin1(serial);

  if (gamma.Get(plugins::LumtraProperty::mDI_Index) == -1 || Globals::gFullCalibration) return true;
  if (!fw::EqualsIgnoringCase(sensorSerial, storedSerial)) return true;
  // A time of measurement is of no use without the luminance that belongs to it.
  if (DisplayInfo::GetValue(gamma, "WhiteLumMax", "").empty()) return true;
  // A time that does not read as one tells nothing of the last measurement.
  fw::Date then;
  if (!fw::ParseSQLDateTime(measured, then)) return true;
  const double days =
      static_cast<double>(fw::SecondsSince1904(now) - fw::SecondsSince1904(then)) / 60.0 / 60.0 / 24.0;
  // The default of a year back gives about 365 days and so asks for a measurement; 100 days do
  // not, nor do exactly 182.5.
  return days > kMaxLuminanceAgeDays;
}

int64_t CoreLuminance::DownloadCorrection() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // A CRT's power curve is made at the solver's drives already.
  const bool asGamma = Globals::gRealCRT == 0 && gamma.GetMonitorType() == 1;
  // Has to come before the block is made, which is to hold the power curve.
  if (asGamma) CalcSamplesAsGamma();
  int64_t handedLast = mSamplesToTake;
  const SampleBlock block =
      asGamma ? MakeSampleBlock(mGraSamples, mSamplesToTake)
              : GreyBlockAtSolverDrives(mGraSamples, mGraPatches, mSamplesToTake, mBlackPoint, handedLast);
  // The last index plus one is the number of entries, so 16 hands over 17. It is read only after
  // the block is made, because handedLast takes part in making it.
  gamma.SetSamples(handedLast + 1, block.data());
  return RecordCorrection(gamma.ApplyCorrection(1, 1), "DownloadCorrection", false);
}

// Hands over no samples, unlike DownloadCorrection, and its status goes through CorrectionStatus
// instead of RecordCorrection.
int64_t CoreLuminance::DownloadCorrectionWPWL(int64_t includeLuminance) {
  return CorrectionStatus(Globals::gGamma.ApplyCorrectionWP(1, includeLuminance), "DownloadCorrectionWPWL");
}
