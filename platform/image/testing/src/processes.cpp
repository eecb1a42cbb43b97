#include "image_testing/processes.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace image_testing {

std::vector<pid_t> ChildProcesses() {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::stringstream text;
    text << stat.rdbuf();
    // "pid (name) state ppid …": the name may hold spaces and parentheses.
    const std::string line = text.str();
    const size_t end = line.rfind(')');
    if (end == std::string::npos) continue;
    std::istringstream rest(line.substr(end + 1));
    char state = 0;
    long parent = 0;
    if (rest >> state >> parent && parent == getpid()) children.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return children;
}

}  // namespace image_testing
