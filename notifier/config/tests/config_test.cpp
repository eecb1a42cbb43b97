// The helper's configuration: the strict Base64, the stored texts under the
// key tables, the two configurations from a test settings file.
#include "notifier/Config.h"

#include <gtest/gtest.h>

#include "notifier/Base64.h"
#include "settings/Settings.h"
#include "test_values.h"

namespace {

using notifier::Config;
using notifier_test::StoredText;
using notifier_test::TestTables;

class ConfigTest : public ::testing::Test {
 protected:
  void TearDown() override {
    settings::UseFile("");
    Config::clearCurrent();
  }
  void UseSettings(const std::string& json) { settings::UseFile(notifier_test::SettingsFile("config", json)); }
  std::string Tables() const {
    return std::string(R"("notifierKeyTableA": ")") + notifier_test::kTableA + R"(", "notifierKeyTableB": ")" +
           notifier_test::kTableB + "\"";
  }
};

TEST_F(ConfigTest, Base64IsStrict) {
  struct Case {
    const char* text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"", std::string()},
      {"TWFu", std::string("Man")},
      {"TWE=", std::string("Ma")},
      {"TQ==", std::string("M")},
      {"+/+/", std::string("\xfb\xff\xbf", 3)},
      {"TWE", std::nullopt},         // padding missing
      {"TQ=", std::nullopt},
      {"TQ===", std::nullopt},
      {"T===", std::nullopt},
      {"TW=u", std::nullopt},        // padding inside
      {"TQ==TWFu", std::nullopt},    // padding before the end
      {"TW Fu", std::nullopt},       // blanks and line breaks
      {"TWFu\n", std::nullopt},
      {"TWFu\r\nTWFu", std::nullopt},
      {"-_-_", std::nullopt},        // the URL-safe alphabet
      {"TWF\xc3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(notifier::DecodeBase64(c.text), c.bytes) << c.text;
}

TEST_F(ConfigTest, StoredTextsDecodeUnderTheKeyTables) {
  for (const std::string plain : {"", "k", "api-key-of-the-test-service-0123456789", "sälz"})
    EXPECT_EQ(Config::decodeStoredValue(StoredText(plain), TestTables()), plain) << plain;
  // A text XOR-ed under another key reads as other bytes.
  notifier::KeyTables other = TestTables();
  other.first[0] ^= 0x01;
  EXPECT_EQ(Config::decodeStoredValue(StoredText("abc"), other), "`bc");
  // Output that is not UTF-8 gives the empty value; not Base64 gives none.
  notifier::KeyTables flip = TestTables();
  flip.first[0] ^= 0x80;
  EXPECT_EQ(Config::decodeStoredValue(StoredText("abc"), flip), "");
  EXPECT_EQ(Config::decodeStoredValue("not base64!", TestTables()), std::nullopt);
}

TEST_F(ConfigTest, BothConfigurationsComeFromTheSettings) {
  UseSettings("{" + Tables() + R"(,
    "notifierConfigEndpoint": "https://config.test.example/prod",
    "notifierStagingConfigEndpoint": "https://config.test.example/staging",
    "notifierApiKey": ")" + StoredText("prod-key") + R"(",
    "notifierStagingApiKey": ")" + StoredText("staging-key") + R"(",
    "notifierAppIdSalt": ")" + StoredText("prod-salt") + R"(",
    "notifierStagingAppIdSalt": ")" + StoredText("staging-salt") + R"("})");
  struct Case {
    Config config;
    const char* endpoint;
    const char* key;
    const char* salt;
    int cooldown;
  };
  const Case cases[] = {
      {Config::production(), "https://config.test.example/prod", "prod-key", "prod-salt", 43200},
      {Config::staging(), "https://config.test.example/staging", "staging-key", "staging-salt", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.config.pushyUiConfigEndpointUrlString, c.endpoint);
    EXPECT_EQ(c.config.pushyUiApiKey, c.key);
    EXPECT_EQ(c.config.pushyUiAppIdSalt, c.salt);
    EXPECT_EQ(c.config.pushyProtocolVersion, "1");
    EXPECT_EQ(c.config.toastWidthCm, 12);
    EXPECT_EQ(c.config.toastCooldownMinutes, c.cooldown);
  }
}

TEST_F(ConfigTest, TheFirstReadInstallsProductionAndAnInstallReplacesIt) {
  UseSettings(R"({"notifierConfigEndpoint": "https://config.test.example/prod"})");
  EXPECT_EQ(Config::current().toastCooldownMinutes, 43200);
  EXPECT_EQ(Config::current().pushyUiConfigEndpointUrlString, "https://config.test.example/prod");
  Config::install(Config::staging());
  EXPECT_EQ(Config::current().toastCooldownMinutes, 5);
  EXPECT_EQ(Config::current().pushyUiConfigEndpointUrlString, "");
}

TEST_F(ConfigTest, ShippedSettingsGiveNoEndpointAndNoKeys) {
  // The shipped file of the build tree: everything empty, nothing decoded.
  for (const Config& c : {Config::production(), Config::staging()}) {
    EXPECT_EQ(c.pushyUiConfigEndpointUrlString, "");
    EXPECT_EQ(c.pushyUiApiKey, "");
    EXPECT_EQ(c.pushyUiAppIdSalt, "");
  }
}

TEST_F(ConfigTest, ABadStoredTextStopsTheHelperWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  UseSettings("{" + Tables() + R"(, "notifierApiKey": "QUJD\nREVG"})");
  EXPECT_EXIT(Config::production(), ::testing::ExitedWithCode(1), "Invalid Base64 input");
  UseSettings(R"({"notifierKeyTableA": "00", "notifierApiKey": "QUJD"})");
  EXPECT_EXIT(Config::production(), ::testing::ExitedWithCode(1), "Invalid key tables");
}

}  // namespace
