/*
 * Works out the user's continent, language and time zone from environment variables and, for the
 * zone, the /etc/localtime link. Locale values are first cut down to tags, then the territory or
 * the first language is looked up in a constant table, with a fallback text when it is not there.
 * With LC_ALL=de_CH.UTF-8 the tag is "de-CH", its territory "CH" and the region "Europe". The
 * environment is read anew at each call; only the two tables are kept between calls.
 */
#include "notifier/UserInfo.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace notifier {
namespace {

std::string Lower(std::string s) {
  // The cast matters for bytes above 127: std::tolower is undefined for a negative char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable and an empty one look the same to the callers.
  return v ? v : "";
}

// "de_CH.UTF-8@euro" -> "de-CH"; "" for the C locale.
std::string TagOfLocale(const std::string& locale) {
  std::string s = locale.substr(0, locale.find_first_of(".@"));
  if (s == "C" || s == "POSIX") return "";
  for (char& c : s)
    if (c == '_') c = '-';
  return s;
}

const std::map<std::string, std::string>& RegionTable() {
  // Built once, at the first call, and shared from then on; the initialisation of a local static
  // is thread-safe.
  static const std::map<std::string, std::string> table = [] {
    const std::pair<const char*, const char*> continents[] = {
        {"Africa",
         "DZ AO BJ BW IO BF BI CV CM CF TD KM CG CD CI DJ EG GQ ER SZ ET TF GA GM GH GN GW KE LS LR LY MG MW ML MR MU "
         "YT MA MZ NA NE NG RE RW SH ST SN SC SL SO ZA SS SD TZ TG TN UG EH ZM ZW"},
        {"Americas",
         "AI AG AR AW BS BB BZ BM BO BQ BV BR CA KY CL CO CR CU CW DM DO EC SV FK GF GL GD GP GT GY HT HN JM MQ MX MS "
         "NI PA PY PE PR BL KN LC MF PM VC SX GS SR TT TC US UY VE VG VI"},
        {"Asia",
         "AF AM AZ BH BD BT BN KH CN CY GE HK IN ID IR IQ IL JP JO KZ KP KR KW KG LA LB MO MY MV MN MM NP OM PK PS PH "
         "QA SA SG LK SY TW TJ TH TL TR TM AE UZ VN YE"},
        {"Europe",
         "AX AL AD AN AT BY BE BA BG HR CZ DK EE EU FO FI FR DE GI GR GG VA HU IS IE IM IT JE LV LI LT LU MT MD MC ME "
         "NL MK NO PL PT RO RU SM RS SK SI ES SJ SE CH UA GB"},
        {"Oceania", "AS AU CX CC CK FJ PF GU HM KI MH FM NR NC NZ NU NF MP PW PG PN WS SB TK TO TV UM VU WF"},
        {"Antarctica", "AQ"},
    };
    std::map<std::string, std::string> t;
    for (const auto& [continent, codes] : continents) {
      std::istringstream in(codes);
      // emplace keeps the first entry, so a code listed under two continents would stay with the
      // earlier one.
      for (std::string code; in >> code;) t.emplace(code, continent);
    }
    return t;
  }();
  return table;
}

const std::map<std::string, std::string>& LanguageTable() {
  // Keys are lower case because languageFor lowers the tag before it looks; the values keep the
  // spelling to hand out.
  static const std::map<std::string, std::string> table{
      {"en", "en"}, {"fr", "fr"}, {"de", "de"}, {"it", "it"},           {"es", "es"},
      {"ja", "ja"}, {"ko", "ko"}, {"zh-hans", "zh-Hans"}, {"zh-hant", "zh-Hant"}, {"ru", "ru"}};
  return table;
}

}  // namespace

std::string UserInfo::regionCode() {
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const std::string tag = TagOfLocale(Env(variable));
    // "C" and "POSIX" are passed over like an unset variable, but a tag without a territory ends
    // the search: LC_ALL=de with LANG=fr_CH gives "".
    if (tag.empty()) continue;
    const size_t dash = tag.find('-');
    return dash == std::string::npos ? "" : Upper(tag.substr(dash + 1));
  }
  return "";
}

std::vector<std::string> UserInfo::preferredLanguages() {
  std::vector<std::string> tags;
  std::istringstream list(Env("LANGUAGE"));
  for (std::string entry; std::getline(list, entry, ':');)
    if (std::string tag = TagOfLocale(entry); !tag.empty()) tags.push_back(tag);
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = Env(variable);
    if (value.empty()) continue;
    if (std::string tag = TagOfLocale(value); !tag.empty()) tags.push_back(tag);
    // The first variable that is set decides, even when it names no language: LC_ALL=C hides
    // LANG=de_DE here, unlike in regionCode().
    break;
  }
  return tags;
}

std::string UserInfo::regionFor(const std::string& territory) {
  // "Unknown" is no key of the table, so an empty territory takes the same fallback as an unlisted
  // code.
  auto it = RegionTable().find(territory.empty() ? "Unknown" : Upper(territory));
  return it == RegionTable().end() ? "Unknown" : it->second;
}

size_t UserInfo::regionTableSize() { return RegionTable().size(); }

std::string UserInfo::languageFor(const std::vector<std::string>& preferred) {
  const std::string first = preferred.empty() ? "Unknown" : Lower(preferred.front());
  std::vector<std::string> parts;
  std::istringstream in(first);
  for (std::string part; std::getline(in, part, '-');) parts.push_back(part);
  // An empty first tag splits into no parts, and parts[0] is read below.
  if (parts.empty()) parts.push_back("");
  // Only Chinese keeps its script: "zh-Hant-TW" is looked up as "zh-hant", while "pt-BR" is cut to
  // "pt" and gives "code: pt".
  if (parts.size() >= 2 && parts[0] == "zh" && (parts[1] == "hans" || parts[1] == "hant")) parts[0] = "zh-" + parts[1];
  auto it = LanguageTable().find(parts[0]);
  return it == LanguageTable().end() ? "code: " + parts[0] : it->second;
}

std::string UserInfo::region() { return regionFor(regionCode()); }

std::string UserInfo::language() { return languageFor(preferredLanguages()); }

std::string UserInfo::appVersion() { return TAVREL_NOTIFIER_VERSION; }

std::string UserInfo::timeZone() {
  // The zone's identifier is what follows "zoneinfo/" in a path.
  auto zoneOfPath = [](const std::string& path) -> std::string {
    const size_t at = path.find("zoneinfo/");
    // 9 is the length of "zoneinfo/": "/usr/share/zoneinfo/Europe/Zurich" gives "Europe/Zurich".
    return at == std::string::npos ? "" : path.substr(at + 9);
  };
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string zone = tz[0] == ':' ? tz + 1 : tz;
    // An absolute path without "zoneinfo/" becomes empty here, and the link is asked instead.
    if (!zone.empty() && zone[0] == '/') zone = zoneOfPath(zone);
    if (!zone.empty()) return zone;
  }
  char link[4096];
  // readlink adds no terminating zero, so the string is built from the length n; it returns -1
  // when the path is no link, which leads to "UTC".
  const ssize_t n = readlink("/etc/localtime", link, sizeof link - 1);
  if (n > 0) {
    std::string zone = zoneOfPath(std::string(link, static_cast<size_t>(n)));
    if (!zone.empty()) return zone;
  }
  return "UTC";
}

}  // namespace notifier
