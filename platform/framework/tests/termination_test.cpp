// The end of the session reaches the program as an event of its main thread.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

#include "fw/events.h"
#include "fw/termination.h"

namespace {

TEST(TerminationSignal, EachSignalRunsTheHandlerFromTheEventLoopNotAtOnce) {
  fw::EnsureApplication();
  int calls = 0;
  fw::OnTerminationSignal([&calls] { ++calls; });
  int expected = 0;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    ASSERT_EQ(raise(signal), 0);
    EXPECT_EQ(calls, expected) << "not inside the signal";
    for (int i = 0; i < 100 && calls == expected; ++i) fw::DoEvents();
    EXPECT_EQ(calls, ++expected) << signal;
  }
  fw::OnTerminationSignal(nullptr);
  struct sigaction now = {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The loop may be held up (a blocking call of the main thread): a second
// signal does not wait for it.
TEST(TerminationSignal, ASecondSignalBeforeTheLoopTookTheFirstEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    EXPECT_EXIT(
        {
          int calls = 0;
          fw::OnTerminationSignal([&calls] { ++calls; });
          raise(signal);
          raise(signal);
          std::_Exit(calls);
        },
        ::testing::KilledBySignal(signal), "")
        << signal;
  }
}

}  // namespace
