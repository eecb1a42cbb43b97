// What the certification check and the recalibration reminder share: their
// periods in whole hours, the record dates they count from, and which
// displays take part.
#pragma once

#include <cstdint>
#include <string>

#include "globals/PluginClasses.h"
#include "utility/LongTimer.h"

namespace utility::checks {

// Arms `timer` once after `ms` (−1: the hours of the preference `hoursKey`);
// below one hour configured it is stopped instead.
void StartByHours(LongTimer& timer, const std::string& hoursKey, int64_t ms);
// The record's date and time under `key` as seconds since 1904 local time;
// false when the record holds none or no valid date.
bool RecordSeconds(const plugins::Lumtra& display, const std::string& key, int64_t& seconds);
// Now, as seconds since 1904 local time.
int64_t NowSeconds();
// Bound to a display record and taking part in calibration.
bool TakesPart(const plugins::Lumtra& display);

}  // namespace utility::checks
