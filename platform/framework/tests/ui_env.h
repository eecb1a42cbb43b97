// The UI tests' world: two virtual displays, the main one at the origin and
// a second one left of it (negative origin, scale 2), taken into use before
// the offscreen application is made, so that Qt's screens are these.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/ui_testing.h"

namespace ui_env {

constexpr uint32_t kMain = 1;    // 0, 0, 800 x 600, scale 1
constexpr uint32_t kSecond = 2;  // -1024, 0, 1024 x 768, scale 2

// Uses the two-display description again (a test may have changed the
// displays).
void UseTwoDisplays();

// Closes the windows a test left open and fails on exceptions and modal
// windows it did not expect.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The unhandled exceptions so far (and forgets them).
  std::vector<std::string> Exceptions() { return fw::testing::TakeUnhandledExceptions(); }
};

}  // namespace ui_env
