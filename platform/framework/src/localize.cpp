#include "fw/localize.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

#include "fw/files.h"
#include "localize_internal.h"

namespace fw {

namespace detail {

std::optional<TranslationTable> ParseTranslationTable(std::string_view text) {
  // Read as the parser meets the members, never built as a document: what
  // the table does not keep costs no memory, and a file past a bound is
  // left at the first byte that crosses it.
  struct Reader {
    TranslationTable table;
    std::string member;  // the name of the top object's member being read
    size_t members = 0;
    int depth = 0;

    // A member's value other than a text keeps the English default, as a
    // later member of the same name replaces an earlier one.
    bool Other() {
      if (depth == 0) return false;  // the top is no object
      if (depth == 1) table.erase(member);
      return true;
    }
    bool Open(bool object) {
      if (depth == 0 && !object) return false;
      if (depth == 1) table.erase(member);
      return ++depth <= kMaxTranslationNesting;
    }
    bool Close() {
      --depth;
      return true;
    }

    bool null() { return Other(); }
    bool boolean(bool) { return Other(); }
    bool number_integer(nlohmann::json::number_integer_t) { return Other(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return Other(); }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return Other(); }
    bool binary(nlohmann::json::binary_t&) { return Other(); }
    bool string(std::string& s) {
      if (depth != 1 || s.size() > kMaxTranslationTextBytes) return Other();
      table.insert_or_assign(member, std::move(s));
      return true;
    }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
      if (depth == 1) {
        if (++members > kMaxTranslationEntries) return false;
        member = std::move(name);
      }
      return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
  };
  Reader reader;
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &reader)) return std::nullopt;
  return std::move(reader.table);
}

}  // namespace detail

namespace {

using Table = detail::TranslationTable;

struct Store {
  std::string folder;  // empty: the default
  std::map<std::string, std::optional<Table>> tables;  // nullopt: missing or bad
  // The running language and the environment it was chosen from: every
  // text asks for it, and a list of languages can be long.
  std::optional<std::array<std::optional<std::string>, 4>> chosenFrom;
  std::string running;
};

constexpr std::array<const char*, 4> kLanguageVariables{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

bool SameEnvironment(const std::array<std::optional<std::string>, 4>& values) {
  for (size_t i = 0; i < kLanguageVariables.size(); ++i) {
    const char* v = std::getenv(kLanguageVariables[i]);
    if (v == nullptr ? values[i].has_value() : !values[i] || *values[i] != v) return false;
  }
  return true;
}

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
  std::optional<std::string> text = ReadFile(Folder() + "/" + code + ".json", detail::kMaxTranslationFileBytes);
  if (!text) return std::nullopt;
  return detail::ParseTranslationTable(*text);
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

namespace {

std::string ChooseRunningLanguage() {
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

}  // namespace

std::string RunningLanguage() {
  Store& s = S();
  if (!s.chosenFrom || !SameEnvironment(*s.chosenFrom)) {
    std::array<std::optional<std::string>, 4> values;
    for (size_t i = 0; i < kLanguageVariables.size(); ++i)
      if (const char* v = std::getenv(kLanguageVariables[i])) values[i] = v;
    s.running = ChooseRunningLanguage();
    s.chosenFrom = std::move(values);
  }
  return s.running;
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

void ReloadTranslations() {
  S().tables.clear();
  S().chosenFrom.reset();
}

}  // namespace fw
