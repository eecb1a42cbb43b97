/*
 * Builds a simulated world for each dialog test and gives the tests helpers to steer it. SetUp
 * joins the display description with the fixture's extras, starts the world and keeps its folder
 * and services; TearDown destroys it. Pref and MakeCurrentDisplay work on the Globals, so they
 * belong between those two calls.
 */
#include "dialogs_test/dialog_env.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "dialogs/ShellPictures.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "test_world/temp_path.h"

namespace dialogs_test {
namespace {

// Only a member of a JSON object, without outer braces or a trailing comma, because SetUp adds
// both. The second display begins at x 1920, where the first ends.
constexpr const char* kTwoDisplays = R"("displays": [
  { "id": 1, "connector": "SIM-1", "main": true, "bounds": { "x": 0, "y": 0, "width": 1920, "height": 1080 },
    "edid": { "vendor": "TVR", "product": 101, "serial": 1, "name": "Sim 1" } },
  { "id": 2, "connector": "SIM-2", "bounds": { "x": 1920, "y": 0, "width": 1280, "height": 800 },
    "edid": { "vendor": "TVR", "product": 102, "serial": 2, "name": "Sim 2" } }
])";

}  // namespace

fw::Picture FakeApp::GetTavrelIcon() const { return TavrelXIcon(); }

std::string DialogTest::Displays() const { return kTwoDisplays; }

void DialogTest::SetUp() {
  const std::string extras = DescriptionExtras();
  world_ = std::make_unique<test_world::World>(
      test_world::Options{.description = "{ " + Displays() + (extras.empty() ? "" : ", " + extras) + " }",
                          .translations = true,
                          .app = &fakeApp_,
                          .startUp = true});
  dir_ = world_->Folder();
  services_ = world_->ServicesPointer();
}

void DialogTest::TearDown() { world_.reset(); }

void DialogTest::MakeCurrentDisplay(uint32_t id) {
  for (int64_t i = 0; i < Globals::gGammaTracker.GetCount(); ++i) {
    Globals::gGammaTracker.SetCurrentGammaObject(i);
    // The index alone does not change gGamma; it has to be refreshed before its monitor handle is
    // compared.
    Globals::RefreshGammaObject();
    if (Globals::gGamma.GetMonitorHandle() == id) return;
  }
  FAIL() << "no display " << id;
}

std::string DialogTest::Pref(const std::string& key) { return Globals::gNewPrefs->GetValue(key); }

void DialogTest::RunFor(int64_t ms) {
  // The end is fixed in advance, so a handler that runs long uses up the time instead of extending
  // it. Events still pending are processed once more afterwards.
  const int64_t end = fw::Microseconds() + ms * 1000;
  while (fw::Microseconds() < end) fw::AllowEventsFor(1);
  fw::testing::ProcessEvents();
}

void DialogTest::UseTranslations(const std::string& language,
                                 const std::vector<std::pair<std::string, std::string>>& texts) {
  world_->UseTranslations(language, std::map<std::string, std::string>(texts.begin(), texts.end()));
}

std::string DialogTest::Grab(fw::Window& window, const std::string& name) {
  const std::string path = (test_world::PicturesToLookAt() / (name + ".png")).string();
  EXPECT_TRUE(fw::testing::GrabToPNG(window, path)) << path;
  return path;
}

}  // namespace dialogs_test
