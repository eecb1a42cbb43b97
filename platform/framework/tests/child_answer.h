// Work run in a child process that answers with a text: a wait that never
// ends fails its test instead of hanging the suite, and work that has to
// meet the walls an ordinary user meets runs as one also when the tests run
// as the superuser (who passes every permission).
#pragma once

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

// The ordinary user a superuser's child becomes ("nobody").
constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

// Whether files meant for the child's ordinary user must be given to it.
inline bool RunningAsSuperuser() { return geteuid() == 0; }

// Runs `work` in a child process and gives the text it returned ("threw: "
// and the message of an exception it let out). With `asOrdinaryUser` a
// superuser's child first becomes kOrdinaryUser. nullopt when the child
// has not ended within `boundMs` of real time (it is killed then), or did
// not end on its own.
inline std::optional<std::string> AnswerOfChild(const std::function<std::string()>& work, bool asOrdinaryUser = false,
                                                int boundMs = 20000) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    std::string answer;
    if (asOrdinaryUser && RunningAsSuperuser() &&
        (setgroups(0, nullptr) != 0 || setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) != 0 ||
         setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0)) {
      answer = "cannot become an ordinary user";
    } else {
      try {
        answer = work();
      } catch (const std::exception& e) {
        answer = std::string("threw: ") + e.what();
      }
    }
    for (size_t at = 0; at < answer.size();) {
      const ssize_t n = write(fds[1], answer.data() + at, answer.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) _exit(2);
      at += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string answer;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = n == 0;
      break;
    }
    answer.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  if (!ended) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}
