#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
