// The codes the base task answers: the run start (0), the measuring codes
// (10, 19 to 28), the window and timer codes (17, 18, 43, 44, 54), the ramp
// lengths (55, 56, 111), the hand-overs and downloads (57, 58, 67, 95, 104),
// the checks (98, 112), the lookup-table copies (107, 108), the white point
// (77, 84, 109, 110), the markers (105, 106) and completion (29).
#include "devicesupport/DeviceSupport.h"
#include "devicetext/DeviceText.h"
#include "displayinfo/DisplayInfo.h"
#include "engine/CoreSample.h"
#include "fw/services.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/RB_Access.h"
#include "prefs/Utils.h"

namespace {

constexpr const char* kCompany = "Morvaleen";
// Serial numbers and versions are short device texts; anything longer is cut.
constexpr size_t kMaxSensorTextBytes = 64;

// A colorimeter text as it goes into the display record: UTF-8 (bytes that
// are not read as Latin-1) of at most kMaxSensorTextBytes.
std::string RecordText(const std::string& bytes) {
  return RB_Access::CutToBuffer(DeviceText::FromUTF8OrLatin1(bytes), kMaxSensorTextBytes + 1);
}

}  // namespace

// Runs the step of the code in mTask and returns its status, 0 for success. Most cases call
// Advance before returning, so the next call meets the next list entry; a case that returns a
// failing status first leaves the run on its code. done becomes 1 only through code 29.
int64_t CoreSample::Dispatch(int64_t& done) {
  done = 0;
  if (!mRefusal.empty()) {
    // The list was refused when the task was bound: the run ends at once.
    Utils::DisplayError(mRefusal, kEngineFailed, "CoreSample", "FinishCreateSelf", false, 6);
    return kEngineFailed;
  }
  // Counts codes 19 to 28 once per call, before the step runs, so a ramp adds one for each patch;
  // Bind's total of rampLength + 1 per ramp relies on this.
  UpdateProgress();
  SampleWindowOperations* window = Window();
  switch (mTask) {
    case 0:
      return RunStart(done);
    // Unlike the measuring codes, this one moves on even when the status it returns is a failure;
    // 107 and 108 do the same.
    case 7: {
      const int64_t status = Globals::gGamma.SetLinear();
      Advance();
      return status;
    }
    case 10: {
      SetMessageAndColor();
      const int64_t status = MeasureRefresh();
      if (status != 0) return status;
      Advance();
      return 0;
    }
    case 17:
      if (window) window->DisableButtons();
      // Advancing before the timer starts means that its first tick finds the following code in
      // mTask.
      Advance();
      if (window) window->StartRepeating();
      return 0;
    case 18:
      Advance();
      if (window) window->StopRepeating();
      // With the timer stopped no tick would run the next code, so it is dispatched within this
      // same call, and its status and done become this call's.
      return Dispatch(done);
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
      return MeasurePatch(false);
    case 25:
    case 26:
    case 27:
    case 28:
      return MeasurePatch(true);
    // There is no Advance here: the run rests on 29, the last entry it may reach.
    case 29:
      if (mDial) {
        mDial->ProgressBarUpdate(100);
      } else if (mDialOmbrix) {
        mDialOmbrix->ProgressBarUpdate(mNextTask, static_cast<int64_t>(mTotalTasks));
      }
      done = 1;
      if (window) window->CompletedCycle();
      return 0;
    case 43:
      if (window) window->EnableButtons();
      Advance();
      return 0;
    case 44:
    case 54:
      if (window) window->DisableButtons();
      Advance();
      return 0;
    case 55:
      // The ramp index runs from 0 to this number, so 7 gives 8 patches. RampLevel then starts at
      // 31 and climbs in steps of 32 to 255; with 15 it starts at 15 and climbs in steps of 16.
      mSamplesToTake = 7;
      Advance();
      return 0;
    case 56:
      mSamplesToTake = 15;
      Advance();
      return 0;
    case 57: {
      const int64_t status = DownloadCorrection();
      if (status != 0) return status;
      Advance();
      return 0;
    }
    case 58: {
      const int64_t status = DownloadCorrectionWP();
      if (status != 0) return status;
      Advance();
      return 0;
    }
    case 67:
      SetCorrected();
      Advance();
      return 0;
    case 77: {
      int64_t finished = 0;
      const int64_t status = IterateWP(false, finished);
      if (status != 0) return status;
      // Until IterateWP reports 1 the code stays 77, so each further dispatch runs another
      // iteration.
      if (finished == 1) Advance();
      return 0;
    }
    case 84:
      mIterCount = 0;
      Advance();
      return 0;
    case 95:
      SetUncorrRGBBlaGraWhi();
      Advance();
      return 0;
    case 98: {
      const int64_t status = SanityCheck(mBlackPoint, mWhitePoint);
      if (status != 0) return status;
      Advance();
      return 0;
    }
    case 104:
      Globals::gGamma.SetUncWhiteTrue(mWhitePoint);
      Globals::gGamma.SetUncorrectedWhite(mWhitePoint);
      Advance();
      return 0;
    // The markers do nothing when dispatched; CheckSkip reads them as the start (105) and end
    // (106) of a skipped stretch.
    case 105:
    case 106:
      Advance();
      return 0;
    case 107: {
      const int64_t status = ReadLUT();
      Advance();
      return status;
    }
    case 108: {
      const int64_t status = WriteLUT();
      Advance();
      return status;
    }
    case 109:
      mSaveWhite = mWhitePoint;
      Advance();
      return 0;
    case 110:
      mWhitePoint = mSaveWhite;
      Advance();
      return 0;
    case 111: {
      const double gamma = Globals::gGamma.GetTargetGamma();
      // Bind repeats this test to size the progress total, so both must change together.
      mSamplesToTake = (gamma == -1 || gamma == 0) ? 15 : 7;
      Advance();
      return 0;
    }
    case 112: {
      const int64_t status = TechCheck(mRedPhosphor, mGrnPhosphor, mBluPhosphor, mWhitePoint);
      if (status != 0) return status;
      Advance();
      return 0;
    }
    // A code added to this switch must also be added to HandlesCode, or Bind refuses the list that
    // holds it.
    default:
      // No class of the chain answers the code: the run stays on it.
      return 0;
  }
}

int64_t CoreSample::RunStart(int64_t& done) {
  mDuration = 50;
  const plugins::Lumtra& gamma = Globals::gGamma;
  const plugins::Vomerix& sensor = Globals::gSensor;
  gamma.SetWhitePointScale(-1, -1, -1);
  if (sensor.GetSensorType() == 3) {
    ResetCalibrationTX();
  } else {
    sensor.ResetCalibration(gamma.GetMonitorType());
  }
  std::string version, serial;
  sensor.GetDeviceInformation(version, serial);
  // The global keeps the serial as the sensor gave it; only the record's copy is converted and
  // cut.
  Globals::gSensorSerial = serial;
  DisplayInfo::SetValue(gamma, "SensorSN", RecordText(serial));
  DisplayInfo::SetValue(gamma, "SensorVersion", RecordText(version));
  DisplayInfo::WriteRecord(kCompany, Utils::GetApplicationNameForPrefsFolder(), gamma);
  return AdvanceAndChain(done);
}

int64_t CoreSample::MeasurePatch(bool ramp) {
  SetMessageAndColor();
  const bool projector = Globals::gGamma.GetMonitorType() == 2;
  const int64_t status = ReadPatch(1, 0, mReading, mCount, projector);
  if (status != 0) return status;
  StoreReading();
  if (!ramp) {
    Advance();
  } else if (mArrayIndex > mSamplesToTake) {
    mArrayIndex = 0;
    Advance();
  }
  return 0;
}

int64_t CoreSample::ReadLUT() {
  const uint32_t id = Globals::gGamma.GetMonitorHandle();
  const int64_t status = DeviceSupport::GetLUT(id, LUTred, LUTgrn, LUTblu, mLUTEntryCount);
  if (status != 0) fw::MsgBox("CoreSample.Dispatch - GetLUT (" + std::to_string(status) + ")");
  return status;
}

// Writes back the arrays and entry count that ReadLUT filled, so a list needs 107 before 108.
int64_t CoreSample::WriteLUT() {
  const uint32_t id = Globals::gGamma.GetMonitorHandle();
  const int64_t status = DeviceSupport::SetLUT(id, LUTred, LUTgrn, LUTblu, mLUTEntryCount, true);
  if (status != 0) fw::MsgBox("CoreSample.Dispatch - SetLUT (" + std::to_string(status) + ")");
  return status;
}
