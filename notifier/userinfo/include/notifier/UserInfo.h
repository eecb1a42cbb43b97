// What the helper knows of its user and of itself: the continent of the
// locale's territory and the language of the user's first preferred UI
// language (both parts of the push topic), the time zone of the reports and
// the helper's version.
#pragma once

#include <string>
#include <vector>

namespace notifier {

class UserInfo {
 public:
  // The continent of regionCode(): "Africa", "Americas", "Asia", "Europe",
  // "Oceania", "Antarctica", or "Unknown".
  static std::string region();
  // The code the push service knows for the first preferred language
  // ("en", "zh-Hant", ...), else "code: " and its first component.
  static std::string language();
  // The helper's version, fixed when it was built.
  static std::string appVersion();
  // The identifier of the system's time zone ("Europe/Zurich"): TZ when it
  // names a zone, else the zone /etc/localtime links to, else "UTC".
  static std::string timeZone();

  // The territory of the locale (LC_ALL, else LANG), upper case; "" when none.
  static std::string regionCode();
  // The user's preferred UI languages as tags ("de-CH"): each entry of
  // LANGUAGE, then the first of LC_ALL, LC_MESSAGES, LANG; "C" and "POSIX"
  // name none.
  static std::vector<std::string> preferredLanguages();

  // The two lookups on their own.
  static std::string regionFor(const std::string& territory);
  static std::string languageFor(const std::vector<std::string>& preferred);
  static size_t regionTableSize();
};

}  // namespace notifier
