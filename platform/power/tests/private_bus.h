// A message bus of a test's own: a dbus-daemon started for the test and
// ended with it, so that no test talks to the machine's buses. Services a
// test stands in for connect to address().
//
// The daemon reads a configuration made here, not the machine's session
// one: its socket lies in a fresh folder of the worlds' runtime root (else
// of the temporary folder),
// removed with the bus, and it starts no service on demand, so that nothing
// a test sends to a name no one owns wakes a program of the machine's (a
// settings store or an accessibility bus writing to the user's folders).
// A SilentBus stands in for a bus that has stopped.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace test_bus {

// A fresh folder for a bus's socket, "" when none can be made. The socket's
// path must fit a socket's (108 bytes): under the worlds' short runtime root
// where the suite names one, whatever the length of the temporary folder's
// path.
inline std::string MakeSocketFolder(const char* prefix) {
  const char* root = std::getenv("TAVREL_TEST_RUNTIME_ROOT");
  if (root && *root) ::mkdir(root, 0700);
  std::string pattern = ((root && *root && std::filesystem::is_directory(root)) ? std::filesystem::path(root)
                                                                                  : std::filesystem::temp_directory_path()) /
                        (std::string(prefix) + "-XXXXXX");
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

class PrivateBus {
 public:
  PrivateBus() {
    folder_ = MakeSocketFolder("tavrel-bus");
    if (folder_.empty()) return;
    const std::string config = folder_ + "/bus.conf";
    std::ofstream(config) << "<busconfig>\n"
                             "  <type>session</type>\n"
                             "  <listen>unix:dir=" << folder_ << "</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                             "    <allow eavesdrop=\"true\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = "--print-address=" + std::to_string(fds[1]);
    const std::string configArgument = "--config-file=" + config;
    const char* argv[] = {"dbus-daemon", configArgument.c_str(), "--nofork", fd.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    int rc = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') address_.push_back(c);
    close(fds[0]);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      Pause(false);
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // Empty when the daemon could not be started.
  const std::string& address() const { return address_; }
  // Stops the daemon (it keeps its connections and answers nothing) or
  // lets it go on: a bus that greeted and then stalls.
  void Pause(bool paused) {
    if (pid_ > 0) kill(pid_, paused ? SIGSTOP : SIGCONT);
  }
  // The folder of its configuration and socket.
  const std::string& folder() const { return folder_; }

 private:
  pid_t pid_ = -1;
  std::string folder_;
  std::string address_;
};

// A bus that has stopped: its socket takes connections into the queue and
// never answers them. Lies where a PrivateBus's would. With a full queue
// its listen queue is filled as well, as a bus's is once it has stopped
// accepting: a connect() to it then waits for room that never comes.
class SilentBus {
 public:
  enum class Queue { kTakes, kFull };
  explicit SilentBus(Queue queue = Queue::kTakes) {
    folder_ = MakeSocketFolder("tavrel-silent");
    if (folder_.empty()) return;
    const std::string path = folder_ + "/bus";
    sockaddr_un at{};
    at.sun_family = AF_UNIX;
    if (path.size() >= sizeof at.sun_path) return;
    std::memcpy(at.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(fd_, queue == Queue::kFull ? 0 : 8) != 0)
      return;
    // Connections that never give up their places in the queue, until one
    // more finds no room.
    while (queue == Queue::kFull) {
      const int c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (c < 0) return;
      if (::connect(c, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        const bool full = errno == EAGAIN;
        ::close(c);
        if (!full) return;
        break;
      }
      queued_.push_back(c);
      if (queued_.size() > 64) return;  // a queue that never fills
    }
    address_ = "unix:path=" + path;
  }
  ~SilentBus() {
    for (int c : queued_) ::close(c);
    if (fd_ >= 0) ::close(fd_);
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;

  // Empty when the socket could not be made.
  const std::string& address() const { return address_; }

 private:
  int fd_ = -1;
  std::vector<int> queued_;
  std::string folder_;
  std::string address_;
};

}  // namespace test_bus
