// The luminance phase of the luminance task: the white and black
// adjustments set up on the calibration window (targets, instructions,
// patch, bar), the reading behind the window's Update control, the
// maximum-luminance reading, and the wait until the luminance has settled
// after the user changed the display's controls.
#include <cmath>

#include "app/App.h"
#include "devicesupport/DeviceSupport.h"
#include "fw/clock.h"
#include "fw/format.h"
#include "fw/text.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"
#include "tasks/CoreLuminance.h"
#include "texts/Vask3_10_Strings.h"

namespace {

constexpr double kNoTarget = -1;
// The wait ends when the mean of the last changes is below this (cd/m²) ...
constexpr double kStableRate = 0.4;
// ... or after this many seconds in any case.
constexpr double kStableValve = 120;
// Ticks a luminance reading waits for the display after the patch or the
// table changed.
constexpr double kLuminanceSettleTicks = 15;

bool Has(plugins::LumtraProperty control) { return Globals::gGamma.Get(control) == 1; }

}  // namespace

double CoreLuminance::WhiteTargetFor(double whiteY) { return std::floor(whiteY / 5) * 5; }

double CoreLuminance::BlackTargetFor(double blackY) {
  // The next multiple of 0.05 above the reading; the reading in 1/100 cd/m²
  // is taken to 1e-9 so that a multiple given in decimal counts as one.
  const double hundredths = std::round(blackY * 100 * 1e9) / 1e9;
  return std::floor((hundredths + 5) / 5) * 5 / 100;
}

void CoreLuminance::SetWhiteLuminanceInit(bool offerCheck, bool showUpdate) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  Utils::CursorShow(true);
  mLumMode = 2;
  if (gamma.GetTargetWhiteLuminance() == kNoTarget) gamma.SetUserWhiteLuminance(WhiteTargetFor(mWhitePoint.Y));
  const bool continuous = MainApp().fPrecalContMeas;
  const std::string brightnessText =
      continuous ? Vask3_10_Strings::IDS_Text09_Medium_cont() : Vask3_10_Strings::IDS_Text09();
  const std::string contrastText = continuous ? Vask3_10_Strings::IDS_Text10_cont() : Vask3_10_Strings::IDS_Text10();
  mPatchColor = fw::RGB(255, 255, 255);

  LuminancePanel* panel = Panel();
  if (Has(plugins::LumtraProperty::mHasBacklight) || gamma.GetMonitorType() == 2) {
    SetMessage(brightnessText);
    if (panel) panel->SetIcon(2);
  } else {
    SetMessage(contrastText);
    if (panel) panel->SetIcon(3);
  }
  if (SampleWindowOperations* window = Window()) window->SetColor(mPatchColor);
  if (!panel) return;
  panel->ShowLuminanceBar();
  panel->SetCheckButtonBlack();
  if (offerCheck && Has(plugins::LumtraProperty::mHasBrightness)) panel->ShowCheckButton();
  panel->SetLevelDisplay(gamma.GetTargetWhiteLuminance(), 1);
  panel->SetLevelDisplay(mWhitePoint.Y, 0);
  if (showUpdate) panel->ShowUpdateLuminance();
}

void CoreLuminance::SetBlackLuminanceInit(bool offerCheck, bool showUpdate) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  Utils::CursorShow(true);
  mLumMode = 1;
  if (gamma.GetTargetBlackLuminance() == kNoTarget) gamma.SetUserBlackLuminance(BlackTargetFor(mBlackPoint.Y));
  SetMessage(MainApp().fPrecalContMeas ? Vask3_10_Strings::IDS_Text08_Cont() : Vask3_10_Strings::IDS_Text08());
  mPatchColor = fw::RGB(0, 0, 0);

  LuminancePanel* panel = Panel();
  if (panel) {
    panel->ShowLuminanceBar();
    panel->SetCheckButtonWhite();
  }
  if (SampleWindowOperations* window = Window()) window->SetColor(mPatchColor);
  if (!panel) return;
  panel->SetIcon(1);
  if (offerCheck && (Has(plugins::LumtraProperty::mHasBacklight) || Has(plugins::LumtraProperty::mHasContrast)))
    panel->ShowCheckButton();
  panel->SetLevelDisplay(gamma.GetTargetBlackLuminance(), 1);
  panel->SetLevelDisplay(mBlackPoint.Y, 0);
  if (showUpdate) panel->ShowUpdateLuminance();
}

void CoreLuminance::SetBlackWhiteLuminanceInit() {
  if (!Has(plugins::LumtraProperty::mHasContrast) && !Has(plugins::LumtraProperty::mHasBacklight)) return;
  if (SampleWindowOperations* window = Window()) window->EnableButtons();
  SetWhiteLuminanceInit(true, true);
}

int64_t CoreLuminance::MeasureLuminance(double& luminance) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  if (mLumMode == 2 && mValidLUT) {
    // The white is judged on the table the adjustment began with.
    const int64_t status = DeviceSupport::SetLUT(gamma.GetMonitorHandle(), mAdjustRedLUT, mAdjustGrnLUT,
                                                 mAdjustBluLUT, mAdjustLUTEntryCount, true);
    if (status != 0) Utils::DebugMsgBox("CoreLuminance.MeasureLuminance - SetLUT (" + std::to_string(status) + ")");
  }
  // The patch settles while events run; the quit ends the wait, and then
  // nothing is read.
  const double start = Utils::TickCountD();
  while (Utils::TickCountD() < start + kLuminanceSettleTicks) {
    if (!MainApp().AllowEventsFor(1)) return kRunCancelled;
  }

  XYZColor reading;
  const int64_t status = Globals::gSensor.ReadXYZ(reading, MainApp().m_displayType, 1);
  // A failed reading is no luminance: the bar and the readings keep what
  // they showed.
  if (status != 0) return status;
  if (mLumMode == 2) {
    luminance = std::floor(reading.Y);
    mWhitePoint = reading;
  } else {
    luminance = reading.Y;
    mBlackPoint = reading;
  }
  return 0;
}

int64_t CoreLuminance::LuminanceMeasureMax() {
  mPatchColor = fw::RGB(255, 255, 255);
  if (SampleWindowOperations* window = Window()) window->SetColor(mPatchColor);
  SetMessage(Vask3_10_Strings::IDS_MeasuringMaximumLuminance());
  const int64_t status = ReadPatch(1, 0, mReading, mCount, Globals::gGamma.GetMonitorType() == 2);
  if (status != 0) return status;
  mMaxLuminance = mReading.Y;
  mWhitePoint = mReading;
  CS_LogWrite("LuminanceMeasureMax," + fw::Format(mMaxLuminance, "0.00"));
  return 0;
}

bool CoreLuminance::LuminanceStable() {
  bool stable = false;
  LuminanceStableStatus(stable);
  return stable;
}

bool CoreLuminance::LuminanceStable(int64_t skip) { return skip != 0 || LuminanceStable(); }

int64_t CoreLuminance::LuminanceStableStatus(bool& stable) {
  stable = false;
  const int64_t now = fw::Microseconds();
  const bool first = !mLuminanceStableStart.has_value();
  if (first) {
    SetMessage(mLuminanceStableMessage + "\r" + Vask3_10_Strings::IDS_BrightStable());
    mLuminanceStableStart = now;
    mLuminanceStableAverage = std::make_shared<ThreePointAverage>();
  }
  const int64_t status = ReadPatch(1, 0, mReading, mCount, Globals::gGamma.GetMonitorType() == 2);
  if (status != 0) {
    fw::MsgBox("CoreSample.LuminanceStable - ReadPatch (" + std::to_string(status) + ")");
    // A failed reading is no change of luminance: nothing is counted.
    return status;
  }
  const double change = std::fabs(mReading.Y - mWhitePoint.Y);
  const double elapsed = static_cast<double>(now - *mLuminanceStableStart) / 1e6;
  double rate = 0;
  if (!first) {
    rate = mLuminanceStableAverage->Average(change);
    mLuminanceTotalChange += change;
    std::string text = Vask3_10_Strings::IDS_BrightStable2();
    fw::ReplaceAll(text, "%0", fw::Format(mReading.Y, "#0.0"));
    fw::ReplaceAll(text, "%1", fw::Format(rate, "#0.0"));
    fw::ReplaceAll(text, "%2", fw::Format(mLuminanceTotalChange, "#0.0"));
    fw::ReplaceAll(text, "%3", fw::Format(elapsed, "#"));
    SetMessage(mLuminanceStableMessage + "\r" + text);
  }
  mWhitePoint = mReading;
  if (mLuminanceStableAverage->Valid() && rate < kStableRate) {
    stable = true;
    CS_LogWrite("CoreSample.LuminanceStable - rate dropped below 0.4");
  }
  if (elapsed > kStableValve) {
    stable = true;
    CS_LogWrite("CoreSample.LuminanceStable - safety valve");
  }
  return 0;
}
