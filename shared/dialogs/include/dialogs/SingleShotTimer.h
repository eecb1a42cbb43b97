// A framework timer that is armed for one shot at a time: Init gives it its
// period (and leaves it off), Start arms it once, Stop turns it off. The
// window watchers and re-scroll timers of the applications derive from it
// and give it its action.
#pragma once

#include <cstdint>

#include "fw/timer.h"

class SingleShotTimer : public fw::Timer {
 public:
  // Stop, then the period in ms.
  void Init(int64_t period);
  // Fires once, one period from now.
  void Start();
  void Stop();

  // The period last given to Init, in ms.
  int64_t fPeriod = 0;
};
