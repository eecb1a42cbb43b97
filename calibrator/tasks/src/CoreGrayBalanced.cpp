// Codes 102 and 103 and the decision between them. The ramps' time stamps
// of the calibration library count seconds since 1904 local time; "now" is
// counted the same way (fw::SecondsSince1904), so the age of the last full
// calibration is the difference of the two.
#include "tasks/CoreGrayBalanced.h"

#include "app/App.h"
#include "devicesupport/DeviceSupport.h"
#include "devicetext/DeviceText.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/text.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"

// Codes 102 and 103 advance only on status 0; after a failure the run stays on the same code. They
// leave done at 0, so only the base class can set it.
int64_t CoreGrayBalanced::Dispatch(int64_t& done) {
  done = 0;
  int64_t status = 0;
  switch (mTask) {
    case 102: status = DownloadCorrectionGB(); break;
    case 103: status = DownloadCorrectionGBFast(); break;
    default: return CoreLuminance::Dispatch(done);
  }
  if (status != 0) return status;
  Advance();
  return 0;
}

// Has to name the same codes as the cases in Dispatch; the base classes answer for theirs through
// the chain.
bool CoreGrayBalanced::HandlesCode(Enums::eCS code) const {
  return code == 102 || code == 103 || CoreLuminance::HandlesCode(code);
}

// Turns the failed cast into an error display and an empty optional, which both loaders pass on as
// kEngineFailed. The routine name only tells the display which loader asked.
std::optional<plugins::CCalGB> CoreGrayBalanced::GrayBalancedSolver(const char* routine) {
  try {
    return plugins::CCalGB::Cast(Globals::gGamma);
  } catch (const fw::IllegalCastException& e) {
    Utils::DisplayError(std::string("The grey-balanced calibration needs a grey-balanced display object: ") + e.what(),
                        kEngineFailed, "CoreGrayBalanced", routine, false, 6);
    return std::nullopt;
  }
}

void CoreGrayBalanced::StoreBlackWhitePrimaries() {
  // The black first: the solver makes it entry 0 of every ramp. The mid
  // grey is not handed over.
  const plugins::Lumtra& gamma = Globals::gGamma;
  gamma.SetUncorrectedBlack(mBlackPoint);
  gamma.SetUncorrectedWhite(mWhitePoint);
  gamma.SetPhosphors(mRedPhosphor, mGrnPhosphor, mBluPhosphor);
}

int64_t CoreGrayBalanced::DownloadCorrectionGB() {
  // The solver first: on another solver nothing is handed over.
  const std::optional<plugins::CCalGB> solver = GrayBalancedSolver("DownloadCorrectionGB");
  if (!solver) return kEngineFailed;
  const plugins::Lumtra& gamma = Globals::gGamma;
  StoreBlackWhitePrimaries();
  const SampleBlock red = MakeSampleBlock(mRedSamples, mSamplesToTake);
  const SampleBlock green = MakeSampleBlock(mGrnSamples, mSamplesToTake);
  const SampleBlock blue = MakeSampleBlock(mBluSamples, mSamplesToTake);
  const SampleBlock grey = MakeSampleBlock(mGraSamples, mSamplesToTake);
  // One count serves all four blocks: with 16 samples to take, each is handed over as 17 entries,
  // 0 to 16.
  solver->SetSamplesRGBG(mSamplesToTake + 1, red.data(), green.data(), blue.data(), grey.data());
  return RecordCorrection(gamma.ApplyCorrection(1, 0), "DownloadCorrectionGB", true);
}

// The short form: only the grey ramp goes to the solver, without the red, green and blue ones.
int64_t CoreGrayBalanced::DownloadCorrectionGBFast() {
  const std::optional<plugins::CCalGB> solver = GrayBalancedSolver("DownloadCorrectionGBFast");
  if (!solver) return kEngineFailed;
  const plugins::Lumtra& gamma = Globals::gGamma;
  StoreBlackWhitePrimaries();
  const SampleBlock grey = MakeSampleBlock(mGraSamples, mSamplesToTake);
  solver->SetSamplesG(mSamplesToTake + 1, grey.data());
  return RecordCorrection(gamma.ApplyCorrection(1, 0), "DownloadCorrectionGBFast", false);
}

// One reason is enough for a full calibration. Whatever the answer, the call also stores the
// connected sensor's serial in Globals::gSensorSerial.
bool CoreGrayBalanced::FullCalGB() {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const int64_t now = fw::SecondsSince1904(fw::Now());
  const int64_t calibrated = gamma.GetRawTimeStamp(0);
  const std::string displayName = DeviceSupport::GetMonitorNameNEW(gamma.GetMonitorHandle());
  const std::string profileName = DeviceText::FromUTF8OrLatin1(gamma.GetProfileMonitorName());

  std::string version, serial;
  Globals::gSensor.GetDeviceInformation(version, serial);
  Globals::gSensorSerial = serial;
  // The display record's serial comes first; the profile's stands in only when the record has
  // none.
  std::string recordedSerial = DisplayInfo::GetValue(gamma, "SensorSN", "");
  if (recordedSerial.empty()) recordedSerial = gamma.GetProfileSensorSN();

  double curve[16] = {};
  // Only the returned answer counts; the 16 values are not looked at.
  const bool hasCorrection = gamma.GetCorrection(0, 16, curve);

  bool full = gamma.Get(plugins::LumtraProperty::mDI_Index) == -1 || Globals::gFullCalibration || !hasCorrection;
  full = full || !fw::EqualsIgnoringCase(recordedSerial, DeviceText::FromUTF8OrLatin1(serial));
  // On Big Sur or later on M1 the names are not compared, so a differing display name forces
  // nothing there.
  if (!MainApp().IsBigSurOrLaterOnM1()) full = full || !fw::EqualsIgnoringCase(profileName, displayName);
  if (!full) {
    // A stamp of 0 counts as never calibrated. Otherwise the seconds become days, 864000 giving
    // 10, and only an age strictly above the limit asks for a full run.
    full = calibrated == 0 ||
           static_cast<double>(now - calibrated) / 60.0 / 60.0 / 24.0 > kFullCalibrationAgeDays;
  }
  if (!full) full = MainApp().m_displayType != MainApp().m_prev_displayType;
  return full;
}
