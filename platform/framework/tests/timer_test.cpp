/*
 * Checks when timers fire, how changes to a running timer affect its countdown, and the delayed
 * and cross-thread calls that the event loop runs. The fixture installs a driven clock starting at
 * zero, and RunUntil sleeps on the main thread up to an absolute time, letting the loop fire
 * whatever falls due. RecordingTimer notes the clock at each firing, so most tests compare a list
 * of exact milliseconds. Its during hook lets a test act from inside the action, for example to
 * take a long time, rearm the timer or destroy it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/thread.h"
#include "fw/timer.h"

namespace {

using Ms = int64_t;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<fw::DrivenClock>(0);
    fw::SetClockSource(clock);
  }
  Ms Now() const { return fw::Microseconds() / 1000; }
  // Lets the event loop run until `ms` after the start of the test.
  void RunUntil(Ms ms) { fw::Thread::Sleep(ms - Now()); }
  std::shared_ptr<fw::DrivenClock> clock;
};

// Records the clock at each firing.
class RecordingTimer : public fw::Timer {
 public:
  std::vector<Ms> fired;
  std::function<void()> during;

 protected:
  void Event_Action() override {
    // Recorded before the hook runs, so a hook can recognise the first action by fired.size() ==
    // 1.
    fired.push_back(fw::Microseconds() / 1000);
    // Must stay the last step: the hook may destroy this timer, after which no member may be
    // touched.
    if (during) during();
  }
};

struct ModeCase {
  const char* name;
  int mode;
  Ms period;
  Ms runUntil;
  std::vector<Ms> expected;
  int modeAfter;
};

class TimerModes : public TimerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TimerModes, FiresAsItsModeSays) {
  const ModeCase& c = GetParam();
  RecordingTimer t;
  t.SetPeriod(c.period);
  t.SetMode(c.mode);
  RunUntil(c.runUntil);
  // For the repeating case, 300 ms up to 1000 gives 300, 600 and 900; the next beat, 1200, lies
  // beyond the run.
  EXPECT_EQ(t.fired, c.expected);
  // A single timer has switched itself back to mode 0 by firing, while a repeating one keeps mode
  // 2.
  EXPECT_EQ(t.Mode(), c.modeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerModes,
    ::testing::Values(ModeCase{"off", 0, 100, 1000, {}, 0},
                      ModeCase{"single", 1, 250, 1000, {250}, 0},
                      ModeCase{"repeating", 2, 300, 1000, {300, 600, 900}, 2},
                      ModeCase{"single_period_zero", 1, 0, 10, {0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, PeriodZeroSingleFiresOnTheNextLoopPass) {
  RecordingTimer t;
  t.SetPeriod(0);
  t.SetMode(fw::Timer::kModeSingle);
  // Even with a period of 0, SetMode does not call the action itself; the firing waits for a pass
  // of the loop.
  EXPECT_TRUE(t.fired.empty());
  fw::DoEvents();
  EXPECT_EQ(t.fired.size(), 1u);
}

// Restart rules: what each change does to a countdown that began at 0 with a
// period of 100 ms, applied at 50 ms.
struct RestartCase {
  const char* name;
  std::function<void(fw::Timer&)> change;
  std::vector<Ms> expected;  // firings up to 400 ms
};

class TimerRestart : public TimerTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(TimerRestart, KeepsOrRestartsTheCountdown) {
  RecordingTimer t;
  t.SetPeriod(100);
  t.SetMode(fw::Timer::kModeMultiple);
  RunUntil(50);
  // Applied halfway through the first countdown. A change that keeps the countdown leaves the next
  // firing at 100; one that restarts it moves that firing to 50 + 100 = 150.
  GetParam().change(t);
  RunUntil(400);
  EXPECT_EQ(t.fired, GetParam().expected);
}

// The end of the run is included, so the kept rhythm shows a firing at 400, while the restarted
// one stops at 350 because its next beat is 450.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerRestart,
    ::testing::Values(
        RestartCase{"same_mode_again_keeps_rhythm", [](fw::Timer& t) { t.SetMode(2); }, {100, 200, 300, 400}},
        RestartCase{"off_period_on_restarts",
                    [](fw::Timer& t) {
                      t.SetMode(0);
                      t.SetPeriod(100);
                      t.SetMode(2);
                    },
                    {150, 250, 350}},
        RestartCase{"disable_enable_restarts",
                    [](fw::Timer& t) {
                      t.SetEnabled(false);
                      t.SetEnabled(true);
                    },
                    {150, 250, 350}},
        RestartCase{"disabled_stays_silent", [](fw::Timer& t) { t.SetEnabled(false); }, {}},
        RestartCase{"repeating_to_single_keeps_countdown", [](fw::Timer& t) { t.SetMode(1); }, {100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, PeriodIsClampedToTheFrameworkRange) {
  fw::Timer t;
  // The shift is done in 64 bits because 1 << 40 does not fit an int. Values outside the range are
  // brought to the nearest limit, not rejected.
  t.SetPeriod(int64_t{1} << 40);
  EXPECT_EQ(t.Period(), fw::Timer::kMaxPeriod);
  t.SetPeriod(-5);
  EXPECT_EQ(t.Period(), 0);
}

TEST_F(TimerTest, LongestPeriodFiresAfterExactlyThatTime) {
  RecordingTimer t;
  t.SetPeriod(fw::Timer::kMaxPeriod);
  t.SetMode(fw::Timer::kModeSingle);
  // Stops 1 ms short of the deadline, to catch a timer that fires early as well as one that fires
  // late.
  RunUntil(fw::Timer::kMaxPeriod - 1);
  EXPECT_TRUE(t.fired.empty());
  RunUntil(fw::Timer::kMaxPeriod + 10);
  EXPECT_EQ(t.fired, std::vector<Ms>{fw::Timer::kMaxPeriod});
}

TEST_F(TimerTest, IsNotEnteredAgainWhileItsActionRuns) {
  RecordingTimer t;
  int depth = 0, deepest = 0;
  t.during = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    // Only the first action waits. It starts at 100 and ends at 600, with the timer's own beats
    // falling due while the loop runs inside it.
    if (t.fired.size() == 1) fw::AllowEventsFor(30);  // 500 ms with events running
    --depth;
  };
  t.SetPeriod(100);
  t.SetMode(fw::Timer::kModeMultiple);
  RunUntil(1000);
  // A nested call would have raised depth to 2 during that wait.
  EXPECT_EQ(deepest, 1);
  // The firings due during the long action collapse into one, right after it.
  ASSERT_GE(t.fired.size(), 2u);
  EXPECT_EQ(t.fired[0], 100);
  EXPECT_EQ(t.fired[1], 600);
}

// A repeating 100 ms timer whose first action lasts 550 ms: the four beats
// due meanwhile fire once, right after the action, then the rhythm goes on.
struct LongActionCase {
  const char* name;
  std::function<void(fw::DrivenClock&)> longAction;
};

class TimerLongAction : public TimerTest, public ::testing::WithParamInterface<LongActionCase> {};

TEST_P(TimerLongAction, MissedFiringsCollapseIntoOne) {
  RecordingTimer t;
  t.during = [&] {
    // The first action runs from 100 to 650 ms, past the beats from 200 to 600.
    if (t.fired.size() == 1) GetParam().longAction(*clock);
  };
  t.SetPeriod(100);
  t.SetMode(fw::Timer::kModeMultiple);
  RunUntil(1000);
  // The late firing at 650 does not move the rhythm: the next one comes at 700, only 50 ms later,
  // and not at 750.
  EXPECT_EQ(t.fired, (std::vector<Ms>{100, 650, 700, 800, 900, 1000}));
}

// Both actions last 550 ms: 33 ticks of a sixtieth of a second, or 550000 microseconds on the
// clock. The first lets the loop run meanwhile; the second moves time without returning to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerLongAction,
    ::testing::Values(LongActionCase{"letting_events_run", [](fw::DrivenClock&) { fw::AllowEventsFor(33); }},
                      LongActionCase{"holding_the_loop", [](fw::DrivenClock& c) { c.Advance(550000); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, HandlerReplacesTheActionAndReceiversFollow) {
  RecordingTimer t;
  struct Receiver : fw::ActionNotificationReceiver {
    int calls = 0;
    void PerformAction() override { ++calls; }
  } a, b;
  int handled = 0;
  t.SetActionHandler([&](fw::Timer&) { ++handled; });
  t.AddActionNotificationReceiver(&a);
  t.AddActionNotificationReceiver(&b);
  t.AddActionNotificationReceiver(&a);  // once only
  t.SetPeriod(10);
  t.SetMode(fw::Timer::kModeMultiple);
  RunUntil(30);
  t.RemoveActionNotificationReceiver(&b);
  RunUntil(50);
  // With a handler set, Event_Action is not called, so nothing is recorded. The receivers are
  // still told: a at 10 to 50 ms, b only up to its removal after 30.
  EXPECT_TRUE(t.fired.empty());
  EXPECT_EQ(handled, 5);
  EXPECT_EQ(a.calls, 5);
  EXPECT_EQ(b.calls, 3);
}

TEST_F(TimerTest, ActionMayRearmASingleTimerAndDeleteATimer) {
  auto t = std::make_unique<RecordingTimer>();
  int rounds = 0;
  t->during = [&] {
    // The mode drops back to off when a single timer fires, so setting it again here starts a new
    // 20 ms round.
    if (++rounds < 3) t->SetMode(fw::Timer::kModeSingle);
    else t.reset();  // destroyed inside its own action
  };
  t->SetPeriod(20);
  t->SetMode(fw::Timer::kModeSingle);
  RunUntil(200);
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(t, nullptr);
}

TEST_F(TimerTest, CallLaterRunsInDueOrderAndCanBeCancelled) {
  std::vector<std::string> order;
  fw::CallLater(30, [&] { order.push_back("c30"); });
  fw::CallLater(10, [&] { order.push_back("a10"); });
  // Due at the same time as the call before it; calls with equal times run in the order they were
  // made.
  fw::CallLater(10, [&] { order.push_back("b10"); });
  auto dropped = fw::CallLater(20, [&] { order.push_back("dropped"); });
  fw::CancelCallLater(dropped);
  RunUntil(15);
  EXPECT_EQ(order, (std::vector<std::string>{"a10", "b10"}));
  RunUntil(100);
  EXPECT_EQ(order, (std::vector<std::string>{"a10", "b10", "c30"}));
}

TEST_F(TimerTest, CallsHandedOverFromAnotherThreadRunOnTheMainThreadInOrder) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> order;
  bool elsewhere = false;
  std::thread other([&] {
    for (int i = 0; i < 100; ++i)
      fw::CallOnMainThread([&, i] {
        if (std::this_thread::get_id() != mainThread) elsewhere = true;
        order.push_back(i);
      });
  });
  // Joining first means that all 100 calls are already handed over, so the empty list shows that
  // they wait for the loop and not for the other thread.
  other.join();
  EXPECT_TRUE(order.empty());  // nothing runs before the loop does
  // Runs the loop until the condition holds, so all 100 entries exist before they are indexed
  // below.
  fw::RunModalLoop([&] { return order.size() == 100; });
  EXPECT_FALSE(elsewhere);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(TimerTest, TicksFollowTheClock) {
  clock->AdvanceTo(1000000);
  // Sixty ticks to the second: 1000000 microseconds give 60, and waiting 30 more ticks gives 90.
  EXPECT_EQ(fw::Ticks(), 60);
  fw::AllowEventsFor(30);
  EXPECT_EQ(fw::Ticks(), 90);
}

TEST(SteadyClockTest, ScaledClockRunsFaster) {
  fw::SteadyClock fast(1000.0);
  // At 1000 times the speed, one second of this clock passes in 1000 real microseconds.
  EXPECT_EQ(fast.RealMicrosecondsFor(1000000), 1000);
}

}  // namespace
