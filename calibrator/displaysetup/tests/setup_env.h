// The world of the display-setup tests: a fresh folder holding the XDG
// folders and a machine under sysinfo's test root (its model identifier
// set per test), virtual displays from a sim description written by the
// test, scripted services, the two plugin libraries loaded and a display
// list in Globals::gGammaTracker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/services.h"
#include "globals/PluginClasses.h"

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

 private:
  size_t seen_ = 0;
};

}  // namespace setup_env
