// What a quit does to what still runs: a wait nested above the application
// loop ends and returns to its caller before any window closes, every thread
// ends before the exit steps and none runs after them, a thread that will not
// end is named and waited for no longer than the bound, and a termination
// signal held back before the handler exists reaches it. Each case runs in a
// child process of its own, since a quit is for good.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "fw/application.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/termination.h"
#include "fw/thread.h"
#include "fw/window.h"

namespace {

// A window that runs `onClosing` as the quit closes it.
class ClosingProbe : public fw::Window {
 public:
  std::function<void()> onClosing;

 protected:
  void Event_Closing() override {
    if (onClosing) onClosing();
  }
};

fw::Application& App() { return *fw::Application::Current(); }

class QuitUnwindTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

bool waiting = false;
bool closedBeneathTheWait = false;
bool returnedAfterTheDecision = false;

TEST_F(QuitUnwindTest, ANestedWaitReturnsToItsCallerBeforeAnyWindowCloses) {
  EXPECT_EXIT(
      {
        auto probe = fw::NewWindow<ClosingProbe>();
        probe->onClosing = [] { closedBeneathTheWait = waiting; };
        probe->Show();
        fw::CallLater(0, [] {
          waiting = true;
          fw::AllowEventsFor(5 * 60);  // a wait far longer than the quit takes
          waiting = false;
          returnedAfterTheDecision = App().HasQuit();
        });
        fw::CallLater(20, [] { App().Quit(7); });
        const int code = App().Run();
        if (closedBeneathTheWait) std::_Exit(2);
        if (!returnedAfterTheDecision) std::_Exit(3);
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(7), "");
}

// A loop that waits in steps on a driven clock (the virtual hardware's,
// which moves only while a wait waits), in a timer's action as a
// measurement's settle wait runs: once the quit is decided each of its waits
// answers false, and the loop stops at that step instead of spinning.
int settleSteps = 0;
bool settleEndedByTheQuit = false;

TEST_F(QuitUnwindTest, ALoopThatWaitsInStepsOnADrivenClockStopsAtItsNextStep) {
  EXPECT_EXIT(
      {
        fw::SetClockSource(std::make_shared<fw::DrivenClock>());
        auto probe = fw::NewWindow<ClosingProbe>();
        probe->Show();
        fw::CallLater(0, [] {
          const int64_t until = fw::Microseconds() + int64_t{3600} * 1000000;
          for (bool sleepToo = false; fw::Microseconds() < until; sleepToo = !sleepToo) {
            ++settleSteps;
            if (settleSteps == 3) App().Quit(0);
            const bool waited = sleepToo ? fw::Thread::Sleep(1000 / 60) : fw::AllowEventsFor(1);
            if (!waited) {
              settleEndedByTheQuit = App().HasQuit();
              return;
            }
            if (settleSteps > 100000) return;
          }
        });
        App().Run();
        if (!settleEndedByTheQuit) std::_Exit(2);
        if (settleSteps > 10) std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Stands in for a measurement: once woken it loads its own table.
class TableLoader : public fw::Thread {
 public:
  static inline std::string table = "the profile's";
  static inline bool restored = false;
  static inline bool unwound = false;

 protected:
  void Event_Run() override {
    struct Unwound {
      ~Unwound() { unwound = true; }
    } atTheEnd;
    fw::RunModalLoop([] { return restored; });
    table = "the measurement's";
  }
};

TEST_F(QuitUnwindTest, EveryThreadEndsBeforeTheExitStepsAndNoneLoadsATableAfterThem) {
  EXPECT_EXIT(
      {
        static TableLoader loader;
        static bool endedBeforeTheWindowsClosed = false;
        auto probe = fw::NewWindow<ClosingProbe>();
        probe->onClosing = [] {
          endedBeforeTheWindowsClosed = loader.GetState() == fw::Thread::State::NotRunning && TableLoader::unwound;
          // The exit steps put the profile's table back, and wake the loader.
          TableLoader::table = "the profile's";
          TableLoader::restored = true;
        };
        probe->Show();
        TableLoader::table = "the measurement's";
        loader.Run();
        fw::CallLater(20, [] { App().Quit(0); });
        App().Run();
        if (!endedBeforeTheWindowsClosed) std::_Exit(2);
        if (TableLoader::table != "the profile's") std::_Exit(3);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Takes the thread-end exception and goes on waiting.
class Stubborn : public fw::Thread {
 protected:
  void Event_Run() override {
    for (;;) {
      try {
        fw::Thread::Sleep(3600 * 1000);
      } catch (const fw::ThreadEndException&) {
      }
    }
  }
};

TEST_F(QuitUnwindTest, AThreadThatDoesNotEndIsNamedAndTheQuitGoesOnWithoutIt) {
  EXPECT_EXIT(
      {
        static Stubborn* stubborn = new Stubborn;
        static bool closed = false;
        auto probe = fw::NewWindow<ClosingProbe>();
        probe->onClosing = [] { closed = true; };
        probe->Show();
        stubborn->Run();
        fw::CallLater(20, [] { App().Quit(0); });
        App().Run();
        std::_Exit(closed ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "the thread .*Stubborn did not end within 2000 ms of the quit");
}

TEST_F(QuitUnwindTest, ASignalHeldBackBeforeTheHandlerReachesIt) {
  EXPECT_EXIT(
      {
        fw::HoldTerminationSignals();
        raise(SIGTERM);  // before any handler: held, not the default action
        static int calls = 0;
        fw::OnTerminationSignal([] {
          ++calls;
          App().Quit(0);
        });
        const int code = App().Run();
        std::_Exit(calls == 1 ? code : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
