// The helper's user defaults: a small JSON object of texts in
// $XDG_CONFIG_HOME/Morvaleen/TavrelEngage/defaults.json, under the keys the
// helper names ("productLine", "LastToastShownTime"). Each change rewrites
// the file atomically under its lock (UpdateSettingsFile), so a crash leaves
// the old or the new file whole and two copies lose none of each other's
// keys; a value already stored is not written again. A
// file that is not such an object, or is longer than 1 MiB, is damaged:
// it reads as holding nothing and the next change replaces it.
// Main thread only.
#pragma once

#include <optional>
#include <string>

namespace notifier {

class UserDefaults {
 public:
  static constexpr const char* kLastToastShownTime = "LastToastShownTime";
  static constexpr const char* kProductLine = "productLine";

  // The file of the current $XDG_CONFIG_HOME.
  static std::string Path();
  // The text under the key; nullopt when the file, the key or a text value
  // is missing, or the file is not a JSON object (it is then left as it is
  // until the next change rewrites it).
  static std::optional<std::string> String(const std::string& key);
  // Stores the text under the key, keeping the other keys. False, told in
  // one line on standard error, when the file cannot be written.
  static bool SetString(const std::string& key, const std::string& value);
};

// ISO 8601 internet date and time in UTC, as "2024-05-01T10:20:30Z", of
// whole seconds since 1970.
std::string FormatInternetDateTime(int64_t secondsSince1970);
// Parses "YYYY-MM-DDTHH:MM:SS" with "Z" or an offset "+hh:mm" / "-hh:mm";
// nullopt for anything else (fractions, missing zone, invalid fields).
std::optional<int64_t> ParseInternetDateTime(const std::string& text);

}  // namespace notifier
