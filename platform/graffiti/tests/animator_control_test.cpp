/*
 * Checks that a control really travels to where it is sent, on a driven clock that makes the step
 * times exact. The fixture puts a canvas at (400, 10) in a window and logs the progress and
 * completion callbacks; the tests queue a move, play it and sleep to chosen moments to look at the
 * position.
 */
#include "graffiti/animator_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fw/canvas.h"
#include "fw/clock.h"
#include "fw/thread.h"
#include "fw/window.h"

namespace graffiti {
namespace {

using Ms = int64_t;

class AnimatorControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
    window = fw::NewWindow<fw::Window>();
    target = &window->Add<fw::Canvas>("note", 400, 10, 100, 50);
    mover = std::make_unique<GraffitiAnimatorControl>(*target);
    mover->OnProgress = [this](GraffitiAnimatorControl&, const AnimatorOperation& op, double) {
      steps.push_back({op->Name(), target->Left(), target->Top()});
    };
    mover->OnComplete = [this](GraffitiAnimatorControl& m) {
      EXPECT_EQ(&m.Target(), target);
      completions.push_back(Now());
    };
  }
  static Ms Now() { return fw::Microseconds() / 1000; }
  // Takes an absolute time and sleeps for the difference from now.
  static void RunUntil(Ms ms) { fw::Thread::Sleep(ms - Now()); }

  struct Step {
    std::string op;
    int left, top;
  };
  std::shared_ptr<fw::Window> window;
  fw::Canvas* target = nullptr;
  // Declared after the window and so destroyed before it, while the control it moves still exists.
  std::unique_ptr<GraffitiAnimatorControl> mover;
  std::vector<Step> steps;
  std::vector<Ms> completions;
};

TEST_F(AnimatorControlTest, MoveLandsExactlyOnItsTarget) {
  mover->Move(287, 33, 500, Easings::easeCubicOut);
  mover->Play();
  RunUntil(100);
  EXPECT_LT(target->Left(), 400);
  EXPECT_GT(target->Left(), 287);
  RunUntil(2000);
  EXPECT_EQ(target->Left(), 287);
  EXPECT_EQ(target->Top(), 33);
  ASSERT_EQ(completions.size(), 1u) << "one completion for both operations";
  EXPECT_EQ(completions[0], 510);  // the first step at or after 500 ms
  EXPECT_EQ(mover->State(), 0);
}

TEST_F(AnimatorControlTest, ANewMoveReplacesTheUnfinishedOneWithItsFullLength) {
  mover->Move(0, 10, 340, Easings::easeLinear);
  mover->Play();
  RunUntil(170);
  const int halfway = target->Left();
  // 170 of 340 ms is half of the way from 400 to 0.
  EXPECT_NEAR(halfway, 200, 1);
  mover->Move(400, 10, 340, Easings::easeLinear);
  mover->Play();
  RunUntil(2000);
  EXPECT_EQ(target->Left(), 400);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], 510);  // 170 + 340
}

TEST_F(AnimatorControlTest, StopEndsOnTheTargetAtTheNextStep) {
  mover->Move(100, 200, 10000, Easings::easeLinear);
  mover->Play();
  RunUntil(40);
  mover->Stop();
  // Steps come every 17 ms, so the one after the stop at 40 falls at 51.
  RunUntil(60);
  EXPECT_EQ(target->Left(), 100);
  EXPECT_EQ(target->Top(), 200);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(AnimatorControlTest, TearingDownStopsEverything) {
  mover->Move(100, 200, 1000, Easings::easeLinear);
  mover->Play();
  RunUntil(40);
  const int left = target->Left();
  const size_t reported = steps.size();
  // Destroying the mover leaves the control where it was: no jump to the target, and no
  // completion.
  mover.reset();
  RunUntil(2000);
  EXPECT_EQ(target->Left(), left);
  EXPECT_EQ(steps.size(), reported);
  EXPECT_TRUE(completions.empty());
}

}  // namespace
}  // namespace graffiti
