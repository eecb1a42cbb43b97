#include "fw/localize.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

#include "fw/files.h"

namespace fw {
namespace {

using Table = std::unordered_map<std::string, std::string>;

struct Store {
  std::string folder;  // empty: the default
  std::map<std::string, std::optional<Table>> tables;  // nullopt: missing or bad
};

Store& S() {
  static Store s;
  return s;
}

std::string Folder() {
  if (!S().folder.empty()) return S().folder;
  return GetSpecialFolder(SpecialFolder::Resources).Child("Translations").Path();
}

// A bad file means English for that whole language.
std::optional<Table> Load(const std::string& code) {
  std::optional<std::string> text = ReadFile(Folder() + "/" + code + ".json");
  if (!text || text->size() > (64u << 20)) return std::nullopt;
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  Table t;
  for (const auto& [k, v] : j.items())
    if (v.is_string()) t.emplace(k, v.get<std::string>());
  return t;
}

const std::optional<Table>& TableFor(const std::string& code) {
  auto it = S().tables.find(code);
  if (it == S().tables.end()) it = S().tables.emplace(code, Load(code)).first;
  return it->second;
}

}  // namespace

const std::vector<std::string>& LanguageCodes() {
  static const std::vector<std::string> codes{"en", "fr", "de", "it", "es", "ja", "ko", "zh_CN", "zh_TW", "ru"};
  return codes;
}

std::string LanguageForLocale(const std::string& locale) {
  // Language and region, without encoding or modifier: "zh_TW.UTF-8@x" -> zh, TW.
  std::string s = locale.substr(0, locale.find_first_of(".@"));
  for (char& c : s)
    if (c == '-') c = '_';
  std::string lang = s.substr(0, s.find('_'));
  std::string rest = s.find('_') == std::string::npos ? "" : s.substr(s.find('_') + 1);
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (lang == "zh") {
    if (rest == "TW" || rest == "HK" || rest == "MO" || rest.rfind("HANT", 0) == 0) return "zh_TW";
    return "zh_CN";
  }
  for (const auto& code : LanguageCodes())
    if (code == lang) return code;
  return "";
}

std::string RunningLanguage() {
  std::vector<std::string> candidates;
  if (const char* l = std::getenv("LANGUAGE"); l && *l) {
    std::string list = l;
    size_t start = 0;
    for (;;) {
      size_t colon = list.find(':', start);
      candidates.push_back(list.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* v = std::getenv(var); v && *v) {
      candidates.push_back(v);
      break;
    }
  }
  for (const auto& c : candidates) {
    std::string code = LanguageForLocale(c);
    if (code == "en") return code;
    if (!code.empty() && TableFor(code)) return code;
  }
  return "en";
}

std::string LocalizedText(const std::string& key, const std::string& englishDefault, const std::string& language) {
  std::string code = language.empty() ? RunningLanguage() : LanguageForLocale(language);
  if (code.empty() || code == "en") return englishDefault;
  const auto& table = TableFor(code);
  if (!table) return englishDefault;
  auto it = table->find(key);
  return it == table->end() ? englishDefault : it->second;
}

void SetTranslationsFolder(const std::string& path) {
  S().folder = path;
  ReloadTranslations();
}

void ReloadTranslations() { S().tables.clear(); }

}  // namespace fw
