// The gamut comparison panel's tests' world: the test world on one virtual
// display of a chosen scale (the plugin libraries, gGamma its calibration
// object, folders of the test's own, so the user's profile folder is the
// test's), a shown window on that display with the panel embedded in it, and
// display profiles written into the user's profile folder.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "colour/types.h"
#include "icc_env.h"
#include "overview/overviewCompare.h"
#include "test_world/world.h"
#include "toolkit/window.h"

namespace overview_test {

using test_world::Description;

using icc_test::Uncorrected;
using icc_test::UncorrectedSRGB;
using icc_test::WriteProfile;

class PanelTest : public ::testing::Test {
 protected:
  virtual double Scale() const { return 1.0; }
  void SetUp() override;
  void TearDown() override;

  // The panel in a shown window of its size (its openings run now).
  overviewCompare& MakePanel();
  // The panel as the overview stage shows it: Update.
  void Show() { panel->Update(); }

  std::unique_ptr<test_world::World> world;
  std::shared_ptr<TavrelUI::OmbrixWindow> host;
  overviewCompare* panel = nullptr;
};

}  // namespace overview_test
