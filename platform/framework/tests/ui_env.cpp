#include "ui_env.h"

#include <memory>

#include "displays/displays.h"
#include "fw/services.h"
#include "sim/sim.h"
#include "sim_testing/sandbox.h"

namespace ui_env {
namespace {

constexpr const char* kDescription = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 800, "height": 600 } },
    { "id": 2, "connector": "SIM-2", "scale": 2, "bounds": { "x": -1024, "y": 0, "width": 1024, "height": 768 } }
  ]
})";

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The user's folders are the program's own, from before the application
    // starts: Qt keeps what a real file dialog saw in the configuration
    // folder, and fixes that folder at its first use. A death test's child
    // (this program run again) keeps its parent's, which it has from its
    // environment: it may end by a signal, with no end of its own to
    // remove a folder.
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) folders_ = std::make_unique<sim_testing::Sandbox>();
    UseTwoDisplays();
    fw::testing::StartApplication();
  }
  void TearDown() override {
    fw::testing::StopApplication();
    folders_.reset();
  }

 private:
  std::unique_ptr<sim_testing::Sandbox> folders_;
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new UiEnvironment);
  return true;
}();

}  // namespace

void UseTwoDisplays() { sim::UseDescription(sim::ParseDescription(kDescription, "ui.json", "/tmp")); }

void UiTest::SetUp() {
  UseTwoDisplays();
  fw::ScriptedServices::Install();
  fw::testing::ProcessEvents();
}

void UiTest::TearDown() {
  fw::testing::CloseAllWindows();
  EXPECT_EQ(fw::testing::TakeModalErrors(), std::vector<std::string>{});
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  fw::ScriptedServices::Uninstall();
}

}  // namespace ui_env
