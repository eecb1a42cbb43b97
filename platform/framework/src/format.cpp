/*
 * Turns numbers and dates into text and text back into numbers, either in a fixed notation or with
 * the marks of the user's locale. A number pattern is split into sections by sign, and the section
 * chosen is then laid out around the digits; the fixed and local variants share that code and
 * differ only in the marks passed in. SetUserLocale changes one process-wide value that the local
 * functions read at each call, so a change shows from the next call on.
 */
#include "fw/format.h"

#include <QDateTime>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "fw/clock.h"
#include "locale_internal.h"

namespace fw {

namespace {
// Empty: the system's locale.
std::optional<QLocale>& ChosenLocale() {
  static std::optional<QLocale> chosen;
  return chosen;
}
}  // namespace

QLocale detail::UserLocale() { return ChosenLocale().value_or(QLocale::system()); }

void SetUserLocale(const std::string& name) {
  if (name.empty()) ChosenLocale().reset();
  else ChosenLocale() = QLocale(QString::fromStdString(name));
}

namespace {

// Format uses these defaults as they stand, so changing them changes its output under every
// locale.
struct Marks {
  char decimal = '.';
  std::string group = ",";
};

Marks LocalMarks() {
  const QLocale locale = detail::UserLocale();
  Marks m;
  QString d = locale.decimalPoint();
  // Only a single ASCII character fits the field; any other decimal mark falls back to ".". The
  // group mark is a string because it may take several bytes in UTF-8, as a no-break space does.
  m.decimal = d.size() == 1 && d[0].unicode() < 128 ? static_cast<char>(d[0].unicode()) : '.';
  m.group = locale.groupSeparator().toStdString();
  return m;
}

// Reads the pattern first, then rounds and trims the digits, then joins the parts. 1234.5 with
// "#,##0.00" becomes "1234.50", then "1,234.50".
std::string FormatWith(double value, const std::string& pattern, const Marks& marks) {
  // The pattern is literal text around one number field; '\x01' marks where
  // a sign character of the pattern stands.
  std::string literalBefore, literalAfter;
  int intZeros = 0, fracZeros = 0, fracDigits = 0;
  bool seenField = false, fieldDone = false, inFraction = false, grouping = false;
  bool percent = false, minusSign = false, plusSign = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    std::string& lit = seenField ? literalAfter : literalBefore;
    if (c == '\\') {
      if (i + 1 < pattern.size()) lit += pattern[++i];
      continue;
    }
    // A comma asks for grouping only between the first digit place and the point; elsewhere it is
    // literal text.
    const bool fieldChar = c == '0' || c == '#' || (c == '.' && !inFraction) || (c == ',' && seenField && !inFraction);
    if (fieldChar && !fieldDone) {
      seenField = true;
      if (c == '.') inFraction = true;
      else if (c == ',') grouping = true;
      else if (inFraction) ++(c == '0' ? fracZeros : fracDigits);
      else if (c == '0') ++intZeros;
      continue;
    }
    // The first literal after the field closes it, so later "0" and "#" are plain text: 5 with "0
    // of 10" gives "5 of 10".
    if (seenField) fieldDone = true;
    if (c == '-' || c == '+') {
      (c == '-' ? minusSign : plusSign) = true;
      lit += '\x01';
      continue;
    }
    if (c == '%') percent = true;
    lit += c;
  }
  // Scaled before rounding, so 0.256 with "0%" gives "26%". A product that overflows is reported
  // as infinite by the next check.
  if (percent) value *= 100.0;
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-INF" : "INF");
  const int decimals = fracZeros + fracDigits;
  // to_chars, unlike printf, writes "." under every C locale.
  std::string intPart(330 + static_cast<size_t>(decimals), '\0'), fracPart;
  // The sign is placed separately, hence fabs. The largest double has 309 integer digits, so
  // these, the point and the decimals fit the buffer.
  const auto written = std::to_chars(intPart.data(), intPart.data() + intPart.size(), std::fabs(value),
                                     std::chars_format::fixed, decimals);
  intPart.resize(static_cast<size_t>(written.ptr - intPart.data()));
  const bool negative = std::signbit(value) && intPart.find_first_not_of("0.") != std::string::npos;  // no "-0.00"
  if (auto dot = intPart.find('.'); dot != std::string::npos) {
    fracPart = intPart.substr(dot + 1);
    intPart.resize(dot);
  }
  // Optional decimals drop their trailing zeros.
  while (static_cast<int>(fracPart.size()) > fracZeros && fracPart.back() == '0') fracPart.pop_back();
  // No leading zeros beyond the pattern's required integer digits.
  size_t firstNonZero = intPart.find_first_not_of('0');
  // A lone zero goes too unless the pattern requires it: 0.5 gives ".5" with "#.##" and "0.5" with
  // "0.##".
  intPart = firstNonZero == std::string::npos ? "" : intPart.substr(firstNonZero);
  while (static_cast<int>(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
  if (grouping && intPart.size() > 3) {
    std::string g;
    const size_t n = intPart.size();
    for (size_t i = 0; i < n; ++i) {
      g += intPart[i];
      // A mark follows each digit that has a multiple of three digits after it, but not the last:
      // "1234567" becomes "1,234,567".
      if ((n - i - 1) % 3 == 0 && i != n - 1) g += marks.group;
    }
    intPart = g;
  }
  std::string number = seenField ? intPart : "";
  if (!fracPart.empty()) number += marks.decimal + fracPart;
  // A "+" in the pattern shows either sign, a "-" only a negative one: 5 gives "+5" with "+0" but
  // "5" with "-0".
  const std::string sign = negative ? "-" : (plusSign ? "+" : "");
  auto place = [&](const std::string& lit) {
    std::string out;
    for (char c : lit) out += c == '\x01' ? sign : std::string(1, c);
    return out;
  };
  std::string result = place(literalBefore);
  // Without a sign place in the pattern the minus stands right before the digits: -5 with "$0"
  // gives "$-5".
  if (negative && !minusSign && !plusSign) result += "-";
  return result + number + place(literalAfter);
}

// Reads the number at the start and ignores what follows, so "12abc" gives 12 and "abc" gives 0.
// The text is copied with "." as its decimal mark, the one from_chars accepts.
double ValWith(const std::string& text, char decimal) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string s;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) s += text[i++];
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) s += text[i++], digits = true;
  if (i < text.size() && text[i] == decimal) {
    size_t j = i + 1;
    std::string frac;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) frac += text[j++];
    // A point needs a digit on at least one side: "5." and ".5" are numbers, "." is not.
    if (digits || !frac.empty()) {
      s += '.';
      s += frac;
      digits = true;
      i = j;
    }
  }
  if (!digits) return 0.0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    std::string e = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) e += text[j++];
    bool expDigits = false;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) e += text[j++], expDigits = true;
    // An exponent without digits is left out, so "2e+" reads as 2.
    if (expDigits) s += e;
  }
  double v = 0;
  const char* b = s.data();
  // from_chars rejects a leading plus.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), v);
  if (r.ec == std::errc::result_out_of_range) v = std::strtod(s.c_str(), nullptr);  // ±HUGE_VAL or 0
  return v;
}

QDateTime ToLocal(const Date& d) {
  // Rounding down, not towards zero, keeps times before 1970 in order: -0.0005 seconds becomes -1
  // millisecond.
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(d.secondsSince1970 * 1000.0)));
}

// A pattern of sections split at ";" (not after "\\"): the first for values
// at or above zero, the second for negative values, the third for zero.
std::string FormatSections(double value, const std::string& pattern, const Marks& marks) {
  std::vector<std::string> sections(1);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '\\' && i + 1 < pattern.size()) {
      // The backslash stays for FormatWith to resolve; without it an escaped "#" would turn into a
      // digit place.
      sections.back() += pattern.substr(i, 2);
      ++i;
    } else if (pattern[i] == ';') {
      sections.emplace_back();
    } else {
      sections.back() += pattern[i];
    }
  }
  // The section is chosen before rounding: 0.001 with "0.0;-0.0;zero" gives "0.0", not "zero". NaN
  // fails both tests and takes the first section.
  if (sections.size() >= 3 && value == 0.0) return FormatWith(value, sections[2], marks);
  if (sections.size() >= 2 && value < 0.0) return FormatWith(value, sections[1], marks);
  return FormatWith(value, sections[0], marks);
}

}  // namespace

std::string Format(double value, const std::string& pattern) { return FormatSections(value, pattern, Marks{}); }
std::string FormatLocal(double value, const std::string& pattern) {
  return FormatSections(value, pattern, LocalMarks());
}

double Val(const std::string& text) { return ValWith(text, '.'); }
double ValLocal(const std::string& text) { return ValWith(text, LocalMarks().decimal); }

std::string DoubleToText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back as the same double, with
  // an exponent where that is shorter: 1e21 gives "1e+21".
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string DoubleToTextLocal(double value) {
  if (!std::isfinite(value)) return DoubleToText(value);
  // Fixed notation of the smallest and largest doubles runs to some 330
  // characters.
  char buf[400];
  // Fixed notation has no exponent, so 1e21 is written out with all its zeros.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  std::string text(buf, r.ec == std::errc() ? r.ptr : buf);
  const char mark = LocalMarks().decimal;
  for (char& c : text)
    if (c == '.') c = mark;
  return text;
}

Date Now() { return Date{WallSeconds()}; }

std::string SQLDateTime(const Date& d) {
  // The layout does not depend on the chosen locale, and fractions of a second are dropped.
  return ToLocal(d).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}
std::string SQLDate(const Date& d) { return ToLocal(d).toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }
std::string ShortDate(const Date& d) {
  // The day is the one in the local time zone; the chosen locale decides only how it is written.
  return detail::UserLocale().toString(ToLocal(d).date(), QLocale::ShortFormat).toStdString();
}
std::string ShortTime(const Date& d) {
  return detail::UserLocale().toString(ToLocal(d).time(), QLocale::ShortFormat).toStdString();
}

}  // namespace fw
