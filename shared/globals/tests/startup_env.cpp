/*
 * Builds the JSON description of virtual displays and puts tests on it. The fixture creates a
 * world with one 800 × 600 display before each test and destroys it afterwards. A test that needs
 * other displays replaces the description while that world runs; without a world, a sandbox is
 * used instead. The folder returned then belongs in dir_, since the preference paths are built
 * from it.
 */
#include "startup_env.h"

#include <gtest/gtest.h>

#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "sim_testing/sandbox.h"

namespace startup_test {
namespace {

// The main and attached keys are written only where they differ from the defaults in DisplaySpec.
// A colorimeter is tied to displays.front(), so naming one requires at least one display.
std::string Description(const std::vector<DisplaySpec>& displays, const std::string& colorimeter) {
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
  return json + " }";
}

std::vector<DisplaySpec> SideBySide(int count) {
  std::vector<DisplaySpec> displays;
  // Display i starts at 800 * (i - 1), so the third lies at x = 1600; attached keeps its default,
  // true.
  for (int i = 1; i <= count; ++i) displays.push_back({i, 800 * (i - 1), 0, 800, 600, i == 1});
  return displays;
}

}  // namespace

std::string UseWorld(const std::vector<DisplaySpec>& displays, const std::string& colorimeter) {
  const std::string description = Description(displays, colorimeter);
  if (test_world::World* world = test_world::World::Current()) {
    world->UseDescription(description);
    return world->Folder();
  }
  return sim_testing::ForThisTest(description).Folder();
}

std::string UseDisplays(int count, const std::string& colorimeter) { return UseWorld(SideBySide(count), colorimeter); }

void LoadLibraries() {
  try {
    plugins::LoadLibraries();
  } catch (const plugins::PluginError& e) {
    // FAIL returns from this function only; the calling test runs on unless it checks for a fatal
    // failure itself.
    FAIL() << e.what();
  }
}

void StartupTest::SetUp() {
  // The world is given the address of app_, which the fixture declares before world_ and therefore
  // destroys after it.
  world_ = std::make_unique<test_world::World>(
      test_world::Options{.description = Description(SideBySide(1), ""), .app = &app_, .plugins = true});
  dir_ = world_->Folder();
  services_ = world_->ServicesPointer();
}

void StartupTest::TearDown() { world_.reset(); }

std::vector<std::string> StartupTest::Messages() const { return world_->Messages(); }

bool StartupTest::StartUp() {
  // Globals::Constructor stamps values into the preferences, so they are loaded first.
  Globals::LoadPreferences();
  return Globals::Constructor();
}

std::string StartupTest::MainPrefsFile() const { return dir_ + "/config/Morvaleen/Tavrel X2/Preferences.xml"; }

std::string StartupTest::UtilityPrefsFile() const { return dir_ + "/config/Morvaleen/TavrelUtility/Preferences.xml"; }

}  // namespace startup_test
