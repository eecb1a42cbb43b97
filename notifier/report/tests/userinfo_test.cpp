// What the helper knows of its user, from the locale variables and TZ.
#include "notifier/UserInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

using notifier::UserInfo;

// Every variable listed here is saved and cleared around each test, so the settings of the machine
// that runs the tests do not decide the results.
constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "TZ"};

class UserInfoTest : public ::testing::Test {
 protected:
  // The values are copied into strings before Clear, because the pointers from getenv need not
  // outlive a change to the environment. A variable that was not set gets no entry, so TearDown
  // leaves it unset.
  void SetUp() override {
    for (const char* v : kVariables)
      if (const char* value = std::getenv(v)) saved_[v] = value;
    Clear();
  }
  void TearDown() override {
    Clear();
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  static void Clear() {
    for (const char* v : kVariables) unsetenv(v);
  }
  // A null value removes the variable, which is a different case from setting it to an empty
  // string; the language table uses both.
  static void Set(const char* name, const char* value) {
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  std::map<std::string, std::string> saved_;
};

TEST_F(UserInfoTest, TheLanguageFollowsLanguageThenTheLocale) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lang;
    const char* expected;
  };
  // Chinese keeps its script and loses its territory, so zh-Hant-TW gives zh-Hant, while zh_TW
  // names no script and gives "code: zh". Only the first entry of a list counts: pt-BR:fr does not
  // move on to fr. An empty LANGUAGE, or one of colons alone, falls through to the locale, where
  // LC_ALL goes before LANG.
  const Case cases[] = {
      {"zh-Hant-TW", nullptr, "en_US.UTF-8", "zh-Hant"},
      {"zh_Hans_CN:en", nullptr, nullptr, "zh-Hans"},
      {"en-GB", nullptr, "de_DE.UTF-8", "en"},
      {"pt-BR:fr", nullptr, nullptr, "code: pt"},
      {"zh_TW", nullptr, nullptr, "code: zh"},
      {nullptr, nullptr, "fr_CH.UTF-8", "fr"},
      {"", nullptr, "ja_JP.UTF-8", "ja"},
      {nullptr, "ko_KR.UTF-8", "de_DE.UTF-8", "ko"},
      {"::", nullptr, "ru_RU@euro", "ru"},
      {nullptr, nullptr, "C.UTF-8", "code: Unknown"},
      {nullptr, nullptr, nullptr, "code: Unknown"},
  };
  for (const Case& c : cases) {
    Set("LANGUAGE", c.language);
    Set("LC_ALL", c.lcAll);
    Set("LANG", c.lang);
    EXPECT_EQ(UserInfo::language(), c.expected)
        << (c.language ? c.language : "-") << " / " << (c.lcAll ? c.lcAll : "-") << " / " << (c.lang ? c.lang : "-");
  }
}

TEST_F(UserInfoTest, TerritoriesGiveTheirContinent) {
  struct Case {
    const char* code;
    const char* continent;
  };
  // Codes match in either case, and one without an entry, the empty one included, gives "Unknown".
  const Case cases[] = {
      {"DE", "Europe"}, {"de", "Europe"},   {"TR", "Asia"},       {"CY", "Asia"},       {"EU", "Europe"},
      {"AN", "Europe"}, {"IO", "Africa"},   {"TF", "Africa"},     {"BV", "Americas"},   {"GS", "Americas"},
      {"SX", "Americas"}, {"NZ", "Oceania"}, {"AQ", "Antarctica"}, {"XK", "Unknown"},   {"", "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(UserInfo::regionFor(c.code), c.continent) << c.code;
  EXPECT_EQ(UserInfo::regionTableSize(), 251u);

  Set("LANG", "tr_TR.UTF-8");
  EXPECT_EQ(UserInfo::region(), "Asia");
  // LANG still says tr_TR here, so the results that follow also show that LC_ALL wins. With sq_XK
  // the answer is "Unknown" and does not fall back to LANG's territory.
  Set("LC_ALL", "de_CH.UTF-8");
  EXPECT_EQ(UserInfo::region(), "Europe");
  Set("LC_ALL", "sq_XK");
  EXPECT_EQ(UserInfo::region(), "Unknown");
  Set("LC_ALL", nullptr);
  Set("LANG", "C");
  EXPECT_EQ(UserInfo::region(), "Unknown");
}

TEST_F(UserInfoTest, TheTimeZoneAndTheVersion) {
  // The leading colon and the path of the zone folder are both stripped, leaving the bare zone
  // name.
  for (const auto& [tz, zone] : std::map<std::string, std::string>{{"Europe/Zurich", "Europe/Zurich"},
                                                                   {":America/New_York", "America/New_York"},
                                                                   {"/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo"}}) {
    Set("TZ", tz.c_str());
    EXPECT_EQ(UserInfo::timeZone(), zone) << tz;
  }
  // With TZ unset the zone depends on the machine, so only a non-empty answer can be expected.
  Set("TZ", nullptr);
  EXPECT_FALSE(UserInfo::timeZone().empty());
  EXPECT_FALSE(UserInfo::appVersion().empty());
}

}  // namespace
