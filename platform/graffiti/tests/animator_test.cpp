/*
 * Pins down when the animator steps, what it reports and how operations end or replace one
 * another. The fixture runs one animator on a driven clock that starts at zero and logs progress
 * and completion events with their times, so the tests can compare exact moments. Steps fall 17 ms
 * apart counted from the start of play, which is why an operation ends on the first multiple of 17
 * at or after its length. Tests queue operations, play, sleep to a moment, act, and then read the
 * log.
 */
#include "graffiti/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/thread.h"

namespace graffiti {
namespace {

using Ms = int64_t;

// One reported event: a progress (with per cent and value) or a completion.
struct Event {
  std::string kind;  // "progress" or "complete"
  std::string name;
  Ms at;
  // The per cent and the value stay 0 for a completion, which carries neither.
  double percent = 0;
  double value = 0;
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
    Record(animator);
  }
  static Ms Now() { return fw::Microseconds() / 1000; }
  static void RunUntil(Ms ms) { fw::Thread::Sleep(ms - Now()); }

  // Logs the event before calling the test's own hook, so that whatever the hook queues or stops
  // is reported after the event that caused it.
  void Record(GraffitiAnimator& a) {
    a.SetAnimationProgressHandler([this](GraffitiAnimator& self, const AnimatorOperation& op, double p, double v) {
      events.push_back({"progress", op->Name(), Now(), p, v});
      if (onProgress) onProgress(self, op);
    });
    a.SetAnimationCompleteHandler([this](GraffitiAnimator& self, const AnimatorOperation& op) {
      events.push_back({"complete", op->Name(), Now()});
      if (onComplete) onComplete(self, op);
    });
  }
  std::vector<Event> Of(const std::string& name, const std::string& kind) const {
    std::vector<Event> out;
    for (const auto& e : events)
      if (e.name == name && e.kind == kind) out.push_back(e);
    return out;
  }

  GraffitiAnimator animator;
  std::vector<Event> events;
  // Looked up at each event, so a test may swap or clear a hook halfway through a run.
  std::function<void(GraffitiAnimator&, const AnimatorOperation&)> onProgress, onComplete;
};

// The values expected at 0, 25, 50 and 100 per cent of the length. For example, cubic out at 25 %
// has covered 1 - 0.75^3 = 0.578125 of the way, hence 57.8125 between 0 and 100.
struct EasingCase {
  const char* name;
  int easing;
  double start, end;
  double at0, at25, at50, at100;
};
void PrintTo(const EasingCase& c, std::ostream* os) { *os << c.name; }

class AnimatorEasing : public AnimatorTest, public ::testing::WithParamInterface<EasingCase> {};

// An operation of 68 ms is stepped at 17, 34, 51 and 68 ms: 25, 50, 75 and 100 %.
TEST_P(AnimatorEasing, StepsReportTheEasedValue) {
  const EasingCase& c = GetParam();
  // The value at 0 % is asked from the easing directly, because the first step of a run already
  // lies at 25 %.
  EXPECT_DOUBLE_EQ(Easings::Apply(c.easing, c.start, c.end, 0), c.at0);
  animator.AddAnimation(NewOperation("op", c.start, c.end, 68, c.easing));
  animator.Play();
  RunUntil(200);
  auto steps = Of("op", "progress");
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].at, 17);
  EXPECT_DOUBLE_EQ(steps[0].percent, 25);
  EXPECT_DOUBLE_EQ(steps[0].value, c.at25);
  EXPECT_DOUBLE_EQ(steps[1].percent, 50);
  EXPECT_DOUBLE_EQ(steps[1].value, c.at50);
  EXPECT_DOUBLE_EQ(steps[3].percent, 100);
  EXPECT_DOUBLE_EQ(steps[3].value, c.at100);
  ASSERT_EQ(Of("op", "complete").size(), 1u);
  EXPECT_EQ(Of("op", "complete")[0].at, 68);
  // The completion comes after the last progress, although both happen at 68 ms.
  EXPECT_EQ(events.back().kind, "complete");
}

// The falling case shows that the easing covers the distance from start to end, whatever its
// direction: 35 - 35 x 0.578125 = 14.765625. Easing number 9 matches none of the known ones and
// runs as linear.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorEasing,
    ::testing::Values(EasingCase{"linear", Easings::easeLinear, 0, 100, 0, 25, 50, 100},
                      EasingCase{"quad_in", Easings::easeQuadIn, 0, 100, 0, 6.25, 25, 100},
                      EasingCase{"quad_out", Easings::easeQuadOut, 0, 100, 0, 43.75, 75, 100},
                      EasingCase{"cubic_out", Easings::easeCubicOut, 0, 100, 0, 57.8125, 87.5, 100},
                      EasingCase{"cubic_out_falling", Easings::easeCubicOut, 35, 0, 35, 14.765625, 4.375, 0},
                      EasingCase{"unknown_is_linear", 9, 10, 20, 10, 12.5, 15, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, StateIsOneWhileTheTimerRuns) {
  EXPECT_EQ(animator.State(), 0);
  animator.AddAnimation(NewOperation("op", 0, 1, 34));
  EXPECT_EQ(animator.State(), 0) << "queued, not played";
  animator.Play();
  EXPECT_EQ(animator.State(), 1);
  RunUntil(20);
  EXPECT_EQ(animator.State(), 1);
  RunUntil(100);
  EXPECT_EQ(animator.State(), 0);
  EXPECT_TRUE(animator.Operations().empty());
}

// With no operation to step, the timer is not started.
TEST_F(AnimatorTest, PlayWithNothingQueuedStaysIdle) {
  animator.Play();
  EXPECT_EQ(animator.State(), 0);
}

// A length of zero is not finished inside Play: it waits for the first step at 17 ms and goes
// straight to 100 % and the end value there.
TEST_F(AnimatorTest, ZeroLengthCompletesOnTheFirstStep) {
  animator.AddAnimation(NewOperation("now", 3, 7, 0));
  animator.Play();
  RunUntil(100);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "progress");
  EXPECT_EQ(events[0].at, 17);
  EXPECT_DOUBLE_EQ(events[0].value, 7);
  EXPECT_DOUBLE_EQ(events[0].percent, 100);
  EXPECT_EQ(events[1].kind, "complete");
  EXPECT_EQ(events[1].at, 17);
}

// An operation is dealt with completely before the next one in the same step, so at 34 ms the
// completion of a comes ahead of the progress of b.
TEST_F(AnimatorTest, TwoOperationsRunAtOnceInTheOrderAdded) {
  animator.AddAnimation(NewOperation("a", 0, 1, 34));
  animator.AddAnimation(NewOperation("b", 0, 1, 68));
  animator.Play();
  RunUntil(200);
  std::vector<std::string> order;
  // Shortens an event to the first letter of its kind, its name and its time: "pa@17" is a
  // progress of a at 17 ms.
  for (const auto& e : events) order.push_back(e.kind[0] + e.name + "@" + std::to_string(e.at));
  EXPECT_EQ(order, (std::vector<std::string>{"pa@17", "pb@17", "pa@34", "ca@34", "pb@34", "pb@51", "pb@68", "cb@68"}));
}

TEST_F(AnimatorTest, ReplacingByNameKeepsWhatRemainsOfTheLength) {
  animator.AddAnimation(NewOperation("x", 0, 100, 170));
  animator.Play();
  RunUntil(60);
  auto replacement = NewOperation("x", 50, 60, 1000);
  animator.AddAnimation(replacement);
  // The old operation had 170 - 60 = 110 ms left, which overrides the 1000 asked for.
  EXPECT_EQ(replacement->Length(), 110);
  EXPECT_EQ(animator.Operations().size(), 1u);
  events.clear();
  RunUntil(400);
  auto steps = Of("x", "progress");
  ASSERT_FALSE(steps.empty());
  // The newcomer runs from its own start value, from the moment it came.
  EXPECT_EQ(steps[0].at, 68);
  // The step at 68 ms comes 8 ms after the replacement, so 8/110 of the distance from 50 to 60 is
  // covered, about 50.73.
  EXPECT_NEAR(steps[0].value, 50 + 10 * 8.0 / 110, 1e-9);
  auto done = Of("x", "complete");
  ASSERT_EQ(done.size(), 1u) << "the replaced operation never completes";
  EXPECT_EQ(done[0].at, 170);
  EXPECT_DOUBLE_EQ(steps.back().value, 60);
}

// Nothing has run before Play, so what remains is the full 300 ms, and the newcomer is lengthened
// from 50.
TEST_F(AnimatorTest, ReplacingAQueuedOperationTakesItsWholeLength) {
  animator.AddAnimation(NewOperation("x", 0, 1, 300));
  auto replacement = NewOperation("x", 0, 1, 50);
  animator.AddAnimation(replacement);
  EXPECT_EQ(replacement->Length(), 300);
}

TEST_F(AnimatorTest, WithoutPreserveTimesTheNewcomerKeepsItsLength) {
  animator.SetPreserveTimes(false);
  animator.AddAnimation(NewOperation("x", 0, 1, 170));
  animator.Play();
  RunUntil(60);
  auto replacement = NewOperation("x", 0, 1, 100);
  animator.AddAnimation(replacement);
  EXPECT_EQ(replacement->Length(), 100);
  RunUntil(400);
  ASSERT_EQ(Of("x", "complete").size(), 1u);
  EXPECT_EQ(Of("x", "complete")[0].at, 170);  // 60 + 100, at the next step
}

// Stop and Cancel must end an operation in the same way, so both go through one test.
struct EndCase {
  const char* name;
  bool stop;  // else Cancel
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class AnimatorEnding : public AnimatorTest, public ::testing::WithParamInterface<EndCase> {};

// Ending early only marks the operation; the next step does the work. The last step before 40 ms
// was at 34, so the end comes at 51, with the end value 40 instead of the small eased value due at
// that time.
TEST_P(AnimatorEnding, GivesOneLastProgressAtTheEndValueThenTheCompletion) {
  auto op = NewOperation("op", 0, 40, 1000, Easings::easeCubicOut);
  animator.AddAnimation(op);
  animator.Play();
  RunUntil(40);
  events.clear();
  if (GetParam().stop) animator.Stop();
  else animator.Cancel(op);
  EXPECT_TRUE(events.empty()) << "nothing before the next step";
  RunUntil(500);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, "progress");
  EXPECT_EQ(events[0].at, 51);
  EXPECT_DOUBLE_EQ(events[0].value, 40);
  EXPECT_DOUBLE_EQ(events[0].percent, 100);
  EXPECT_EQ(events[1].kind, "complete");
  EXPECT_EQ(events[1].at, 51);
  EXPECT_EQ(animator.State(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorEnding, ::testing::Values(EndCase{"stop", true}, EndCase{"cancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, CancelEndsOneOperationAndTheOthersRunOn) {
  auto a = NewOperation("a", 0, 1, 1000);
  animator.AddAnimation(a);
  animator.AddAnimation(NewOperation("b", 0, 1, 68));
  animator.Play();
  RunUntil(20);
  animator.Cancel(a);
  RunUntil(500);
  ASSERT_EQ(Of("a", "complete").size(), 1u);
  // Cancelled at 20 ms, it ends at the step at 34, while b keeps its own schedule.
  EXPECT_EQ(Of("a", "complete")[0].at, 34);
  ASSERT_EQ(Of("b", "complete").size(), 1u);
  EXPECT_EQ(Of("b", "complete")[0].at, 68);
}

// A switch toggled twice: the first slide is cancelled and a new one of the
// same name queued; the cancelled one is not replaced, so each completes.
TEST_F(AnimatorTest, ACancelledOperationIsNotReplacedByName) {
  auto first = NewOperation("slide", 0, 20, 200);
  animator.AddAnimation(first);
  animator.Play();
  RunUntil(40);
  animator.Cancel(first);
  auto second = NewOperation("slide", 20, 0, 200);
  animator.AddAnimation(second);
  // Had it replaced the first slide, it would have been cut to the 160 ms the first had left.
  EXPECT_EQ(second->Length(), 200);
  animator.Play();
  RunUntil(1000);
  auto done = Of("slide", "complete");
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].at, 51);
  EXPECT_EQ(done[1].at, 255);  // 40 + 200, at the next step
}

// Queuing and playing from inside a completion is how animations are chained. The second operation
// starts at 34 ms, the moment of that completion, so the step at 51 finds it halfway, at 5, and
// the one at 68 ends it.
TEST_F(AnimatorTest, AnOperationQueuedFromACompletionStartsOnTheFollowingStep) {
  onComplete = [](GraffitiAnimator& a, const AnimatorOperation& op) {
    if (op->Name() == "first") {
      a.AddAnimation(NewOperation("second", 0, 10, 34));
      a.Play();
    }
  };
  animator.AddAnimation(NewOperation("first", 0, 1, 34));
  animator.Play();
  RunUntil(34);
  // The timer goes on although the first operation has ended, because its completion queued
  // another.
  EXPECT_EQ(animator.State(), 1);
  EXPECT_TRUE(Of("second", "progress").empty()) << "not stepped in the step that queued it";
  RunUntil(300);
  auto steps = Of("second", "progress");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].at, 51);
  EXPECT_DOUBLE_EQ(steps[0].value, 5);
  EXPECT_EQ(Of("second", "complete")[0].at, 68);
  EXPECT_EQ(animator.State(), 0);
}

// A pulse hands over from "in" to "out" in its completion; after Stop the
// handed-over operation ends on the following step too, and the animator
// then plays normally again.
TEST_F(AnimatorTest, StopAlsoEndsWhatItsCompletionsQueue) {
  // Each pulse queues the other one, so this chain would go on without end.
  onComplete = [](GraffitiAnimator& a, const AnimatorOperation& op) {
    a.AddAnimation(NewOperation(op->Name() == "pulseIn" ? "pulseOut" : "pulseIn", 0, 35, 1000));
    a.Play();
  };
  animator.AddAnimation(NewOperation("pulseIn", 0, 35, 1000));
  animator.Play();
  RunUntil(100);
  // Keeps the old hook in a copy and hands over only after pulseIn, so the chain stops once
  // pulseOut has completed.
  onComplete = [handOver = onComplete, this](GraffitiAnimator& a, const AnimatorOperation& op) {
    if (op->Name() == "pulseIn") handOver(a, op);
  };
  animator.Stop();
  // Drops the steps logged up to 100 ms, leaving just what follows the stop.
  events.clear();
  RunUntil(2000);
  std::vector<std::string> order;
  for (const auto& e : events) order.push_back(e.kind[0] + e.name + "@" + std::to_string(e.at));
  EXPECT_EQ(order, (std::vector<std::string>{"ppulseIn@102", "cpulseIn@102", "ppulseOut@119", "cpulseOut@119"}));
  // The pulse out was queued with 1000 ms to run, yet its single progress already carries the end
  // value.
  EXPECT_DOUBLE_EQ(events[2].value, 35);
  EXPECT_EQ(animator.State(), 0);

  events.clear();
  onComplete = nullptr;
  animator.AddAnimation(NewOperation("again", 0, 1, 170));
  animator.Play();
  RunUntil(3000);
  // 170 ms at 17 ms a step; if the stop were still in force there would be one progress instead of
  // ten.
  EXPECT_EQ(Of("again", "progress").size(), 10u);
}

// Unlike an operation queued by a completion, one added by the caller after Stop is not ended with
// the rest, nor does it replace the stopped one of the same name.
TEST_F(AnimatorTest, PlayingAfterStopFromOutsideRunsTheNewOperationFully) {
  animator.AddAnimation(NewOperation("pulseIn", 0, 1, 1000));
  animator.Play();
  RunUntil(20);
  animator.Stop();
  animator.AddAnimation(NewOperation("pulseIn", 0, 1, 100));
  animator.Play();
  RunUntil(2000);
  auto done = Of("pulseIn", "complete");
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].at, 34);   // the stopped one
  EXPECT_EQ(done[1].at, 136);  // the first step at or after 20 + 100
}

// Both operations are due in the same step. The first completion destroys the animator, so the
// second must not be reported and the step must not touch the animator again.
TEST_F(AnimatorTest, AHandlerMayDestroyTheAnimator) {
  auto owned = std::make_unique<GraffitiAnimator>();
  int completions = 0;
  owned->SetAnimationCompleteHandler([&](GraffitiAnimator&, const AnimatorOperation&) {
    // Counted before the reset, which may destroy this handler while it is running.
    ++completions;
    owned.reset();
  });
  owned->AddAnimation(NewOperation("a", 0, 1, 17));
  owned->AddAnimation(NewOperation("b", 0, 1, 17));
  owned->Play();
  RunUntil(200);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(owned, nullptr);
}

}  // namespace
}  // namespace graffiti
