// Virtual hardware for the globals tests: the test world (a folder of its
// own with the XDG folders, scripted services, the offscreen application)
// on virtual displays the test describes, and the two plugin libraries
// loaded as the applications load them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/services.h"
#include "globals/AppInterface.h"
#include "test_world/world.h"

namespace startup_test {

struct DisplaySpec {
  int id;
  int x, y, width, height;
  bool main = false;
  bool attached = true;
};

// Takes a description with these displays (and, when colorimeter is not
// empty, a virtual colorimeter of that kind on the first display) into use
// in the running test's world (or, for a test without one, in a sandbox of
// the test's own), the sim afresh. Returns the world's folder.
std::string UseWorld(const std::vector<DisplaySpec>& displays, const std::string& colorimeter = "");
// `count` displays of 800 × 600 side by side from x = 0, the first main.
std::string UseDisplays(int count, const std::string& colorimeter = "");

// Loads libLumtra.so and libVomerix.so through plugins::LoadLibraries.
void LoadLibraries();

// The application object of the tests: a help folder the test sets, no
// wizard window, and a quit that records its exit code.
using FakeApp = test_world::TestApp;

// A test on a fresh virtual world with the fake application object, scripted
// services and the plugin libraries loaded; every global is cleared after it.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const;
  // Globals::LoadPreferences and Globals::Constructor; the constructor's result.
  bool StartUp();
  std::string MainPrefsFile() const;
  std::string UtilityPrefsFile() const;

  std::string dir_;
  FakeApp app_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::unique_ptr<test_world::World> world_;
};

}  // namespace startup_test
