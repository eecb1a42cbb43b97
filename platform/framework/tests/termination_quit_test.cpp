// The end of the session while the application quits: a further signal does
// not wait for the quit under way.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

#include "fw/application.h"
#include "fw/events.h"
#include "fw/termination.h"

namespace {

TEST(TerminationSignalWhileQuitting, ASignalAfterTheOneThatStartedTheQuitEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        fw::Application& application = *fw::Application::Current();
        int calls = 0;
        fw::OnTerminationSignal([&] {
          ++calls;
          application.Quit(0);
        });
        raise(SIGTERM);
        for (int i = 0; i < 100 && calls == 0; ++i) fw::DoEvents();
        // Not the expected death: the first signal did not reach the handler.
        if (calls != 1 || !(application.Quitting() || application.HasQuit())) std::_Exit(3);
        raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// The program's own quit (its Quit command) began its exit steps, and one
// of them waits in a modal loop, as a box does: the signals that come then
// do not wait for it, the first ends the program at once.
TEST(TerminationSignalWhileQuitting, ASignalWhileTheProgramsExitStepsWaitEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int calls = 0;
        // The program's quit, under way already, does nothing a second time.
        fw::OnTerminationSignal([&] { ++calls; });
        fw::BeginProgramEnd();
        fw::CallLater(0, [] { raise(SIGTERM); });
        fw::CallLater(10, [] { raise(SIGTERM); });
        fw::RunModalLoop([&] { return calls >= 2; });
        // Not the expected death: the signals reached the handler.
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
