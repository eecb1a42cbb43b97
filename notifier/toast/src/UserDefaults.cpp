#include "notifier/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/json.h"
#include "notifier/SettingsFile.h"

namespace notifier {
namespace {

// The file holds a few names; one larger than this is damaged (and
// replaced as a damaged one is), not read into items many times its size.
constexpr size_t kMaxBytes = 1 << 20;

// The object of the file's content as read (errno set by the read when it is
// nullopt); nullopt when the file is damaged, an empty object when missing.
std::optional<fw::JSONItem> ObjectOf(const std::optional<std::string>& text) {
  if (!text) return errno == EFBIG ? std::nullopt : std::optional<fw::JSONItem>(fw::JSONItem());
  try {
    fw::JSONItem item = fw::JSONItem::Parse(*text);
    if (item.IsArray()) return std::nullopt;
    return item;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<fw::JSONItem> ReadObject() {
  errno = 0;
  return ObjectOf(fw::ReadFile(UserDefaults::Path(), kMaxBytes));
}

bool Digits(const std::string& s, size_t at, size_t count, int& value) {
  if (at + count > s.size()) return false;
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::string UserDefaults::Path() {
  return fw::GetSpecialFolder(fw::SpecialFolder::Preferences)
      .Child("Morvaleen")
      .Child("TavrelEngage")
      .Child("defaults.json")
      .Path();
}

std::optional<std::string> UserDefaults::String(const std::string& key) {
  std::optional<fw::JSONItem> object = ReadObject();
  if (!object || !object->HasKey(key)) return std::nullopt;
  fw::Variant v = object->Value(key);
  if (v.GetType() != fw::Variant::Type::Text) return std::nullopt;
  return v.StringValue();
}

bool UserDefaults::SetString(const std::string& key, const std::string& value) {
  // A value already stored leaves the file untouched, and needs no lock (a
  // folder the helper may not write stays quiet then).
  if (String(key) == value) return true;
  // Read, changed and written under one hold of the lock, so a key another
  // copy of the helper stored in between is kept.
  return UpdateSettingsFile(Path(), [&](const std::optional<std::string>& text) -> std::optional<std::string> {
    // A damaged file is replaced: it held nothing that could be read.
    fw::JSONItem object = ObjectOf(text).value_or(fw::JSONItem());
    if (object.HasKey(key)) {
      const fw::Variant stored = object.Value(key);
      if (stored.GetType() == fw::Variant::Type::Text && stored.StringValue() == value) return std::nullopt;
    }
    object.SetValue(key, fw::Variant(value));
    return object.ToString(true) + "\n";
  }, kMaxBytes);
}

std::string FormatInternetDateTime(int64_t secondsSince1970) {
  std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::optional<int64_t> ParseInternetDateTime(const std::string& s) {
  int year, month, day, hour, minute, second;
  if (s.size() < 20 || !Digits(s, 0, 4, year) || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't') || !Digits(s, 11, 2, hour) || s[13] != ':' ||
      !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second))
    return std::nullopt;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && IsLeap(year)) || hour > 23 ||
      minute > 59 || second > 60)
    return std::nullopt;
  int offset = 0;
  const std::string zone = s.substr(19);
  if (zone == "Z" || zone == "z") {
    offset = 0;
  } else {
    int oh, om;
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !Digits(zone, 1, 2, oh) || zone[3] != ':' ||
        !Digits(zone, 4, 2, om) || oh > 23 || om > 59)
      return std::nullopt;
    offset = (zone[0] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  }
  // Days since 1970 of the civil date (proleptic Gregorian).
  const int y = year - (month <= 2);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t days = static_cast<int64_t>(era) * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

}  // namespace notifier
