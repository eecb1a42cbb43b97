// The X11 RandR backend against an Xvfb server that the test starts itself.
// Skipped when Xvfb is not installed or its RandR has no gamma ramps.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "displays/displays.h"

extern char** environ;

namespace {

class XvfbServer {
 public:
  XvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                          "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid_ = -1;
      close(fds[0]);
      return;
    }
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XvfbServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(X11Backend, TablesRoundTripWithoutDrift) {
  XvfbServer server;
  if (server.display().empty()) GTEST_SKIP() << "Xvfb could not be started";
  setenv("DISPLAY", server.display().c_str(), 1);
  std::unique_ptr<displays::Backend> backend = displays::MakeX11Backend();
  if (!backend) GTEST_SKIP() << "no RandR 1.2 on the Xvfb server";
  std::vector<displays::DisplayInfo> list = backend->List();
  if (list.empty()) GTEST_SKIP() << "the Xvfb server has no active RandR output";
  displays::DisplayID id = list[0].id;
  const uint32_t cap = backend->Capacity(id);
  ASSERT_TRUE(cap == 256 || cap == 1024);

  std::vector<float> r(cap), g(cap), b(cap);
  for (uint32_t i = 0; i < cap; ++i) {
    double x = static_cast<double>(i) / (cap - 1);
    r[i] = static_cast<float>(std::pow(x, 0.9) * 0.987654);
    g[i] = static_cast<float>(x * 0.91);
    b[i] = static_cast<float>(std::pow(x, 1.1));
  }
  int32_t rc = backend->Load(id, r, g, b);
  if (rc == displays::kNotImplemented) GTEST_SKIP() << "the RandR output has no gamma ramp";
  ASSERT_EQ(rc, displays::kSuccess);
  // Read, modify nothing, load again: the floats come back as loaded.
  for (int cycle = 0; cycle < 3; ++cycle) {
    std::vector<float> R, G, B;
    ASSERT_EQ(backend->Read(id, &R, &G, &B), displays::kSuccess);
    EXPECT_EQ(R, r);
    EXPECT_EQ(G, g);
    EXPECT_EQ(B, b);
    ASSERT_EQ(backend->Load(id, R, G, B), displays::kSuccess);
  }
  // A new backend (another process) sees the hardware ramp, within its precision.
  std::unique_ptr<displays::Backend> other = displays::MakeX11Backend();
  ASSERT_TRUE(other);
  std::vector<float> R, G, B;
  ASSERT_EQ(other->Read(id, &R, &G, &B), displays::kSuccess);
  ASSERT_EQ(R.size(), cap);
  for (uint32_t i = 0; i < cap; i += 17) EXPECT_NEAR(R[i], r[i], 2e-3) << i;
}

}  // namespace
