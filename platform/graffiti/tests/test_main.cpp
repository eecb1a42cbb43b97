// Every graffiti test runs with the test program's application (offscreen);
// each test leaves the clock and the services to the automatic choice.
#include <gtest/gtest.h>

#include "fw/clock.h"
#include "fw/services.h"
#include "fw/ui_testing.h"

namespace {

class Environment : public ::testing::Environment {
 public:
  void SetUp() override { fw::testing::StartApplication(); }
  void TearDown() override { fw::testing::StopApplication(); }
};

class Reset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    fw::testing::CloseAllWindows();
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
