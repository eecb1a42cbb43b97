// The date count: a Date to and from whole seconds since 1904-01-01 00:00
// local time, in several time zones, across a daylight-saving change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "fw/date.h"

namespace {

// Runs the test body in the time zone `zone`, restoring the previous one.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

constexpr int64_t k1970 = 2082844800;  // 1970-01-01 00:00 in seconds since 1904

struct Case {
  const char* zone;
  double utc;       // seconds since 1970 UTC
  int64_t since1904;
};

TEST(DateCountTest, LocalSecondsSince1904InEachZone) {
  const Case cases[] = {
      {"UTC", 0, k1970},
      {"UTC", -2082844800, 0},  // 1904-01-01 00:00 UTC
      {"UTC", 1709647629.75, k1970 + 1709647629},  // fractions are dropped
      {"Asia/Kolkata", 0, k1970 + 19800},  // +05:30
      {"America/New_York", 1704067200, k1970 + 1704067200 - 5 * 3600},  // 2024-01-01, standard time
      {"America/New_York", 1719792000, k1970 + 1719792000 - 4 * 3600},  // 2024-07-01, daylight time
      {"Europe/Berlin", 1711846799, k1970 + 1711846799 + 3600},   // 2024-03-31 00:59:59 UTC, the last second of winter time
      {"Europe/Berlin", 1711846800, k1970 + 1711846800 + 7200},   // one second later, summer time
  };
  for (const Case& c : cases) {
    ZoneScope zone(c.zone);
    EXPECT_EQ(fw::SecondsSince1904(fw::Date{c.utc}), c.since1904) << c.zone << " " << c.utc;
  }
}

TEST(DateCountTest, RoundTripsWholeSeconds) {
  for (const char* name : {"UTC", "Asia/Kolkata", "America/New_York", "Europe/Berlin"}) {
    ZoneScope zone(name);
    for (double t : {0.0, 1704067200.0, 1719792000.0, 1711846800.0, 1711850400.0, 2000000000.0}) {
      const int64_t count = fw::SecondsSince1904(fw::Date{t});
      EXPECT_EQ(fw::DateFromSecondsSince1904(count).secondsSince1970, t) << name << " " << t;
    }
  }
}

TEST(DateCountTest, DifferencesAcrossADaylightChangeCountWallClockTime) {
  // Local wall-clock seconds: half a year from winter into summer time
  // counts the elapsed seconds and the hour the clocks went forward.
  ZoneScope zone("Europe/Berlin");
  const double winter = 1704067200;  // 2024-01-01
  const double later = winter + 182.5 * 86400;  // 2024-07-01 12:00, summer time
  EXPECT_EQ(fw::SecondsSince1904(fw::Date{later}) - fw::SecondsSince1904(fw::Date{winter}),
            static_cast<int64_t>(182.5 * 86400) + 3600);
}

TEST(DateCountTest, ParsesSQLDateTimeAsLocalTime) {
  ZoneScope zone("Europe/Berlin");
  struct Parse {
    const char* text;
    bool ok;
    int64_t since1904;  // when ok
  };
  const Parse cases[] = {
      {"1970-01-01 01:00:00", true, k1970 + 3600},
      {"2024-03-05 14:07:09", true, k1970 + 1709647629},
      {"2024-02-29", true, k1970 + 1709164800},
      {"2023-02-29 00:00:00", false, 0},  // no leap day
      {"2024-13-01 00:00:00", false, 0},
      {"2024-03-05 24:00:00", false, 0},
      {"2024-03-05T14:07:09", false, 0},
      {"DisplayInfo.GetValue", false, 0},
      {"", false, 0},
  };
  for (const Parse& c : cases) {
    fw::Date date{42};
    EXPECT_EQ(fw::ParseSQLDateTime(c.text, date), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(fw::SecondsSince1904(date), c.since1904) << c.text;
    } else {
      EXPECT_EQ(date.secondsSince1970, 42) << c.text;
    }
  }
}

}  // namespace
