// How a measuring window drives its task: ticks and the nested-tick guard,
// Continue, cancelling, the results, and steps that throw.
#include <gtest/gtest.h>

#include <functional>

#include "engine_env.h"
#include "fw/exceptions.h"
#include "globals/Globals.h"

namespace {

using engine_test::EngineTest;

// A list task whose refresh hook (code 10) does what the test says.
class HookTask : public CodeListTask {
 public:
  using CodeListTask::CodeListTask;
  std::function<int64_t()> refresh;
  int refreshes = 0;
  int64_t MeasureRefresh() override {
    ++refreshes;
    return refresh ? refresh() : 0;
  }
};

TEST_F(EngineTest, ATickDuringAStepDispatchesNothing) {
  HookTask task(CodeListTask::ParseCodes("0,17,10,19,29,33"));
  HeadlessHost host;
  int64_t countDuring = -1;
  task.refresh = [&] {
    // A tick arriving while the step runs.
    countDuring = host.run().mInternalCount;
    host.run().OnTimer();
    EXPECT_EQ(host.run().mInternalCount, countDuring);
    EXPECT_EQ(task.mTask, 10);
    return 0;
  };
  EXPECT_EQ(RunList(host, task), 1);
  EXPECT_EQ(task.refreshes, 1);
  EXPECT_EQ(countDuring, 0);
}

struct StatusCase {
  const char* name;
  int64_t status;
  int64_t result;
};

class FailingStep : public EngineTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(FailingStep, ATickThatFailsEndsTheRunWithItsStatus) {
  const StatusCase& c = GetParam();
  HookTask task(CodeListTask::ParseCodes("0,17,10,19,29,33"));
  task.refresh = [&] { return c.status; };
  HeadlessHost host;
  EXPECT_EQ(RunList(host, task), c.result);
  EXPECT_EQ(host.FailingStatus(), c.status);
  EXPECT_FALSE(host.TimerRunning());
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(task.mTask, 10);  // the failing code stays current
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, FailingStep,
    ::testing::Values(StatusCase{"colorimeter_status", 0x10002, 0x10002}, StatusCase{"negative", -2, -2},
                      StatusCase{"reads_as_completed", 1, kEngineFailed},
                      StatusCase{"reads_as_cancelled", 2, kEngineFailed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AUserStepThatFailsEndsTheRunWith2) {
  // The run's start chains into the failing code within Continue.
  HookTask task(CodeListTask::ParseCodes("0,10,29,33"));
  task.refresh = [] { return 5; };
  HeadlessHost host;
  EXPECT_EQ(RunList(host, task), kRunCancelled);
  EXPECT_EQ(host.FailingStatus(), 5);
}

TEST_F(EngineTest, ARunThatWaitsForTheUserGoesOnWithContinue) {
  CodeListTask task(CodeListTask::ParseCodes("0,17,19,18,43,19,29,33"));
  HeadlessHost host;
  host.Bind(task, 0);
  // 18 stops the timer and runs 43, which allows Continue.
  EXPECT_FALSE(host.Run());
  EXPECT_TRUE(host.continueEnabled);
  EXPECT_EQ(task.mTask, 19);
  EXPECT_EQ(host.Readings(), 1u);
  // Continue reads the second white; then 29 ends the run on the next Continue.
  EXPECT_FALSE(host.Continue());
  EXPECT_EQ(host.Readings(), 2u);
  EXPECT_TRUE(host.Continue());
  EXPECT_EQ(host.Result(), 1);
}

TEST_F(EngineTest, AStepThatThrowsIsShownAndEndsTheRun) {
  for (bool onTick : {true, false}) {
    HookTask task(CodeListTask::ParseCodes(onTick ? "0,17,10,19,29,33" : "0,10,29,33"));
    task.refresh = []() -> int64_t { throw fw::NilObjectException("no object here"); };
    HeadlessHost host;
    ExpectErrorWindow();
    EXPECT_EQ(RunList(host, task), kEngineFailed) << onTick;
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NilObjectException: no object here"), std::string::npos) << errors[0];
    EXPECT_FALSE(host.TimerRunning());
    // The guard was given back: the next run dispatches.
    EXPECT_EQ(RunList("0,17,19,29,33"), 1);
  }
}

TEST_F(EngineTest, AMissingDisplayObjectEndsTheRunAtItsStart) {
  Globals::gGamma = plugins::Lumtra();
  CodeListTask task(CodeListTask::ParseCodes("0,29,33"));
  HeadlessHost host;
  ExpectErrorWindow();
  EXPECT_EQ(RunList(host, task), kEngineFailed);
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(task.mTask, 0);
  Globals::RefreshGammaObject();
}

TEST_F(EngineTest, CancellingEndsTheRunWith2AndIgnoresColours) {
  CodeListTask task(CodeListTask::ParseCodes("0,17,19,21,29,33"));
  HeadlessHost host;
  host.Bind(task, 0);
  host.Cancel();
  EXPECT_TRUE(host.Ended());
  EXPECT_EQ(host.Result(), kRunCancelled);
  host.SetColor(fw::RGB(1, 2, 3));
  EXPECT_TRUE(host.log.empty());
  // A later ending changes nothing.
  host.run().EndDialog(747);
  EXPECT_EQ(host.Result(), kRunCancelled);
}

TEST_F(EngineTest, ACompletedRunStaysOpen) {
  CodeListTask task(CodeListTask::ParseCodes("0,17,19,29,33"));
  HeadlessHost host;
  EXPECT_EQ(RunList(host, task), 1);
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(host.completions, 1);
}

}  // namespace
