// Number patterns, number reading and date texts.
#pragma once

#include <string>

#include "fw/variant.h"

namespace fw {

// Formats `value` by a number pattern:
//   0  a digit that is always shown      #  a digit shown when significant
//   .  the decimal mark                  ,  digit grouping of the integer part
//   -  a minus sign before a negative value (a negative value without "-" or
//      "+" in the pattern gets one in front anyway)
//   +  the sign, always                  %  the value times 100
//   \  the next character is literal     any other character is literal
//   ;  ends a section: "positive;negative" or "positive;negative;zero",
//      the first section also serving zero when there is no third
// The value is rounded to the decimals the pattern shows. Format writes "."
// whatever the locale; FormatLocal uses the user's decimal mark and grouping.
std::string Format(double value, const std::string& pattern);
std::string FormatLocal(double value, const std::string& pattern);

// The leading decimal number of `text` (blanks before it are skipped, sign,
// digits, "." and an exponent), 0 when the text does not begin with one.
// Val reads "." as the decimal mark whatever the locale; ValLocal reads the
// user's decimal mark.
double Val(const std::string& text);
double ValLocal(const std::string& text);

// The shortest text that Val reads back as the same double ("." always).
std::string DoubleToText(double value);
// The user's text of a number: the shortest digits that ValLocal reads back
// as the same double, never in exponent form, with the user's decimal mark
// and no grouping (0.3127266; 120,3 where the mark is a comma; 0.0000001).
// Not-a-number and infinities as DoubleToText gives them.
std::string DoubleToTextLocal(double value);

// The user's notation (decimal mark, grouping, short dates and times) that
// FormatLocal, ValLocal, ShortDate, ShortTime and the masks of text fields
// follow: the system's locale, or the locale named here (such as "de_DE";
// the framework's own locale data, so no locale need be installed). A mask
// takes the notation when it is set. "" returns to the system's.
void SetUserLocale(const std::string& name);

// Dates, in the local time zone.
Date Now();  // from the fw clock
std::string SQLDateTime(const Date& d);  // "2024-03-05 14:07:09"
std::string SQLDate(const Date& d);      // "2024-03-05"
std::string ShortDate(const Date& d);    // the user's short date
std::string ShortTime(const Date& d);    // the user's short time

}  // namespace fw
