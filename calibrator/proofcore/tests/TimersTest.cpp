// The proof windows' timers on the driven clock with a scripted keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "proofcore/ProofTimers.h"
#include "test_world/world.h"

namespace {

// Time passes here only through RunFor, so the tick counts are exact and do not depend on the
// machine's speed.
class Timers : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override {
    return {.description = "one-display.json", .drivenClock = true};
  }
  // Both calls are needed: the first lets the time pass, the second gives the due timers their
  // turn.
  static void RunFor(int64_t ms) {
    fw::Thread::Sleep(ms);
    fw::testing::ProcessEvents();
  }
};

class RecordingWarner : public proofcore::SkippedFilesWarner {
 public:
  int warnings = 0;
  void WarnAllSkippedFiles() override { ++warnings; }
};

// With a period of 200, 450 ms hold the ticks at 200 and 400, and the next 650 ms those at 600,
// 800 and 1000.
TEST_F(Timers, ShiftKeyTimerReportsChangesOnly) {
  proofcore::ShiftKeyTimer timer;
  EXPECT_EQ(timer.Period(), 200);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeMultiple);
  std::vector<std::string> events;
  timer.onKeyDown = [&] { events.push_back("KeyDown"); };
  timer.onKeyUp = [&] { events.push_back("KeyUp"); };
  timer.onKeyTempHandToolDown = [&] { events.push_back("HandDown"); };
  timer.onKeyTempHandToolUp = [&] { events.push_back("HandUp"); };
  fw::ScriptedServices& keys = world().Services();

  RunFor(450);  // two ticks, nothing held
  EXPECT_TRUE(events.empty());
  keys.modifiers.shift = true;
  RunFor(650);  // three ticks with Shift held: one report
  EXPECT_EQ(events, (std::vector<std::string>{"KeyDown"}));
  keys.modifiers.shift = false;
  // Shift is released and Space pressed between the same two ticks, and KeyUp is expected before
  // HandDown.
  keys.keysDown = {proofcore::ShiftKeyTimer::kSpaceBarKeyCode};
  RunFor(400);
  keys.modifiers.control = true;  // the Command key as well: still down, no new report
  RunFor(400);
  // Space goes up while Command is still held, so the hand tool stays down until that is released
  // too.
  keys.keysDown.clear();
  RunFor(400);
  keys.modifiers.control = false;
  RunFor(400);
  EXPECT_EQ(events, (std::vector<std::string>{"KeyDown", "KeyUp", "HandDown", "HandUp"}));
  EXPECT_FALSE(timer.fPressed);
  EXPECT_FALSE(timer.fTempHandToolPressed);
}

TEST_F(Timers, WindowRefreshTimerWarnsOnceAfterItsPeriod) {
  RecordingWarner warner;
  // The finder is shared by the whole process and refers to a local warner, so it is cleared
  // before the test ends.
  proofcore::SetOpenSoftProofWindowFinder([&] { return &warner; });
  auto window = fw::NewWindow<fw::Window>();
  proofcore::WindowRefreshTimer timer(*window, 400);
  EXPECT_EQ(timer.Mode(), fw::Timer::kModeOff);
  RunFor(500);
  EXPECT_EQ(warner.warnings, 0);  // stopped until started
  timer.StartSingle();
  RunFor(390);
  EXPECT_EQ(warner.warnings, 0);
  // 390 + 20 = 410 passes the period of 400.
  RunFor(20);
  EXPECT_EQ(warner.warnings, 1);
  RunFor(1000);
  EXPECT_EQ(warner.warnings, 1);  // one shot

  // The timer still fires here, but finds no window to warn.
  proofcore::SetOpenSoftProofWindowFinder([] { return nullptr; });  // no soft-proof window open
  timer.StartSingle();
  RunFor(410);
  EXPECT_EQ(warner.warnings, 1);
  proofcore::SetOpenSoftProofWindowFinder(nullptr);
  window->Close();
}

}  // namespace
