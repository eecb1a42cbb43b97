// A private X server for a test, by the size of its one screen: the Xvfb
// starter of sim_testing/xvfb.h (its display number picked by Xvfb itself,
// so that tests running at the same time never share one; stopped when the
// object goes).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "fw/ui_testing.h"
#include "sim_testing/program.h"
#include "sim_testing/xvfb.h"

namespace fw::testing {

class XvfbServer : public sim_testing::XvfbServer {
 public:
  XvfbServer(int width, int height, sim_testing::WindowManager manager = sim_testing::WindowManagerOfTheRun())
      : sim_testing::XvfbServer(std::to_string(width) + "x" + std::to_string(height) + "x24", manager) {}

  // ":N", or empty when the server could not be started (Problem() says why).
  const std::string& display() const { return Display(); }
};

// The X server of a whole test program: started before its first test, the
// program's windows going to it (no session bus: without an address libdbus
// would look for one through the X server, reaching past the test), then
// `onServer` (a description, the application); the application stopped and
// the server with it after the last test. Asked to run under a window
// manager, the run fails without one rather than skip.
class XServerEnvironment : public ::testing::Environment {
 public:
  XServerEnvironment(int width, int height, std::function<void()> onServer = {})
      : width_(width), height_(height), onServer_(std::move(onServer)) {}
  void SetUp() override {
    server_ = std::make_unique<XvfbServer>(width_, height_);
    if (sim_testing::WindowManagerOfTheRun() == sim_testing::WindowManager::Openbox) {
      EXPECT_TRUE(server_->HasWindowManager()) << server_->Problem();
    }
    if (server_->display().empty()) return;
    setenv("DISPLAY", server_->display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", sim_testing::kNoSessionBus, 1);
    if (onServer_) onServer_();
  }
  void TearDown() override {
    if (!server_->display().empty()) StopApplication();
    server_.reset();
  }
  // Whether the server runs (a test skips without it).
  static bool Running() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

 private:
  int width_, height_;
  std::function<void()> onServer_;
  std::unique_ptr<XvfbServer> server_;
};

}  // namespace fw::testing
