// The background work under a flood: however much is asked for at once, a
// few threads run it, the rest waits in a bounded queue, and what does not
// fit is dropped and counted in the log.
#include "notifier/Background.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fw/events.h"
#include "fw/thread.h"
#include "test_world/captured_stream.h"

namespace {

TEST(Background, AFloodRunsOnAFewThreadsAndWhatDoesNotFitIsDroppedAndCounted) {
  constexpr int kFlood = 5000;
  int running = 0, most = 0, done = 0;
  bool released = false;
  test_world::CaptureStdout();
  for (int i = 0; i < kFlood; ++i) {
    notifier::RunInBackground([&] {
      most = std::max(most, ++running);
      // Each task waits, as a request does for its answer.
      while (!released) fw::Thread::Yield();
      --running;
      ++done;
    });
  }
  // Every thread that was started has had its turns.
  int passes = 0;
  fw::RunModalLoop([&] { return ++passes > 20; });
  const int runningAtOnce = most;
  released = true;
  fw::RunModalLoop([] { return !notifier::BackgroundWorkPending(); });
  const std::string printed = test_world::GetCapturedStdout();
  EXPECT_GT(runningAtOnce, 0);
  EXPECT_LE(runningAtOnce, 4) << "tasks running at once";
  EXPECT_EQ(done, 64);
  EXPECT_EQ(printed,
            "Background queue full, tasks dropped: 1\n"
            "Background queue full, tasks dropped: 1000\n"
            "Background queue full, tasks dropped: 2000\n"
            "Background queue full, tasks dropped: 3000\n"
            "Background queue full, tasks dropped: 4000\n"
            "Background queue drained, tasks dropped: 4936\n");

  // Afterwards the pool takes work again.
  bool ran = false;
  notifier::RunInBackground([&] { ran = true; });
  fw::RunModalLoop([] { return !notifier::BackgroundWorkPending(); });
  EXPECT_TRUE(ran);
}

}  // namespace
