// Every graffiti test runs with a Qt application object; each test leaves the
// clock and the services to the automatic choice.
#include <gtest/gtest.h>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/services.h"

namespace {

class Environment : public ::testing::Environment {
 public:
  void SetUp() override { fw::EnsureApplication(); }
};

class Reset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    fw::ScriptedServices::Uninstall();
    fw::SetClockSource(nullptr);
  }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new Environment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new Reset);
  return true;
}();

}  // namespace
