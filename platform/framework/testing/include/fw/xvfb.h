// A private X server for a test, by the size of its one screen: the Xvfb
// starter of sim_testing/xvfb.h (its display number picked by Xvfb itself,
// so that tests running at the same time never share one; stopped when the
// object goes).
#pragma once

#include <string>

#include "sim_testing/xvfb.h"

namespace fw::testing {

class XvfbServer : public sim_testing::XvfbServer {
 public:
  XvfbServer(int width, int height, sim_testing::WindowManager manager = sim_testing::WindowManagerOfTheRun())
      : sim_testing::XvfbServer(std::to_string(width) + "x" + std::to_string(height) + "x24", manager) {}

  // ":N", or empty when the server could not be started (Problem() says why).
  const std::string& display() const { return Display(); }
};

}  // namespace fw::testing
