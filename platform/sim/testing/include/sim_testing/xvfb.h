// A private X server for the tests that need a real one (the X11 backends,
// the keyboard state): Xvfb on a display number it picks itself, ended with
// the object. Where Xvfb is not installed or does not start, the test skips:
//
//   sim_testing::XvfbServer x;
//   if (!x.Running()) GTEST_SKIP() << x.Problem();
#pragma once

#include <sys/types.h>

#include <string>

namespace sim_testing {

class XvfbServer {
 public:
  // One screen of this size and depth, "WIDTHxHEIGHTxDEPTH".
  explicit XvfbServer(const std::string& screen = "1280x800x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return !display_.empty(); }
  // The display name for DISPLAY (":N"), empty when it is not running.
  const std::string& Display() const { return display_; }
  // Why it is not running, for the skip message.
  const std::string& Problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string problem_;
};

}  // namespace sim_testing
