#include "fixture_lookup.h"

#include "texts/texts.h"

namespace texts::fixture {

std::map<std::string, std::map<std::string, std::string>> translations;
std::string runningLanguage;
std::vector<Call> calls;

void Reset() {
    translations.clear();
    runningLanguage.clear();
    calls.clear();
}

}  // namespace texts::fixture

namespace texts {

std::string Lookup(std::string_view key, std::string_view english, std::string_view language) {
    using namespace fixture;
    calls.push_back({std::string(key), std::string(language)});
    const std::string lang = language.empty() ? runningLanguage : std::string(language);
    const auto table = translations.find(lang);
    if (table != translations.end()) {
        const auto text = table->second.find(std::string(key));
        if (text != table->second.end()) return text->second;
    }
    return std::string(english);
}

}  // namespace texts
