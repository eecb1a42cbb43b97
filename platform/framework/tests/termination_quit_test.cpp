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

}  // namespace
