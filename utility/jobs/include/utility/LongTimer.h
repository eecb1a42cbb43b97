// A timer whose period is a whole number of seconds of any size: the period
// is cut into cycles the framework timer can hold (at most 2,147,483 s, the
// remaining time halved as often as needed), the timer re-arms itself after
// every cycle and raises ActionLong once, when the whole period has passed.
// fEnabled is the subclasses' job switch; the countdown ignores it.
#pragma once

#include <cstdint>
#include <functional>

#include "fw/timer.h"

namespace utility {

class LongTimer : public fw::Timer {
 public:
  // (2^31 − 1) / 1000: a cycle in milliseconds stays within the framework's limit.
  static constexpr int64_t kLargestCycle = 2147483;

  // Stopped, enabled.
  LongTimer();

  // Below 1 stops the timer; otherwise a single shot over `seconds`.
  void StartLong(int64_t seconds);
  // Programs the next cycle from now (the mode is the caller's).
  void SetPeriod(int64_t seconds);
  void Stop();
  void Enable() { fEnabled = true; }
  void Disable() { fEnabled = false; }

  bool fEnabled = true;
  int64_t fSecondsLeft = 0;
  int64_t fSecondsPerCycle = 0;

  // Raised once the whole period has passed (besides Event_ActionLong).
  std::function<void()> onActionLong;

 protected:
  virtual void Event_ActionLong();
  void Event_Action() override;
};

}  // namespace utility
