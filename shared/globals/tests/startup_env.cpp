#include "startup_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"

namespace startup_test {
namespace {

// One application for the test program, made on a virtual display so that
// its offscreen screens are virtual ones; each test then describes its own.
class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    UseDisplays(1);
    fw::testing::StartApplication();
  }
  void TearDown() override { fw::testing::StopApplication(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

std::string UseWorld(const std::vector<DisplaySpec>& displays, const std::string& colorimeter) {
  static int run = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("globals-test-" + std::to_string(getpid()) + "-" + std::to_string(run++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string json = R"({ "displays": [)";
  for (size_t i = 0; i < displays.size(); ++i) {
    const DisplaySpec& d = displays[i];
    if (i > 0) json += ",";
    json += R"({ "id": )" + std::to_string(d.id) + R"(, "connector": "SIM-)" + std::to_string(d.id) + "\"" +
            (d.main ? R"(, "main": true)" : "") + (d.attached ? "" : R"(, "attached": false)") +
            R"(, "bounds": { "x": )" + std::to_string(d.x) + R"(, "y": )" + std::to_string(d.y) +
            R"(, "width": )" + std::to_string(d.width) + R"(, "height": )" + std::to_string(d.height) +
            R"( }, "edid": { "vendor": "TVR", "product": )" + std::to_string(100 + d.id) + R"(, "serial": )" +
            std::to_string(d.id) + R"(, "name": "Sim )" + std::to_string(d.id) + R"(" } })";
  }
  json += "]";
  if (!colorimeter.empty()) {
    json += R"(, "colorimeters": [ { "kind": ")" + colorimeter + R"(", "serial": "GL000001", "display": )" +
            std::to_string(displays.front().id) + " } ]";
  }
  json += " }";
  std::ofstream(dir / "description.json") << json;
  setenv("TAVREL_SIMULATION", (dir / "description.json").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  sim::Reset();
  return dir.string();
}

std::string UseDisplays(int count, const std::string& colorimeter) {
  std::vector<DisplaySpec> displays;
  for (int i = 1; i <= count; ++i) displays.push_back({i, 800 * (i - 1), 0, 800, 600, i == 1});
  return UseWorld(displays, colorimeter);
}

void LoadLibraries() {
  try {
    plugins::LoadLibraries();
  } catch (const plugins::PluginError& e) {
    FAIL() << e.what();
  }
}

void StartupTest::SetUp() {
  dir_ = UseDisplays(1);
  services_ = fw::ScriptedServices::Install();
  SetRunningApp(&app_);
  LoadLibraries();
}

void StartupTest::TearDown() {
  fw::testing::CloseAllWindows();
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  Globals::gRBA.reset();
  Globals::Destructor();
  Globals::gGamma = plugins::Lumtra();
  Globals::gNewPrefs.reset();
  Globals::gExactSensor = 0;
  Globals::gSensorSerial = "";
  SetRunningApp(nullptr);
  fw::ScriptedServices::Uninstall();
  sim::Reset();
  std::filesystem::remove_all(dir_);
}

std::vector<std::string> StartupTest::Messages() const {
  std::vector<std::string> out;
  for (const auto& e : services_->Transcript()) {
    if (e.kind == "message") out.push_back(e.text);
  }
  return out;
}

bool StartupTest::StartUp() {
  Globals::LoadPreferences();
  return Globals::Constructor();
}

std::string StartupTest::MainPrefsFile() const { return dir_ + "/config/Morvaleen/Tavrel X2/Preferences.xml"; }

std::string StartupTest::UtilityPrefsFile() const { return dir_ + "/config/Morvaleen/TavrelUtility/Preferences.xml"; }

}  // namespace startup_test
