#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../src/localize_internal.h"
#include "fw/files.h"
#include "fw/localize.h"
#include "temp_dir.h"

namespace {

class LocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    fw::SetTranslationsFolder(dir.Path());
    fw::WriteFileAtomically(dir.File("fr.json"), R"({"STRs.IDS_sRGB":"sRVB","QVN_21_Strings.kLanguage":"FRA"})");
    fw::WriteFileAtomically(dir.File("de.json"), R"({"STRs.IDS_sRGB":"sRGB-de")");  // broken
    fw::WriteFileAtomically(dir.File("ja.json"), R"({"STRs.IDS_sRGB":7,"k":"ja"})");  // one bad entry
  }
  void TearDown() override {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
    fw::SetTranslationsFolder("");
  }
  TempDir dir;
};

TEST(LanguageTest, LocaleNamesMapToTheTenCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr"}, {"de_CH", "de"},   {"en_GB.UTF-8", "en"}, {"ja", "ja"},     {"ko_KR.eucKR", "ko"},
      {"zh_CN.UTF-8", "zh_CN"}, {"zh_SG", "zh_CN"}, {"zh_TW", "zh_TW"}, {"zh_HK.UTF-8", "zh_TW"}, {"zh-Hant", "zh_TW"},
      {"ru_RU@euro", "ru"}, {"es_MX", "es"},  {"it", "it"},          {"pt_BR", ""},     {"C", ""}, {"", ""},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(fw::LanguageForLocale(locale), code) << locale;
}

TEST_F(LocalizeTest, RunningLanguageTakesTheFirstTranslatedChoice) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, "fr_FR.UTF-8", "fr"},
      {nullptr, "C", "fr_FR.UTF-8", "en"},          // LC_ALL wins over LANG
      {"pt:de:fr", nullptr, "en_US.UTF-8", "fr"},   // pt unknown, de broken
      {"en:fr", nullptr, nullptr, "en"},
      {nullptr, nullptr, "it_IT.UTF-8", "en"},      // no Italian translation
  };
  for (const auto& c : cases) {
    for (auto [var, value] : {std::pair{"LANGUAGE", c.language}, {"LC_ALL", c.lcAll}, {"LANG", c.lang}}) {
      if (value) setenv(var, value, 1);
      else unsetenv(var);
    }
    EXPECT_EQ(fw::RunningLanguage(), c.expected) << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST_F(LocalizeTest, LookupFallsBackToTheEnglishDefault) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", ""), "sRVB");
  EXPECT_EQ(fw::LocalizedText("QVN_21_Strings.kLanguage", "ENU", ""), "FRA");
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_Other", "Other\r", ""), "Other\r");  // no translation: default unchanged
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", "de"), "sRGB");       // bad file: English
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", "ja"), "sRGB");       // bad entry: English
  EXPECT_EQ(fw::LocalizedText("k", "default", "ja"), "ja");
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", "en"), "sRGB");
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", "xx"), "sRGB");
  unsetenv("LANG");
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", "fr"), "sRVB");  // asked for, whatever the running language
}

// A table of `count` members "k0".."k<count-1>", each "t<i>", and the member
// "STRs.IDS_sRGB" last with `text`; `pad` more bytes of a member that no
// text asks for.
std::string Table(size_t count, const std::string& text, size_t pad = 0) {
  std::string t = "{";
  for (size_t i = 0; i < count; ++i) t += "\"k" + std::to_string(i) + "\":\"t" + std::to_string(i) + "\",";
  if (pad > 0) t += "\"pad\":" + std::string(pad, ' ') + "0,";
  return t + "\"STRs.IDS_sRGB\":\"" + text + "\"}";
}

// A table's text padded with spaces to exactly `size` bytes.
std::string Sized(std::string t, size_t size) {
  t.insert(1, size - t.size(), ' ');
  return t;
}

std::string Nested(int levels) {
  return "{\"deep\":" + std::string(levels, '[') + std::string(levels, ']') + ",\"STRs.IDS_sRGB\":\"sRVB\"}";
}

// Every shape of file at and past the bounds, each beside the sound one at
// the bound: what a table keeps is what a person sees.
TEST_F(LocalizeTest, TablesAtTheBoundsAreReadAndPastThemGiveEnglish) {
  using namespace fw::detail;
  const std::string longest(kMaxTranslationTextBytes, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // for "STRs.IDS_sRGB"
  };
  const Case cases[] = {
      {"a table as large as the programs'", Table(1300, std::string(3000, 'y')), std::string(3000, 'y')},
      {"a file at the bound", Sized(Table(2, "sRVB"), kMaxTranslationFileBytes), "sRVB"},
      {"a file past the bound", Sized(Table(2, "sRVB"), kMaxTranslationFileBytes + 1), "sRGB"},
      {"a text at the bound", Table(2, longest), longest},
      {"a text past the bound", Table(2, longest + "x"), "sRGB"},
      {"members at the bound", Table(kMaxTranslationEntries - 1, "sRVB"), "sRVB"},
      {"members past the bound", Table(kMaxTranslationEntries, "sRVB"), "sRGB"},
      {"nesting at the bound", Nested(kMaxTranslationNesting - 1), "sRVB"},
      {"nesting past the bound", Nested(kMaxTranslationNesting), "sRGB"},
      {"nesting far past the bound", Nested(1 << 20), "sRGB"},
      {"a name given twice: the last", R"({"STRs.IDS_sRGB":"a","STRs.IDS_sRGB":"sRVB"})", "sRVB"},
      {"a name given twice, last no text", R"({"STRs.IDS_sRGB":"a","STRs.IDS_sRGB":["b"]})", "sRGB"},
      {"a text that is no UTF-8", "{\"STRs.IDS_sRGB\":\"\xff\xfe\xc0\x80\"}", "sRGB"},
      {"a top that is no object", R"(["STRs.IDS_sRGB","sRVB"])", "sRGB"},
      {"bytes after the object", R"({"STRs.IDS_sRGB":"sRVB"} {})", "sRGB"},
  };
  for (const auto& c : cases) {
    fw::WriteFileAtomically(dir.File("ko.json"), c.text);
    fw::ReloadTranslations();
    EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", "ko"), c.expected) << c.what;
  }
  // Past the text bound only that text is English; the rest of the table stays.
  fw::WriteFileAtomically(dir.File("ko.json"), Table(2, longest + "x"));
  fw::ReloadTranslations();
  EXPECT_EQ(fw::LocalizedText("k1", "one", "ko"), "t1");
}

// What stands in a table's place and is no file is answered at once.
TEST_F(LocalizeTest, WhatIsNoFileGivesEnglishAtOnce) {
  ASSERT_EQ(mkfifo(dir.File("ko.json").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.File("ru.json").c_str()), 0);
  ASSERT_EQ(mkdir(dir.File("es.json").c_str(), 0700), 0);
  for (const char* code : {"ko", "ru", "es"}) EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", code), "sRGB") << code;
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", "fr"), "sRVB");  // control
}

// The longest list of languages the environment can hold, every entry but
// the last unusable: the last is still found, and changing the list is seen.
TEST_F(LocalizeTest, ALongListOfLanguagesEndsInTheTranslatedOne) {
  std::string list;
  while (list.size() < (size_t{128} << 10) - 16) list += "de:pt_BR.UTF-8:it:";
  setenv("LANGUAGE", (list + "fr").c_str(), 1);
  EXPECT_EQ(fw::RunningLanguage(), "fr");
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", ""), "sRVB");
  setenv("LANGUAGE", (list + "en:fr").c_str(), 1);
  EXPECT_EQ(fw::LocalizedText("STRs.IDS_sRGB", "sRGB", ""), "sRGB");
}

}  // namespace
