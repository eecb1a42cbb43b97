// The private X server: Xvfb started with -displayfd, which writes the display
// number it chose (and a line break) once it accepts clients.
#include "sim_testing/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace sim_testing {

XvfbServer::XvfbServer(const std::string& screen) {
  int fds[2];
  if (::pipe(fds) != 0) {
    problem_ = std::string("no pipe for Xvfb: ") + std::strerror(errno);
    return;
  }
  const std::string fd = std::to_string(fds[1]);
  // -noreset: what a client set on the root window (properties) outlives it.
  std::vector<std::string> args = {"Xvfb",     "-displayfd", fd,  "-nolisten", "tcp",
                                   "-noreset", "-screen",    "0", screen};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    pid_ = -1;
    ::close(fds[0]);
    problem_ = rc == ENOENT ? "Xvfb is not installed (Debian package xvfb); this test needs a real X server"
                            : std::string("Xvfb could not be started: ") + std::strerror(rc);
    return;
  }
  std::string number;
  char c;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    problem_ = "Xvfb started but named no display";
    return;
  }
  display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

}  // namespace sim_testing
