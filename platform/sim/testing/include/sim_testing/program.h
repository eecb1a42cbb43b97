// Programs of the build run by a test in a world of their own: the
// environment of this process with the world's description, user folders and
// the offscreen platform in place of this process's own.
#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace sim_testing {

// This process's environment ("NAME=value" entries) with TAVREL_SIMULATION
// naming `description` (left out when it is ""), HOME, XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME below `folder` (home,
// config, data, cache, state; the home is made), XDG_RUNTIME_DIR its
// WorldRuntimeFolder (sim_testing/sandbox.h: <folder>/run or where that
// links to, made now, so that the programs of one world share their locks
// there), QT_QPA_PLATFORM=offscreen and
// TAVREL_SIM_WORLD as this process has it (else "private": each program
// keeps a virtual world of its own) and TAVREL_SIM_PACING=driven (fw's
// waits jump sim time to their deadlines, also in a program's run loop; a
// test that runs a program as a person would leaves that entry out), and
// DBUS_SESSION_BUS_ADDRESS as this process has it, else kNoSessionBus.
std::vector<std::string> WorldEnvironment(const std::string& folder, const std::string& description);

// The session bus address of a program that is to reach none: nothing
// listens there (without an address libdbus would look for a bus through
// the X server, reaching the desktop of whoever runs the tests).
inline constexpr const char* kNoSessionBus = "unix:path=/nonexistent/tavrel-no-session-bus";

struct ProgramResult {
  // The exit status; -1 when the program could not start, ended by a signal
  // or had to be stopped at the time limit.
  int status = -1;
  std::string out, err;  // what it wrote to its standard output and error
};

// A program started with these arguments and this environment (none: this
// process's), its output caught; for programs that run at the same time.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
  // Waits for a program not waited for yet (killed at the time limit).
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  // Waits for it, at most `seconds` of real time (then it is killed); what
  // it wrote and its status. Once only.
  ProgramResult Wait(double seconds = 120);
  // Asks a program that runs until it is told to end (SIGTERM, as a
  // session's end does, or another signal: SIGHUP, the terminal going away,
  // SIGINT, Ctrl-C in it), then waits for it as Wait does.
  ProgramResult End(double seconds = 30, int signal = SIGTERM);

 private:
  std::string program_, outPath_, errPath_;
  int pid_ = -1;
  bool waited_ = false;
};

// Runs the program and waits for it, at most `seconds` of real time.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {}, double seconds = 120);

// Its standard output as lines.
std::vector<std::string> Lines(const std::string& text);

}  // namespace sim_testing
