/*
 * Builds a fresh test world around each test from a display description and clears the
 * process-wide backing lock on both sides, so neither carries over into the next test.
 */
#include "toolkit_env.h"

#include <cstdio>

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

}  // namespace

std::string ToolkitDisplays() { return kDescription; }

void UseToolkitDisplays() {
  // Does nothing when no world is current.
  if (test_world::World* world = test_world::World::Current()) world->UseDescription(kDescription);
}

std::string ToolkitTest::Displays() const { return kDescription; }

void ToolkitTest::SetUp() {
  // Displays() is virtual and called here rather than in a constructor, so a fixture's override
  // takes effect.
  world_ = std::make_unique<test_world::World>(test_world::Options{.description = Displays()});
  TavrelUI::GraphicsMethods::LockBacking = false;
}

void ToolkitTest::TearDown() {
  world_.reset();
  // Cleared after the world is gone, so a value set during its teardown is dropped too.
  TavrelUI::GraphicsMethods::LockBacking = false;
}

void ShowAndSettle(fw::Window& window) {
  window.Show();
  fw::testing::ProcessEvents();
}

std::string Hex(fw::Color c) {
  // Exactly "#", six digits and the terminating null; a component above 255 would print wider and
  // be cut off.
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.red, c.green, c.blue);
  return s;
}

}  // namespace toolkit_env
