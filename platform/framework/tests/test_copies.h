// Copies of one test of this test program, run in fresh processes: what
// happens as a process starts (the application object made by the test
// environment) or as it exits is seen there.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Runs copies of `test` ("Suite.Name") of this program in fresh processes
// side by side, with this process's environment changed by `envChanges`
// ("NAME=value" sets NAME, a bare "NAME" removes it), and waits for all (a
// minute at most, then they are killed). Answers each copy's wait status;
// `output` gets the first copy's standard error.
inline std::vector<int> RunTestCopies(const std::string& test, int copies, const std::vector<std::string>& envChanges,
                                      std::string* output = nullptr) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string log = testing::TempDir() + "test-copy-" + std::to_string(getpid()) + ".log";
  std::vector<std::string> env;
  auto named = [](const std::string& entry, const std::string& change) {
    const std::string name = change.substr(0, change.find('='));
    return entry.compare(0, name.size() + 1, name + "=") == 0;
  };
  for (char** e = environ; *e; ++e) {
    bool changed = false;
    for (const std::string& change : envChanges) changed = changed || named(*e, change);
    if (!changed) env.emplace_back(*e);
  }
  for (const std::string& change : envChanges)
    if (change.find('=') != std::string::npos) env.push_back(change);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=" + test;
  char* argv[] = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  std::vector<pid_t> pids;
  for (int i = 0; i < copies; ++i) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, i == 0 ? log.c_str() : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) == 0) pids.push_back(pid);
    posix_spawn_file_actions_destroy(&actions);
  }
  std::vector<int> statuses(pids.size(), -1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  size_t left = pids.size();
  while (left > 0 && std::chrono::steady_clock::now() < until) {
    for (size_t i = 0; i < pids.size(); ++i) {
      int status = 0;
      if (statuses[i] == -1 && waitpid(pids[i], &status, WNOHANG) == pids[i]) {
        statuses[i] = status;
        --left;
      }
    }
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (size_t i = 0; i < pids.size(); ++i)
    if (statuses[i] == -1) {
      kill(pids[i], SIGKILL);
      waitpid(pids[i], nullptr, 0);
    }
  if (output) {
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    *output = text.str();
  }
  std::remove(log.c_str());
  return statuses;
}
