// The date count of Date: local wall-clock seconds since 1904, through the C
// library's time-zone rules (the same rules the calibration library uses).
#include "fw/date.h"

#include <cmath>
#include <ctime>

namespace fw {
namespace {

// Seconds from 1904-01-01 00:00 to 1970-01-01 00:00 (66 years, 17 leap days).
constexpr int64_t k1904To1970 = 2082844800;

}  // namespace

int64_t SecondsSince1904(const Date& date) {
  const auto t = static_cast<time_t>(std::floor(date.secondsSince1970));
  std::tm local{};
  if (!localtime_r(&t, &local)) return static_cast<int64_t>(t) + k1904To1970;
  return static_cast<int64_t>(t) + local.tm_gmtoff + k1904To1970;
}

Date DateFromSecondsSince1904(int64_t seconds) {
  // The local wall-clock time as a broken-down time, then back to a moment
  // through the zone's rules.
  const auto wall = static_cast<time_t>(seconds - k1904To1970);
  std::tm broken{};
  gmtime_r(&wall, &broken);
  broken.tm_isdst = -1;
  return Date{static_cast<double>(std::mktime(&broken))};
}

}  // namespace fw
