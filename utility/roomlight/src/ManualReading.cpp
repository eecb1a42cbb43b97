// The status menu's room-light reading and the sensor test of the welcome
// notification: both use a colorimeter object of their own under the
// colorimeter lock, outside the periodic jobs.
#include <string>

#include "utility/AmbientLightTimer.h"
#include "utility/UtilityApp.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

namespace utility {

void UtilityApp::TakeManualMeasurement() {
  const std::string errorText = UtilityStrings::kSensorError();
  const bool hidden = !IsMyProcessVisible();
  DoActivate();
  // The lock held already (by this utility, or by another program just
  // now): the reading is refused and nothing else is touched.
  bool busy = fMutexBusyEntered;
  bool wasEnabled = false;
  bool success = false;
  if (!busy) {
    wasEnabled = fTimerAmbientLight && fTimerAmbientLight->Disable();
    busy = !DoMutexSetBusy();
    if (busy && wasEnabled) fTimerAmbientLight->Enable();
  }
  if (busy) {
    DoAlert(UtilityStringsCHANGED::kSensorBusy(), false, false, true);
  } else {
    plugins::XYZColor reading{};
    RoomLightReading result = RoomLightReading::kNoSensor;
    try {
      result = ReadRoomLight(reading);
    } catch (...) {
      DoMutexClearBusy();
      throw;
    }
    // The colorimeter is given back before the alert waits for the user,
    // so the other programs need not wait for its answer.
    DoMutexClearBusy();
    if (result == RoomLightReading::kNoSensor) {
      DoAlert(UtilityStrings::kSensorNotFound(), false, false, true);
    } else if (result == RoomLightReading::kReadError) {
      DoAlert(errorText, false, false, true);
    } else {
      if (fTimerAmbientLight) {
        fTimerAmbientLight->ClearMeasurements();
        fTimerAmbientLight->StoreValue(reading);
        // The switching pass below classifies this reading, not the
        // average of the readings just cleared.
        fCurrentAmbientAverageVal = fTimerAmbientLight->GetAverageLevel();
      }
      std::string word;
      DoAlert(UtilityStrings::kCurrent() + " " +
                  AmbientLightTimer::GetLightLevelString(static_cast<float>(reading.Y), word),
              false, false, true);
      success = true;
    }
    if (success) DoRefreshRLSDisplays(true);
    if (fTimerAmbientLight) {
      if (wasEnabled) fTimerAmbientLight->Enable();
      fTimerAmbientLight->AmbientLightTimerEvent();
    }
  }
  if (hidden) DoSetVisibility(false);
}

bool UtilityApp::IsSensorAvailable() {
  if (VaskIsRunning() || PXRIsRunning()) return false;
  if (!DoMutexSetBusy()) return false;
  bool answers = false;
  try {
    answers = SensorAnswers();
  } catch (...) {
    DoMutexClearBusy();
    throw;
  }
  DoMutexClearBusy();
  return answers;
}

}  // namespace utility
