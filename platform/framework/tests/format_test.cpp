/*
 * Checks number and date text: tables of values and patterns go through fw::Format, and texts are
 * read back through fw::Val. The plain functions must keep the point as decimal mark, while the
 * Local ones follow the locale last passed to fw::SetUserLocale. Later calls share that locale, so
 * the tests that loop over locales set it before each round and once more after the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>

#include "fw/format.h"

namespace {

struct FormatCase {
  double value;
  const char* pattern;
  const char* expected;
};

TEST(FormatTest, Patterns) {
  // A 0 in the pattern forces a digit, while # shows one only when needed: 0 gives ".00" by
  // "-###.00" and nothing by "#". A leading - appears only for negative values, and a backslash
  // makes the next character literal. A percent sign scales first, so 0.053 becomes 5.3 and rounds
  // to "5%".
  const FormatCase cases[] = {
      {0.1234, "#0.0000", "0.1234"},
      {-0.1234, "-#0.0000", "-0.1234"},
      {0.1234, "-#0.0000", "0.1234"},
      {12.5, "-###.00", "12.50"},
      {0, "-###.00", ".00"},
      {-3, "-###.00", "-3.00"},
      {5.2, "+00.00", "+05.20"},
      {-5.2, "+00.00", "-05.20"},
      {5.2, "000.00", "005.20"},
      {-5.2, "000.00", "-005.20"},
      {2.34, "-#0.0", "2.3"},
      {2.75, "0.0", "2.8"},
      {1.96, "0.0", "2.0"},
      {120.4, "0", "120"},
      {-7, "#0", "-7"},  // a negative value shows its minus sign
      {0, "#", ""},
      {42, "#", "42"},
      {6500, "#####\\K", "6500K"},
      {65, "\\D00", "D65"},
      {0.053, "-#0%", "5%"},
      {0.3127, "0.000\\,\\ ", "0.313, "},
      {0.329, "0.000\\ \\x\\y", "0.329 xy"},
      {120.26, "##0.0\\ \\c\\d\\/\\m\\^\\2", "120.3 cd/m^2"},
      {2, "-#.0##############", "2.0"},
      {0.5, "-#.0##############", ".5"},
      {0, "-#.0##############", ".0"},
      {-0.25, "-#.0##############", "-.25"},
      {1.0 / 3.0, "-#.0##############", ".333333333333333"},
      {1234567.891, "#,##0.00", "1,234,567.89"},
      {-0.0001, "#0.00", "0.00"},  // no minus sign on a value that rounds to zero
      {1e20, "0", "100000000000000000000"},
      // Sections: positive (and zero), negative, zero.
      {50, "+0.0;-0.0", "+50.0"},
      {0, "+0.0;-0.0", "+0.0"},
      {-12.34, "+0.0;-0.0", "-12.3"},
      {0, "0.0;-0.0;\\z\\e\\r\\o", "zero"},
      {2, "0\\;", "2;"},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::Format(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

TEST(FormatTest, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(fw::Format(std::numeric_limits<double>::quiet_NaN(), "#0.00"), "NaN");
  EXPECT_EQ(fw::Format(-std::numeric_limits<double>::infinity(), "#0.00"), "-INF");
}

struct ValCase {
  const char* text;
  double expected;
};

TEST(ValTest, ReadsTheLeadingNumber) {
  // Reading stops at the first character that cannot continue the number: "1e" gives 1 because its
  // exponent has no digits, and "0x1A" gives 0 because hexadecimal is not read. Text without a
  // leading number also gives 0.
  const ValCase cases[] = {
      {"12.5", 12.5},    {"  -3.25xyz", -3.25}, {"+7", 7},       {".5", 0.5},      {"5.", 5},
      {"1e3", 1000},     {"1e", 1},             {"1.5e-2;", 0.015}, {"abc", 0},    {"", 0},
      {"-", 0},          {".", 0},              {"1,5", 1},      {"12 34", 12},    {"0x1A", 0},
      {"1e999", HUGE_VAL},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::Val(c.text), c.expected) << c.text;
}

TEST(ValTest, DoubleTextReadsBack) {
  // Compared without tolerance, so the text must carry enough digits to restore the same double.
  for (double d : {0.1, 1.0 / 3.0, -2.5e-300, 123456789.125, 0.0})
    EXPECT_EQ(fw::Val(fw::DoubleToText(d)), d) << fw::DoubleToText(d);
}

TEST(ValTest, TheUsersTextOfANumberIsItsShortestFixedFormWithTheUsersMark) {
  const struct {
    double value;
    const char* point;
    const char* comma;
  } cases[] = {{0.3127266, "0.3127266", "0,3127266"}, {100.25, "100.25", "100,25"}, {-0.5625, "-0.5625", "-0,5625"},
               {1e-7, "0.0000001", "0,0000001"},      {13, "13", "13"},           {1234567.5, "1234567.5", "1234567,5"}};
  for (const char* locale : {"en_US", "de_DE"}) {
    fw::SetUserLocale(locale);
    const bool comma = std::string(locale) == "de_DE";
    for (const auto& c : cases) {
      EXPECT_EQ(fw::DoubleToTextLocal(c.value), comma ? c.comma : c.point) << locale;
      EXPECT_EQ(fw::ValLocal(fw::DoubleToTextLocal(c.value)), c.value) << locale;
    }
  }
  fw::SetUserLocale("");
  // Fixed form has no exponent: "0", the mark, 323 zeros and a 5 make 326 characters.
  EXPECT_EQ(fw::DoubleToTextLocal(5e-324).size(), 326u);
  EXPECT_EQ(fw::DoubleToTextLocal(std::nan("")), "NaN");
}

// The user's notation is the system's unless a locale is chosen; Format and
// Val keep "." whatever is chosen.
TEST(FormatTest, TheChosenLocaleGivesTheUserNotation) {
  struct Case {
    const char* locale;
    const char* local;  // 1234.5 by "#,##0.00"
    double read;        // ValLocal("2,4")
  };
  // The same "2,4" reads as 2.4 where the comma is the decimal mark, but as 2 in en_US. The
  // pattern keeps its own notation in both.
  const Case cases[] = {{"de_DE", "1.234,50", 2.4}, {"en_US", "1,234.50", 2}};
  for (const Case& c : cases) {
    fw::SetUserLocale(c.locale);
    EXPECT_EQ(fw::FormatLocal(1234.5, "#,##0.00"), c.local) << c.locale;
    EXPECT_EQ(fw::ValLocal("2,4"), c.read) << c.locale;
    EXPECT_EQ(fw::Format(2.25, "0.00"), "2.25") << c.locale;
    EXPECT_EQ(fw::Val("2.4"), 2.4) << c.locale;
  }
  fw::SetUserLocale("");
}

TEST(DateTest, SQLDateTimeIsLocalTime) {
  const time_t t = 1709647629;  // 2024-03-05 14:07:09 UTC
  char expected[32];
  std::tm local{};
  // The expected text is computed in the machine's own time zone, so the test holds in whichever
  // zone it runs.
  localtime_r(&t, &local);
  std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &local);
  fw::Date d{static_cast<double>(t)};
  EXPECT_EQ(fw::SQLDateTime(d), expected);
  EXPECT_EQ(fw::SQLDate(d), std::string(expected).substr(0, 10));
  EXPECT_FALSE(fw::ShortDate(d).empty());
  EXPECT_FALSE(fw::ShortTime(d).empty());
}

}  // namespace
