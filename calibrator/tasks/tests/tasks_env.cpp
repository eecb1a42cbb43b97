#include "tasks_env.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "colour/conversions.h"
#include "globals/Globals.h"

extern char** environ;

namespace tasks_test {

int64_t RunPausing(HeadlessCalibrateHost& host, CoreSample& task, double seconds, std::vector<Enums::eCS>* paused) {
  host.Bind(task, 0);
  for (bool ended = host.Run(); !ended;) {
    if (paused) paused->push_back(task.mTask);
    ended = host.ContinueAfter(seconds);
  }
  return host.Result();
}

std::vector<std::string> HistoryRecords(const std::string& folder) {
  std::vector<std::string> records;
  for (const std::string& name : engine_test::Names(folder)) {
    const std::string text = engine_test::Read(folder + "/" + name);
    for (size_t at = text.find("<Record"); at != std::string::npos;) {
      const size_t end = text.find("</Record>", at);
      if (end == std::string::npos) break;
      records.push_back(text.substr(at, end - at));
      at = text.find("<Record", end);
    }
  }
  return records;
}

Distance FromTarget(const XYZ& reading) {
  const XYZ white = CoreSample::TargetWhite();
  const Types::xyYColor t = ColorSpaces::XYZ2xyY({white.X, white.Y, white.Z});
  const Types::xyYColor c = ColorSpaces::XYZ2xyY({reading.X, reading.Y, reading.Z});
  return Distance{std::fabs(c.x - t.x), std::fabs(c.y - t.y), c.Y};
}

std::vector<std::string> RunTool(const std::string& dir, const std::vector<std::string>& options, int& exitStatus) {
  const std::string out = dir + "/out.txt";
  std::vector<std::string> env = {"TAVREL_SIMULATION=" + dir + "/description.json", "XDG_CONFIG_HOME=" + dir + "/config",
                                  "XDG_DATA_HOME=" + dir + "/data", "QT_QPA_PLATFORM=offscreen"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) == 0 || std::string(*e).rfind("UBSAN_OPTIONS=", 0) == 0 ||
        std::string(*e).rfind("PATH=", 0) == 0)
      env.push_back(*e);
  std::vector<std::string> args = {ENGINE_RUN};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  exitStatus = -1;
  if (posix_spawn(&pid, ENGINE_RUN, &actions, nullptr, argv.data(), envp.data()) != 0) return {};
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return {};
  exitStatus = WEXITSTATUS(status);
  std::istringstream lines(engine_test::Read(out));
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  return all;
}

std::string PrepareToolFolder(const std::string& folder, const std::string& description) {
  const std::string dir = folder + "/tool";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::string(getenv("TAVREL_SOURCE_DIR")) + "/platform/sim/descriptions/" + description,
                             dir + "/description.json");
  return dir;
}

}  // namespace tasks_test
