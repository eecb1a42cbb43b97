// The expiration of a what's-new notice, as the main application and the
// utility both read it.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fw/date.h"
#include "fw/format.h"
#include "online/WhatsNewDocument.h"

namespace whatsnew {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

std::vector<std::string> SplitAtPoints(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('.', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::optional<double> Expiration(const std::string& text, const fw::Date& now) {
  const std::vector<std::string> parts = SplitAtPoints(text);
  if (parts.size() < 3) return std::nullopt;
  const double month = fw::Val(parts[0]), day = fw::Val(parts[1]);
  double year = fw::Val(parts[2]);
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 9999) return std::nullopt;
  if (static_cast<int>(year) < 100) year += 2000;
  // The date as given, at the time of day of the check: setting the parts
  // one after another on today's date would roll 31 January over when
  // today's month is shorter.
  char midnightText[16];
  std::snprintf(midnightText, sizeof midnightText, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month),
                static_cast<int>(day));
  fw::Date midnight;
  if (!fw::ParseSQLDateTime(midnightText, midnight)) return std::nullopt;
  const int64_t nowCount = fw::SecondsSince1904(now);
  const int64_t timeOfDay = ((nowCount % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  return static_cast<double>(fw::SecondsSince1904(midnight) + timeOfDay);
}

}  // namespace whatsnew
