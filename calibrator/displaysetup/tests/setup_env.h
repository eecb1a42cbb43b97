// The world of the display-setup tests: the test world (test_world/world.h)
// with its machine under sysinfo's test root (its model identifier set per
// test), virtual displays from a sim description written by the test, the
// two plugin libraries loaded, a display list in Globals::gGammaTracker with
// a record written for each display and the first one chosen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/services.h"
#include "globals/PluginClasses.h"
#include "test_world/world.h"

namespace setup_env {

// One display of a description: its id, the EDID vendor code and name
// descriptor ("" for none), the localised screen name ("" for the
// services' own), and its bounds.
struct Screen {
  int id;
  std::string vendor, edidName, screenName;
  double x, y, width, height;
};
// The description's JSON text; the first display is the main one.
std::string Description(const std::vector<Screen>& screens);

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Takes these displays and builds the display list anew (Globals::gGamma
  // becomes its first object).
  void UseDisplays(const std::vector<Screen>& screens);
  void SetModelIdentifier(const std::string& model) const;
  plugins::Lumtra Display(int position) const;
  // The texts of the message boxes shown since the last call.
  std::vector<std::string> TakeMessages();
  std::string RecordFolderPath() const;

  std::string dir_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::unique_ptr<test_world::World> world_;
};

}  // namespace setup_env
