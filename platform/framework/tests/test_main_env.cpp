// Every fw test runs with a Qt application object and the real clock unless
// the test installs another one.
#include <gtest/gtest.h>

#include "fw/clock.h"
#include "fw/events.h"

namespace {

class FwEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { fw::EnsureApplication(); }
};

class ClockReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { fw::SetClockSource(nullptr); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new FwEnvironment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClockReset);
  return true;
}();

}  // namespace
