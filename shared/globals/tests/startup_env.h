// Virtual hardware for the globals tests: a sim description written to a
// fresh temporary folder (which also holds the XDG folders and a settings
// file), and the two plugin libraries loaded as the applications load them.
#pragma once

#include <string>
#include <vector>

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

}  // namespace startup_test
