#include "dialogs_test/dialog_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "dialogs/ShellPictures.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/localize.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"

namespace dialogs_test {
namespace {

constexpr const char* kDisplays = R"("displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } },
  { "id": 2, "connector": "SIM-2", "bounds": { "x": 1920, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 102, "serial": 2, "name": "Sim 2" } }
])";

// A fresh folder with the description (the two displays and `extras`, more
// keys of the description) and the XDG folders, taken into use.
std::string UseWorld(const std::string& extras = "") {
  static int run = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("dialogs-test-" + std::to_string(getpid()) + "-" + std::to_string(run++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "description.json") << "{ " << kDisplays << (extras.empty() ? "" : ", " + extras) << " }";
  setenv("TAVREL_SIMULATION", (dir / "description.json").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  sim::Reset();
  return dir.string();
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = UseWorld();
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::StopApplication();
    std::filesystem::remove_all(dir_);
  }

 private:
  std::string dir_;
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

fw::Picture FakeApp::GetTavrelIcon() const { return TavrelXIcon(); }

void DialogTest::SetUp() {
  dir_ = UseWorld(DescriptionExtras());
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(variable);
  std::filesystem::create_directories(dir_ + "/translations");
  fw::SetTranslationsFolder(dir_ + "/translations");
  services_ = fw::ScriptedServices::Install();
  SetRunningApp(&fakeApp_);
  fw::testing::ProcessEvents();
  try {
    plugins::LoadLibraries();
  } catch (const plugins::PluginError& e) {
    FAIL() << e.what();
  }
  Globals::LoadPreferences();
  ASSERT_TRUE(Globals::Constructor());
}

void DialogTest::TearDown() {
  fw::testing::CloseAllWindows();
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  Globals::gRBA.reset();
  Globals::Destructor();
  Globals::gGamma = plugins::Lumtra();
  Globals::gNewPrefs.reset();
  SetRunningApp(nullptr);
  fw::ScriptedServices::Uninstall();
  unsetenv("LANGUAGE");
  fw::ReloadTranslations();
  sim::Reset();
  std::filesystem::remove_all(dir_);
}

void DialogTest::MakeCurrentDisplay(uint32_t id) {
  for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i) {
    Globals::gGammaTracker.SetCurrentGammaObject(i);
    Globals::RefreshGammaObject();
    if (Globals::gGamma.GetMonitorHandle() == id) return;
  }
  FAIL() << "no display " << id;
}

std::string DialogTest::Pref(const std::string& key) { return Globals::gNewPrefs->GetValue(key); }

void DialogTest::RunFor(int64_t ms) {
  const int64_t end = fw::Microseconds() + ms * 1000;
  while (fw::Microseconds() < end) fw::AllowEventsFor(1);
  fw::testing::ProcessEvents();
}

void DialogTest::UseTranslations(const std::string& language,
                                 const std::vector<std::pair<std::string, std::string>>& texts) {
  std::string json = "{";
  for (const auto& [key, text] : texts) json += (json.size() > 1 ? ", \"" : "\"") + key + "\": \"" + text + "\"";
  std::ofstream(dir_ + "/translations/" + language + ".json") << json << "}";
  fw::ReloadTranslations();
  setenv("LANGUAGE", language.c_str(), 1);
}

std::string DialogTest::Grab(fw::Window& window, const std::string& name) {
  const char* binary = std::getenv("TAVREL_BINARY_DIR");
  std::filesystem::path folder = std::filesystem::path(binary ? binary : "/tmp") / "dialog-grabs";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (name + ".png")).string();
  EXPECT_TRUE(fw::testing::GrabToPNG(window, path)) << path;
  return path;
}

}  // namespace dialogs_test
