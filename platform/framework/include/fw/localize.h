// Localised text lookup. Translations are JSON files, one per language
// ("<code>.json", an object from key to text) in the translations folder of
// the installed data; none is shipped. A key without a translation, an
// unknown language and a missing or bad file all give the English default.
#pragma once

#include <string>
#include <vector>

namespace fw {

// The ten language codes the system knows, "en" first.
const std::vector<std::string>& LanguageCodes();

// The code for a POSIX locale name or language tag ("fr_FR.UTF-8" -> "fr",
// "zh_HK" -> "zh_TW", "pt_BR" -> ""); "" when it is none of the ten.
std::string LanguageForLocale(const std::string& locale);

// The language in which the application runs: the first of the user's
// languages (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG) that is one of the ten
// codes and has a usable translation; "en" otherwise.
std::string RunningLanguage();

// The translation of `key` for `language` ("" = RunningLanguage()), else
// `englishDefault` unchanged.
std::string LocalizedText(const std::string& key, const std::string& englishDefault, const std::string& language);

// Where the translation files are; default <Resources>/Translations. Setting
// it (or ReloadTranslations) forgets the files read so far.
void SetTranslationsFolder(const std::string& path);
void ReloadTranslations();

}  // namespace fw
