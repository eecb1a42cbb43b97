// The date count of Date: local wall-clock seconds since 1904, through the C
// library's time-zone rules (the same rules the calibration library uses).
#include "fw/date.h"

#include <cctype>
#include <cmath>
#include <ctime>

namespace fw {
namespace {

// Seconds from 1904-01-01 00:00 to 1970-01-01 00:00 (66 years, 17 leap days).
constexpr int64_t k1904To1970 = 2082844800;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The number of `width` digits at `at`; false when they are not all digits.
bool Digits(const std::string& text, size_t at, size_t width, int64_t& value) {
  if (at + width > text.size()) return false;
  value = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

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

bool ParseSQLDateTime(const std::string& text, Date& date) {
  if (text.size() != 10 && text.size() != 19) return false;
  int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
  if (!Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' || !Digits(text, 8, 2, d))
    return false;
  if (text.size() == 19 && (text[10] != ' ' || !Digits(text, 11, 2, h) || text[13] != ':' ||
                            !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, se)))
    return false;
  static constexpr int64_t kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return false;
  if (d > kDaysInMonth[mo - 1] + (mo == 2 && IsLeapYear(y) ? 1 : 0)) return false;
  const int64_t wall = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se;
  date = DateFromSecondsSince1904(wall + k1904To1970);
  return true;
}

}  // namespace fw
