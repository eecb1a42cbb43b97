// A wait that a thread starts, modal or not, is a yield point: the thread
// parks, the main loop runs timers, dialogs and the other threads, each on
// its own stack, and the thread resumes with the result.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "fw/timer.h"
#include "test_threads.h"

namespace {

// One way of waiting, with the text its result must give. Each wait turns its result into a string
// so that waits of different kinds can share one test body.
struct WaitCase {
  const char* name;
  // Waits 500 ms of the driven clock from inside a thread; gives what the
  // wait answered.
  std::function<std::string(fw::ScriptedServices&)> wait;
  std::string answer;
};

// GoogleTest finds this overload by the argument's namespace and prints the case by its name;
// without it, a failure would show the raw bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// Each case starts with a driven clock at 0, so the times measured in the test are exact and no
// real time has to pass.
class ModalWaitFromAThread : public ::testing::TestWithParam<WaitCase> {
 protected:
  void SetUp() override {
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
    scripted = fw::ScriptedServices::Install();
  }
  void TearDown() override { fw::ScriptedServices::Uninstall(); }
  std::shared_ptr<fw::ScriptedServices> scripted;
};

TEST_P(ModalWaitFromAThread, LetsTheOthersGoOnOnTheirOwnStacks) {
  std::string answer;
  int64_t returnedAtMs = -1;
  Bystanders others;
  RunWhileOthersGoOn(
      [&] {
        answer = GetParam().wait(*scripted);
        // Taken inside the thread, right after the wait returns, so it gives the moment the thread
        // resumed and not when the test looked.
        returnedAtMs = fw::Microseconds() / 1000;
      },
      50, others);
  // Must come first: if the threads did not end, the answer and the counts below mean nothing.
  ASSERT_TRUE(others.ended);
  EXPECT_EQ(answer, GetParam().answer);
  EXPECT_EQ(returnedAtMs, 500);
  // 500 ms give about 50 steps and 10 timer firings. The limits of 45 and 9 leave room for what is
  // lost at the start and the end.
  EXPECT_GE(others.steps, 45);   // one every 10 ms while the wait lasted
  EXPECT_GE(others.firings, 9);  // one every 50 ms
  EXPECT_EQ(others.firingsOnAThreadStack, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ModalWaitFromAThread,
    ::testing::Values(
        WaitCase{"message_box",
                 [](fw::ScriptedServices& s) {
                   // The box is answered with "Later" after 500 ms. ShowMessageBox returns the
                   // button's index in r.buttons, here 1, hence the expected "1".
                   s.QueueAnswer("Later", 500);
                   fw::MessageBoxRequest r;
                   r.message = "Measure again?";
                   r.buttons = {"Now", "Later"};
                   return std::to_string(fw::ShowMessageBox(r));
                 },
                 "1"},
        WaitCase{"modal_loop_until_an_event_answers",
                 [](fw::ScriptedServices&) {
                   // Both lambdas refer to this local, which works because RunModalLoop returns
                   // only after the deferred call has set it.
                   bool done = false;
                   fw::CallLater(500, [&done] { done = true; });
                   fw::RunModalLoop([&done] { return done; });
                   return std::string("done");
                 },
                 "done"},
        WaitCase{"allow_events_for",
                 [](fw::ScriptedServices&) {
                   // The argument counts sixtieths of a second: 30 / 60 is the 500 ms that each
                   // case must wait.
                   fw::AllowEventsFor(30);
                   return std::string("waited");
                 },
                 "waited"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModalWait, AThreadKilledWhileItsBoxIsUpEndsAndTheAnswerIsNotLeftBehind) {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  auto scripted = fw::ScriptedServices::Install();
  scripted->QueueAnswer(0, 10000);
  bool returned = false;
  FnThread t([&] {
    fw::MsgBox("Calibrating...");
    returned = true;
  });
  t.Run();
  // Six ticks are 100 ms: enough for the thread to reach its box, and far from the answer due at
  // 10 s.
  fw::AllowEventsFor(6);
  EXPECT_EQ(t.GetState(), fw::Thread::State::Waiting);
  t.Kill();
  // Kill alone does not finish the parked thread; it has to be run once more to end, without
  // reaching the line after MsgBox.
  ASSERT_TRUE(RunThreadsToEnd({&t}));
  EXPECT_FALSE(returned);
  fw::AllowEventsFor(20 * 60);  // past the scripted answer's time: nothing of it runs
  fw::ScriptedServices::Uninstall();
}

TEST(ModalWait, OnTheMainThreadEventsRunInsideTheWait) {
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  auto scripted = fw::ScriptedServices::Install();
  scripted->QueueAnswer("Cancel", 300);
  std::vector<int64_t> fired;
  fw::Timer timer;
  timer.SetActionHandler([&](fw::Timer&) { fired.push_back(fw::Microseconds() / 1000); });
  timer.SetPeriod(100);
  timer.SetMode(fw::Timer::kModeMultiple);
  fw::MessageBoxRequest r;
  r.message = "Stop?";
  r.buttons = {"OK", "Cancel"};
  EXPECT_EQ(fw::ShowMessageBox(r), 1);
  EXPECT_EQ(fw::Microseconds() / 1000, 300);
  // The third firing falls on the same millisecond as the answer and still counts, so the timer is
  // served before the wait returns.
  EXPECT_EQ(fired, (std::vector<int64_t>{100, 200, 300}));
  fw::ScriptedServices::Uninstall();
}

TEST(ModalWait, ALoopWithoutAConditionIsRefused) {
  // An empty function can never report that the loop is done, so it is refused at the call.
  EXPECT_THROW(fw::RunModalLoop({}), fw::InvalidArgumentException);
}

}  // namespace
