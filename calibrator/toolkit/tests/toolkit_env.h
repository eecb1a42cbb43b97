// The toolkit tests' world: the test world (test_world/world.h: a folder
// of its own, Qt's offscreen platform, scripted services, windows closed and
// modal windows checked after every test) on one virtual display of
// 1280 x 800 at scale 1, a second at scale 2 right of it and a third at
// scale 1.5 right of that.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/geometry.h"
#include "fw/graphics.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "test_world/world.h"
#include "toolkit/button.h"

namespace toolkit_env {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The description of the test's displays: the toolkit tests' three unless
  // a fixture says otherwise.
  virtual std::string Displays() const;

  std::unique_ptr<test_world::World> world_;
};

// The toolkit tests' three displays, as a description.
std::string ToolkitDisplays();
// Takes the toolkit tests' displays into use again in the running test's
// world (after a test used displays of its own).
void UseToolkitDisplays();

// Shows the window and lets its paints run.
void ShowAndSettle(fw::Window& window);

// A push button that paints nothing, so that the backing its window or panel
// paints under it shows through.
class BareButton : public TavrelUI::OmbrixButton {
 protected:
  void Event_Paint(fw::Graphics&, const std::vector<fw::Rect>&) override {}
};

// "#RRGGBB" of a colour (transparency left out), for readable failures.
std::string Hex(fw::Color c);

}  // namespace toolkit_env
