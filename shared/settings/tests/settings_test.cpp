#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "fw/exceptions.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"

namespace {

// A file of the test's sandbox.
std::string TempFile(const std::string& name, const std::string& content) {
  return sim_testing::ForThisTest().Put(name, content);
}

class SettingsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    settings::UseFile("");
    sim::Reset();
  }
};

TEST_F(SettingsTest, ShippedFileHasAddressesAndNoKeys) {
  // The installed data folder of the build tree holds the shipped file.
  EXPECT_EQ(settings::FilePath(), std::string(std::getenv("TAVREL_BINARY_DIR")) + "/bin/../share/tavrel/settings.json");
  for (const char* key :
       {settings::kIntroLogKey, settings::kMonitorListKey, settings::kNotifierConfigEndpoint,
        settings::kNotifierStagingConfigEndpoint, settings::kNotifierApiKey, settings::kNotifierStagingApiKey,
        settings::kNotifierAppIdSalt, settings::kNotifierStagingAppIdSalt, settings::kNotifierKeyTableA,
        settings::kNotifierKeyTableB, settings::kNotifierPushBroker, settings::kPrinterProfilingPage}) {
    EXPECT_EQ(settings::Value(key), std::nullopt) << key;
  }
  for (const char* address : {settings::kUpdateServer, settings::kReportService, settings::kDisplayTechnologyPage}) {
    std::optional<std::string> v = settings::Value(address);
    ASSERT_TRUE(v) << address;
    EXPECT_EQ(v->rfind("https://", 0), 0u) << *v;
  }
}

TEST_F(SettingsTest, ValuesAbsentAndEmpty) {
  settings::UseFile(TempFile("values.json", R"({"introLogKey": "0123456789012345", "updateServer": ""})"));
  EXPECT_EQ(settings::Value("introLogKey"), "0123456789012345");
  EXPECT_EQ(settings::Value("updateServer"), std::nullopt);
  EXPECT_EQ(settings::Value("noSuchSetting"), std::nullopt);
  settings::UseFile(testing::TempDir() + "no-such-settings-file.json");
  EXPECT_EQ(settings::Value("introLogKey"), std::nullopt);
}

TEST_F(SettingsTest, BadFilesAreRefusedWithTheirName) {
  struct Case {
    const char* content;
    const char* fault;
  } cases[] = {
      {"{ not json", "not JSON"},
      {R"(["introLogKey"])", "expected an object"},
      {R"({"introLogKey": 1234})", "\"introLogKey\" must be a text"},
  };
  for (const Case& c : cases) {
    std::string path = TempFile("bad.json", c.content);
    settings::UseFile(path);
    try {
      settings::Value("introLogKey");
      ADD_FAILURE() << c.content;
    } catch (const fw::IOException& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
  }
}

TEST_F(SettingsTest, SimulationDescriptionNamesTheFile) {
  std::string file = TempFile("sim-settings.json", R"({"reportService": "https://127.0.0.1:8443/"})");
  sim_testing::ForThisTest(R"({"displays": [{"id": 1, "bounds": {"width": 800, "height": 600}}], "settings": ")" +
                           file + "\"}");
  EXPECT_EQ(settings::FilePath(), file);
  EXPECT_EQ(settings::Value(settings::kReportService), "https://127.0.0.1:8443/");
  // A file a test names takes precedence.
  settings::UseFile(TempFile("other.json", "{}"));
  EXPECT_EQ(settings::Value(settings::kReportService), std::nullopt);
}

}  // namespace
