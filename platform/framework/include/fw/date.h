// Date, the framework's moment, and its date count: the whole seconds since
// 1904-01-01 00:00 local time that the calibration library stamps its ramps
// and calibrations with. Every caller that compares a Date with such a
// stamp converts through these two functions, so both sides count from the
// same origin in the same time zone.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

// A moment, as seconds since 1970-01-01 00:00 UTC.
struct Date {
  double secondsSince1970 = 0;
  friend bool operator==(const Date&, const Date&) = default;
};

// The moment's local wall-clock time (with the zone offset in force at that
// moment) as whole seconds since 1904-01-01 00:00; fractions of a second
// are dropped (towards the past).
int64_t SecondsSince1904(const Date& date);
// The moment whose local wall-clock time is `seconds` after 1904-01-01
// 00:00. A local time that a daylight-saving change skips or repeats is
// taken as the system's time functions take it.
Date DateFromSecondsSince1904(int64_t seconds);

// A local date and time in SQL form, "2024-03-05 14:07:09" (or a date alone,
// "2024-03-05", at midnight), as fw::SQLDateTime writes it. False, with
// `date` unchanged, for any other text or a field out of its range.
bool ParseSQLDateTime(const std::string& text, Date& date);

}  // namespace fw
