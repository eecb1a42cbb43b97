#include "sim_env.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace testing_host {

void UseDescription(const std::string& json) {
  auto dir = std::filesystem::temp_directory_path() / ("lumtra-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "description.json";
  std::ofstream(file) << json;
  setenv("TAVREL_SIMULATION", file.c_str(), 1);
  // Profile stores and settings of the platform layer stay inside the test folder.
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
}

std::string SimDisplay(int id, const std::string& extra) {
  return "{ \"id\": " + std::to_string(id) + ", " + extra + " }";
}

}  // namespace testing_host
