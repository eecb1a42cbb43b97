#include "toolkit_env.h"

#include <cstdio>

#include "fw/clock.h"
#include "fw/services.h"
#include "sim/sim.h"
#include "toolkit/graphics_methods.h"

namespace toolkit_env {
namespace {

constexpr const char* kDescription = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1280, "height": 800 } },
    { "id": 2, "connector": "SIM-2", "scale": 2, "bounds": { "x": 1280, "y": 0, "width": 1280, "height": 800 } },
    { "id": 3, "connector": "SIM-3", "scale": 1.5, "bounds": { "x": 2560, "y": 0, "width": 1280, "height": 800 } }
  ]
})";

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    UseToolkitDisplays();
    fw::testing::StartApplication();
  }
  void TearDown() override { fw::testing::StopApplication(); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  return true;
}();

}  // namespace

void UseToolkitDisplays() { sim::UseDescription(sim::ParseDescription(kDescription, "toolkit.json", "/tmp")); }

void ToolkitTest::SetUp() {
  fw::ScriptedServices::Install();
  TavrelUI::GraphicsMethods::LockBacking = false;
}

void ToolkitTest::TearDown() {
  fw::testing::CloseAllWindows();
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{});
  fw::ScriptedServices::Uninstall();
  fw::SetClockSource(nullptr);
  TavrelUI::GraphicsMethods::LockBacking = false;
}

void ShowAndSettle(fw::Window& window) {
  window.Show();
  fw::testing::ProcessEvents();
}

std::string Hex(fw::Color c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.red, c.green, c.blue);
  return s;
}

}  // namespace toolkit_env
