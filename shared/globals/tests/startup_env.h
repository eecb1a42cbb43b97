// Virtual hardware for the globals tests: a sim description written to a
// fresh temporary folder (which also holds the XDG folders and a settings
// file), and the two plugin libraries loaded as the applications load them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/services.h"
#include "globals/AppInterface.h"

namespace startup_test {

struct DisplaySpec {
  int id;
  int x, y, width, height;
  bool main = false;
  bool attached = true;
};

// Writes a description with these displays (and, when colorimeter is not
// empty, a virtual colorimeter of that kind on the first display), points
// TAVREL_SIMULATION and the XDG folders at a fresh folder and starts the sim
// afresh. Returns the folder.
std::string UseWorld(const std::vector<DisplaySpec>& displays, const std::string& colorimeter = "");
// `count` displays of 800 × 600 side by side from x = 0, the first main.
std::string UseDisplays(int count, const std::string& colorimeter = "");

// Loads libLumtra.so and libVomerix.so through plugins::LoadLibraries.
void LoadLibraries();

// The application object of the tests: a help folder the test sets, no
// wizard window, and a quit that records its exit code.
class FakeApp : public AppInterface {
 public:
  std::optional<fw::FolderItem> help;
  fw::Window* wizard = nullptr;
  std::optional<int> quitCode;
  std::optional<fw::FolderItem> HelpFolder() const override { return help; }
  fw::Window* MainAppWindow() const override { return wizard; }
  void Quit(int exitCode) override { quitCode = exitCode; }
  void DoBeep() override {}
};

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
};

}  // namespace startup_test
