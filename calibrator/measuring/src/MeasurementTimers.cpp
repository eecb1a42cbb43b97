/*
 * A repeating timer that hands each tick to one owner window: the first owner if set, otherwise
 * the second.
 */
#include "measuring/MeasurementTimers.h"

UpdateMeasurementTimer::UpdateMeasurementTimer(MeasurementTimerOwner* calOwner, MeasurementTimerOwner* precalOwner,
                                               int64_t periodMs) {
  // Init ends in the off mode because it goes through Stop, so the repeating mode has to be set
  // after it.
  Init(periodMs);
  SetMode(kModeMultiple);
  fCalOwnerDialog = calOwner;
  fPrecalOwnerDialog = precalOwner;
}

void UpdateMeasurementTimer::Init(int64_t periodMs) {
  Stop();
  fPeriod = periodMs;
  SetPeriod(periodMs);
}

void UpdateMeasurementTimer::Start() {
  SetMode(kModeMultiple);
  SetEnabled(true);
}

void UpdateMeasurementTimer::Stop() {
  SetMode(kModeOff);
  SetEnabled(false);
}

void UpdateMeasurementTimer::Event_Action() {
  if (fCalOwnerDialog) {
    fCalOwnerDialog->OnMeasurementTimer();
  } else if (fPrecalOwnerDialog) {
    fPrecalOwnerDialog->OnMeasurementTimer();
  }
}
