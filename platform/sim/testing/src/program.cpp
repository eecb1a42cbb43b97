// Child programs in a world of their own: the environment, the run with its
// output caught in files, and a time limit in real time (a program that
// hangs must not hang the test).
#include "sim_testing/program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sim/sim.h"
#include "sim_testing/sandbox.h"

extern char** environ;

namespace sim_testing {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh file of the temporary folder for one stream of the child.
std::string OutputFile(const std::string& stream) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("tavrel-child-" + stream + "-XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return "";
  ::close(fd);
  return pattern;
}

}  // namespace

std::vector<std::string> WorldEnvironment(const std::string& folder, const std::string& description) {
  const std::string replaced[] = {std::string(sim::kDescriptionVariable) + "=", "HOME=", "XDG_CONFIG_HOME=",
                                  "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_STATE_HOME=", "XDG_RUNTIME_DIR=",
                                  "QT_QPA_PLATFORM=", "TAVREL_LOCAL_PROFILES=", "TAVREL_SYSTEM_PROFILES=",
                                  "TAVREL_SIM_WORLD=", std::string(sim::kPacingVariable) + "="};
  const std::string runtime = WorldRuntimeFolder(folder);
  std::error_code ec;
  std::filesystem::create_directories(folder + "/home", ec);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool keep = true;
    for (const std::string& name : replaced) keep = keep && entry.rfind(name, 0) != 0;
    if (keep) env.push_back(entry);
  }
  if (!description.empty()) env.push_back(std::string(sim::kDescriptionVariable) + "=" + description);
  // A home of the world's own: what a program or a library it loads keeps
  // of the user's (caches, state, dot-files) stays in the world.
  env.push_back("HOME=" + folder + "/home");
  env.push_back("XDG_CONFIG_HOME=" + folder + "/config");
  env.push_back("XDG_DATA_HOME=" + folder + "/data");
  env.push_back("XDG_CACHE_HOME=" + folder + "/cache");
  env.push_back("XDG_STATE_HOME=" + folder + "/state");
  env.push_back("XDG_RUNTIME_DIR=" + runtime);
  env.push_back("TAVREL_LOCAL_PROFILES=" + folder + "/local/icc");
  env.push_back("TAVREL_SYSTEM_PROFILES=" + folder + "/system/icc");
  env.push_back("QT_QPA_PLATFORM=offscreen");
  // The programs' world stays their own unless the test shares it.
  const char* world = std::getenv("TAVREL_SIM_WORLD");
  env.push_back(std::string("TAVREL_SIM_WORLD=") + (world && *world ? world : "private"));
  // The test drives their sim time, as it drives its own.
  env.push_back(std::string(sim::kPacingVariable) + "=driven");
  // A bus the test gave this process (its own) is theirs too; without one
  // they reach none, rather than one libdbus would find or start.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || !*bus) {
    std::erase_if(env, [](const std::string& e) { return e.starts_with("DBUS_SESSION_BUS_ADDRESS="); });
    env.push_back(std::string("DBUS_SESSION_BUS_ADDRESS=") + kNoSessionBus);
  }
  return env;
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment)
    : program_(program), outPath_(OutputFile("out")), errPath_(OutputFile("err")) {
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env = environment;
  if (env.empty())
    for (char** e = environ; *e; ++e) env.push_back(*e);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.empty() ? "/dev/null" : outPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.empty() ? "/dev/null" : errPath_.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
}

RunningProgram::~RunningProgram() {
  if (!waited_) Wait();
}

ProgramResult RunningProgram::Wait(double seconds) {
  ProgramResult result;
  if (waited_) return result;
  waited_ = true;
  if (pid_ > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        done = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done == pid_ && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  } else {
    result.err = "cannot start " + program_;
  }
  result.out = ReadAll(outPath_);
  result.err += ReadAll(errPath_);
  for (const std::string& path : {outPath_, errPath_})
    if (!path.empty()) std::remove(path.c_str());
  return result;
}

ProgramResult RunningProgram::End(double seconds, int signal) {
  if (pid_ > 0 && !waited_) kill(pid_, signal);
  return Wait(seconds);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, double seconds) {
  return RunningProgram(program, arguments, environment).Wait(seconds);
}

std::vector<std::string> Lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace sim_testing
