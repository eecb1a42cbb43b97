/*
 * Checks that keep-awakes of the workspace service reach the power backend as inhibit, activity
 * and uninhibit calls. The fixture installs a recording backend and a driven clock; a test then
 * acts through the service and compares the calls gathered as text. Calls are gathered only while
 * waiting, so a test must end with a wait before it compares.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/services.h"
#include "power/power.h"

namespace {

using Kind = power::RecordingBackend::Call::Kind;

class KeepAwakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<power::RecordingBackend>();
    // The pointer is taken before ownership moves to the power module; it serves only until
    // TearDown replaces the backend.
    rec = b.get();
    power::SetBackendForTesting(std::move(b));
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
    fw::SetWorkspaceService(nullptr);
  }
  void TearDown() override { power::SetBackendForTesting(nullptr); }

  // Appends the backend's new calls as "inhibit <reason>", "activity" and
  // "uninhibit <cookie>".
  void Take() {
    for (size_t i = seen; i < rec->calls.size(); ++i) {
      const auto& c = rec->calls[i];
      if (c.kind == Kind::kInhibit) calls.push_back("inhibit " + c.reason);
      if (c.kind == Kind::kUnInhibit) calls.push_back("uninhibit " + std::to_string(c.cookie));
      if (c.kind == Kind::kActivity) calls.push_back("activity");
    }
    // Remembering the count makes the next Take start after these calls, so none is listed twice.
    seen = rec->calls.size();
  }
  void WaitSeconds(int s) {
    // The wait is given in sixtieths of a second: 65 seconds become 3900.
    fw::AllowEventsFor(s * 60);
    Take();
  }

  power::RecordingBackend* rec = nullptr;
  std::vector<std::string> calls;
  size_t seen = 0;
};

// Each keep-awake holds one power assertion; activity is declared only when
// the holder asks, so one rhythm (the holder's) declares it.
TEST_F(KeepAwakeTest, HoldsAPowerAssertionAndDeclaresActivityWhenAsked) {
  fw::WorkspaceService& ws = fw::Workspace();
  uint64_t first = ws.BeginKeepAwake("display calibration in progress");
  uint64_t second = ws.BeginKeepAwake("measuring");
  EXPECT_NE(first, 0u);
  EXPECT_NE(first, second);
  WaitSeconds(65);  // no rhythm of its own
  ws.DeclareUserActivity("calibration active");
  ws.EndKeepAwake(first);
  ws.EndKeepAwake(second);
  ws.EndKeepAwake(second);  // again: nothing
  ws.EndKeepAwake(0);
  WaitSeconds(60);
  // An activity declared during the first wait would appear as an extra entry here, as would an
  // uninhibit from the repeated or zero id.
  EXPECT_EQ(calls, (std::vector<std::string>{"inhibit display calibration in progress", "inhibit measuring",
                                             "activity", "uninhibit 1", "uninhibit 2"}));
}

TEST_F(KeepAwakeTest, ARefusalOfTheDesktopGivesNoIdAndNoNudges) {
  rec->refuse = true;
  EXPECT_EQ(fw::Workspace().BeginKeepAwake("display calibration in progress"), 0u);
  WaitSeconds(65);
  // The refused attempt is itself recorded, so one inhibit is expected and nothing after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"inhibit display calibration in progress"}));
}

}  // namespace
