/*
 * Lists processes by parent or by session from the stat files in /proc. The public functions each
 * pass a condition to ProcessesWhere, which parses every numbered entry once. The result is a
 * snapshot: processes may start or end while it is taken.
 */
#include "image_testing/processes.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace image_testing {
namespace {

struct ProcessStat {
  pid_t pid = 0;
  char state = 0;
  long parent = 0, group = 0, session = 0;
};

std::vector<pid_t> ProcessesWhere(const std::function<bool(const ProcessStat&)>& keep) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::stringstream text;
    text << stat.rdbuf();
    // "pid (name) state ppid pgrp session …": the name may hold spaces and
    // parentheses.
    const std::string line = text.str();
    // Searching from the end copes with a name such as "a) b": in "42 (a) b) S 1 42 42" the fields
    // still start at S.
    const size_t end = line.rfind(')');
    // A process that ended after it was listed gives no text, and is passed over here.
    if (end == std::string::npos) continue;
    std::istringstream rest(line.substr(end + 1));
    ProcessStat s;
    s.pid = static_cast<pid_t>(std::stol(name));
    if (rest >> s.state >> s.parent >> s.group >> s.session && keep(s)) found.push_back(s.pid);
  }
  return found;
}

}  // namespace

std::vector<pid_t> ChildProcesses() { return ChildProcessesOf(getpid()); }

std::vector<pid_t> ChildProcessesOf(pid_t parent) {
  return ProcessesWhere([parent](const ProcessStat& s) { return s.parent == parent; });
}

std::vector<pid_t> RunningProcessesInSession(pid_t session) {
  // An ended process keeps its entry until its parent collects it, so the state is checked here;
  // ChildProcessesOf does count such zombies.
  return ProcessesWhere([session](const ProcessStat& s) { return s.session == session && s.state != 'Z' && s.state != 'X'; });
}

}  // namespace image_testing
