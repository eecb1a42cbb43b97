/*
 * Covers a long wait with a chain of single shots. StartLong arms one cycle; each firing subtracts
 * that cycle from the seconds left and passes the rest to StartLong, until less than one second
 * remains and ActionLong is raised.
 */
#include "utility/LongTimer.h"

#include "fw/services.h"

namespace utility {

LongTimer::LongTimer() {
  Stop();
  fEnabled = true;
}

void LongTimer::StartLong(int64_t seconds) {
  if (seconds < 1) return Stop();
  SetMode(kModeSingle);
  SetPeriod(seconds);
}

void LongTimer::SetPeriod(int64_t seconds) {
  fSecondsLeft = seconds;
  // Halving truncates, but nothing is lost: 2147485 s gives a first cycle of 1073742 s, and the
  // remaining 1073743 s come from fSecondsLeft.
  fSecondsPerCycle = seconds;
  if (seconds >= kLargestCycle) {
    while (fSecondsPerCycle > kLargestCycle) fSecondsPerCycle = static_cast<int64_t>(fSecondsPerCycle / 2.0);
  }
  const int64_t period = fSecondsPerCycle * 1000;
  if (period < 0) fw::MsgBox("LongTimer.SetPeriod -- mSeconds overflow");
  // The countdown of the cycle starts afresh, also on a running timer.
  SetEnabled(false);
  fw::Timer::SetPeriod(period < 0 ? 0 : period);
  SetEnabled(true);
}

void LongTimer::Stop() { SetMode(kModeOff); }

void LongTimer::Event_ActionLong() {
  if (onActionLong) onActionLong();
}

void LongTimer::Event_Action() {
  const int64_t remaining = fSecondsLeft - fSecondsPerCycle;
  if (remaining < 1) Event_ActionLong();
  else StartLong(remaining);
}

}  // namespace utility
