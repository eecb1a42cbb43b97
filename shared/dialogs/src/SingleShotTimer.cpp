#include "dialogs/SingleShotTimer.h"

void SingleShotTimer::Init(int64_t period) {
  Stop();
  fPeriod = period;
  SetPeriod(period);
}

void SingleShotTimer::Start() { SetMode(kModeSingle); }

void SingleShotTimer::Stop() { SetMode(kModeOff); }
