// The refresh timer on the driven clock: window mode's one redraw 400 ms
// after a start, and proofer mode's first show and overlay sequences, each
// frame's time and transparency recorded by a full-screen owner of the
// test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/application.h"
#include "fw/clock.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "prefs/XmlPreferences.h"
#include "proofcore/ProofTimers.h"
#include "proofcore_testing/RedrawCounter.h"
#include "test_world/world.h"

namespace {

using proofcore::WindowRefreshTimer;

// The clock is driven by the test, so times can be compared exactly instead of within a tolerance.
class Timers : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .drivenClock = true, .prefs = true};
  }
  // Sleeping moves the driven clock on; processing events afterwards lets work that has fallen due
  // run before the test looks at the results.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
};

// Records every redraw with the time and the transparency in force.
class Owner : public proofcore::FullScreenOverlayOwner {
 public:
  struct Frame {
    int64_t at;
    double transparency;
  };
  std::vector<Frame> frames;
  std::vector<std::string> calls;
  std::string text;
  // Starts outside the 0 to 100 range, so a frame drawn before any transparency was set would fail
  // the check for 0.
  double transparency = -1;
  bool updating = false;
  // The answer ShowInstructions gives, standing for the tick box with which the user declines to
  // be asked again.
  bool tickBox = false;
  WindowRefreshTimer* timer = nullptr;
  int64_t start = 0;

  void RefreshFullScreenCanvas() override {
    // Only redraws within an overlay sequence count as frames. The plain redraw of the first show
    // is recorded in the calls alone.
    if (updating) frames.push_back({fw::Microseconds() / 1000 - start, transparency});
    calls.push_back("refresh");
  }
  void SetUpdatingOverlay(bool on) override { updating = on; }
  void SetOverlayText(const std::string& t) override { text = t; }
  void SetOverlayTransparency(double percent) override { transparency = percent; }
  void LayOutOverlay(bool centreOnly) override { calls.push_back((centreOnly ? "centre " : "fit ") + text); }
  bool ShowInstructions(const std::string& t) override {
    calls.push_back("instructions " + t);
    return tickBox;
  }
  void FocusWindow() override { calls.push_back("focus"); }
  void ShowCalibratedOverlay(bool) override {
    calls.push_back("overlay");
    // This calls back into the timer that is calling the owner, so the timer pointer must be set
    // before the first show falls due.
    timer->StartOverlaySequence("Calibrated", true, 0.5, 25);
  }
};

TEST_F(Timers, WindowModeRedrawsOnce400msAfterTheStart) {
  auto window = fw::NewWindow<fw::Window>();
  WindowRefreshTimer timer(*window, 400);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(timer.fPeriod, 400);
  proofcore_testing::RedrawCounter redraws;
  timer.StartSingle();
  // 395 ms and then 10 more bracket the 400 ms period: nothing may happen before it, and one
  // redraw just after.
  RunFor(395);
  EXPECT_EQ(redraws.count, 0);
  RunFor(10);
  EXPECT_EQ(redraws.count, 1);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  RunFor(1000);
  EXPECT_EQ(redraws.count, 1);
  proofcore::SetOpenSoftProofWindowFinder(nullptr);
}

// The frames of one sequence after a start at time 0.
std::vector<Owner::Frame> Frames(bool hold, double seconds, int64_t steps, int64_t runFor) {
  Owner owner;
  WindowRefreshTimer timer(owner);
  owner.timer = &timer;
  timer.fAction = 1;
  // A timer made for a full-screen owner starts out waiting for its first show. Stopping it leaves
  // the sequence below as the sole source of frames.
  timer.Stop();
  owner.start = fw::Microseconds() / 1000;
  timer.StartOverlaySequence("Uncalibrated", hold, seconds, steps);
  EXPECT_TRUE(timer.IsUpdating());
  fw::Thread::Sleep(runFor);
  fw::testing::ProcessEvents();
  EXPECT_FALSE(timer.IsUpdating());
  EXPECT_FALSE(owner.updating);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  return owner.frames;
}

// Times are in milliseconds from the start. The period is the length divided by the steps, cut to
// whole milliseconds: 500 / 12 gives 41. The first frame comes after one period; with a hold the
// second follows 60 periods later, at 41 + 2460 = 2501.
TEST_F(Timers, OverlaySequencesFrameByFrame) {
  struct Case {
    bool hold;
    double seconds;
    int64_t steps;
    size_t frames;
    int64_t first, second, period;
    double last;
  } cases[] = {
      {true, 0.5, 25, 26, 20, 1220, 20, 100},          // 0, 4, … 100
      {true, 0.5, 12, 13, 41, 41 + 2460, 41, 100.0 * 12 / 12},
      {true, 0.5, 7, 7, 71, 71 + 4260, 71, 600.0 / 7},  // the sum passes 100 after the seventh frame
      {true, 0.5, 1, 2, 500, 500 + 30000, 500, 100},
      {false, 0.3, 12, 13, 25, 50, 25, 100},           // no hold
      {true, 0.5, 0, 2, 500, 500 + 30000, 500, 100},   // no steps: one
      {false, 0, 3, 4, 1, 2, 1, 100},                  // no length: 1 ms periods
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + " steps over " + std::to_string(c.seconds) + (c.hold ? " s held" : " s"));
    // The run must outlast the longest case, a single held step of 500 ms whose last frame comes
    // at 30500 ms.
    const std::vector<Owner::Frame> frames = Frames(c.hold, c.seconds, c.steps, 40000);
    ASSERT_EQ(frames.size(), c.frames);
    EXPECT_EQ(frames[0].at, c.first);
    EXPECT_EQ(frames[0].transparency, 0);
    EXPECT_EQ(frames[1].at, c.second);
    // Starts at the third frame, because the gap between the first two may contain the hold.
    for (size_t i = 2; i < frames.size(); ++i) EXPECT_EQ(frames[i].at - frames[i - 1].at, c.period) << i;
    EXPECT_NEAR(frames.back().transparency, c.last, 1e-6);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i].transparency, frames[i - 1].transparency);
  }
}

TEST_F(Timers, ASequenceWithoutHoldIsLaidOutAtTheReferenceSentenceAndCentred) {
  Owner owner;
  WindowRefreshTimer timer(owner);
  timer.Stop();
  timer.StartOverlaySequence("Uncalibrated", false, 0.3, 12);
  // The overlay is first fitted with the reference sentence and then centred with its own text, in
  // that order.
  EXPECT_EQ(owner.calls, (std::vector<std::string>{"fit You are looking at the Calibrated view", "centre Uncalibrated"}));
  EXPECT_EQ(timer.Period(), 25);
  timer.KillAnimation();
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  EXPECT_TRUE(timer.IsUpdating()) << "killing leaves the flags";
  EXPECT_TRUE(owner.updating);
  // Eight periods pass without a frame. As the owner's updating flag is still on, a redraw would
  // have been recorded, so the timer really is stopped.
  RunFor(200);
  EXPECT_TRUE(owner.frames.empty());
}

TEST_F(Timers, TheFirstShowAsksOnceUnlessTheUserSaidNever) {
  // The unticked pass must come first: it stores "False", which still lets the next pass ask,
  // whereas a stored "True" would silence it.
  for (const bool tick : {false, true}) {
    SCOPED_TRACE(tick ? "box ticked" : "box left");
    // The first show hides the menu bar, so each pass has to bring it back before checking that it
    // goes.
    fw::Application::Current()->SetMenuBarVisible(true);
    Owner owner;
    owner.tickBox = tick;
    WindowRefreshTimer timer(owner);
    owner.timer = &timer;
    EXPECT_EQ(timer.Period(), 150);
    RunFor(145);
    EXPECT_TRUE(owner.calls.empty());
    RunFor(10);
    // At least four, since the sequence started by the overlay call may add entries of its own
    // behind them.
    ASSERT_GE(owner.calls.size(), 4u);
    EXPECT_EQ(owner.calls[0], "refresh");
    EXPECT_EQ(owner.calls[1], "instructions Press the space bar to switch between the Calibrated and Uncalibrated "
                              "views.\r\rPress any other key, or click anywhere on the screen, to exit.");
    EXPECT_EQ(owner.calls[2], "focus");
    EXPECT_EQ(owner.calls[3], "overlay");
    EXPECT_FALSE(fw::Application::Current()->MenuBarVisible());
    EXPECT_EQ(Globals::gNewPrefs->GetValue(WindowRefreshTimer::kInstructionsKey), tick ? "True" : "False");
    EXPECT_TRUE(timer.IsUpdating());
    timer.KillAnimation();
  }
  // Now the preference is True: nothing but the redraw.
  fw::Application::Current()->SetMenuBarVisible(true);
  Owner owner;
  WindowRefreshTimer timer(owner);
  owner.timer = &timer;
  // Far beyond the 150 ms of the first show, so a late question or overlay would be caught as
  // well.
  RunFor(1000);
  EXPECT_EQ(owner.calls, std::vector<std::string>{"refresh"});
  EXPECT_TRUE(fw::Application::Current()->MenuBarVisible());
  EXPECT_FALSE(timer.IsUpdating());
}

}  // namespace
