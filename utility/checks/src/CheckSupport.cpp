/*
 * Turns preferences and record texts into the whole seconds and yes-or-no answers that both timers
 * build on.
 */
#include "CheckSupport.h"

#include "displayinfo/DisplayInfo.h"
#include "fw/date.h"
#include "fw/format.h"
#include "utility/JobGate.h"

namespace utility::checks {

void StartByHours(LongTimer& timer, const std::string& hoursKey, int64_t ms) {
  const int64_t hours = WholePreference(hoursKey);
  // Whole seconds only: 40000 ms gives 40, and −1 with 2 hours configured gives 7200.
  const int64_t seconds = ms == -1 ? hours * 3600 : ms / 1000;
  if (hours < 1) return timer.Stop();
  timer.SetMode(fw::Timer::kModeSingle);
  timer.SetPeriod(seconds);
}

bool RecordSeconds(const plugins::Lumtra& display, const std::string& key, int64_t& seconds) {
  const std::string text = DisplayInfo::GetValue(display, key, "");
  fw::Date date;
  // On failure `seconds` keeps the caller's value, so the result must be tested first.
  if (text.empty() || !fw::ParseSQLDateTime(text, date)) return false;
  seconds = fw::SecondsSince1904(date);
  return true;
}

int64_t NowSeconds() { return fw::SecondsSince1904(fw::Now()); }

bool TakesPart(const plugins::Lumtra& display) {
  return display.Get(plugins::LumtraProperty::mDI_Index) != -1 &&
         display.Get(plugins::LumtraProperty::mCalibrateThisDisplay) == 1;
}

}  // namespace utility::checks
