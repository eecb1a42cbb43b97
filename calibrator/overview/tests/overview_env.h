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
#include "overview/overviewCompare.h"
#include "test_world/world.h"
#include "toolkit/window.h"

namespace overview_test {

// One display of 1920 × 1080 points at this scale, with a colorimeter.
std::string Description(double scale);

// The "MV02" text of a profile whose red, green and blue lie at these
// chromaticities (luminance 20, 70, 10) and whose white is their sum.
std::string Uncorrected(const Types::xyColor& red, const Types::xyColor& green, const Types::xyColor& blue);
// An sRGB display's.
std::string UncorrectedSRGB();

// Writes a display profile into the user's profile folder under the file
// name, with an "MV02" tag of that text unless none is given; current makes
// it display 1's current profile. Returns its path.
std::string WriteProfile(const std::string& fileName, const std::optional<std::string>& mv02, bool current = false);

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
