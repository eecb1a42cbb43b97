// The window-moved watcher: one callback once the mouse button is up, only
// for the four window kinds.
#include "dialogs/WindowMovedTimer.h"

#include <gtest/gtest.h>

#include "dialogs_test/dialog_env.h"
#include "fw/ui_testing.h"

namespace {

class Watched : public fw::Window, public WindowMovedTimer::Receiver {
 public:
  int calls = 0;
  void DoWindowsWindowMovedMouseUp() override { ++calls; }
};

class WatcherTest : public dialogs_test::DialogTest {};

TEST_F(WatcherTest, OneCallbackAfterTheReleaseForTheFourKinds) {
  struct Case {
    int64_t kind;
    int calls;
  };
  for (const Case& c : {Case{1, 1}, Case{4, 1}, Case{0, 0}, Case{5, 0}, Case{-1, 0}}) {
    auto window = fw::NewWindow<Watched>();
    WindowMovedTimer watcher(*window, c.kind, 50);
    services_->mouseDown = true;
    watcher.Start();
    RunFor(300);  // a drag: the button stays down
    EXPECT_EQ(window->calls, 0) << c.kind;
    services_->mouseDown = false;
    RunFor(60);
    EXPECT_EQ(window->calls, c.calls) << c.kind;
    RunFor(200);
    EXPECT_EQ(window->calls, c.calls) << c.kind;  // once
    EXPECT_EQ(watcher.Mode(), fw::Timer::kModeOff);
    window->Close();
  }
}

TEST_F(WatcherTest, TheSoftProofFormCallsBackOnceAfterAHeldDrag) {
  auto window = fw::NewWindow<Watched>();
  WindowMovedTimer watcher(*window, 50);
  EXPECT_EQ(watcher.Mode(), fw::Timer::kModeOff);
  EXPECT_EQ(watcher.fPeriod, 50);
  services_->mouseDown = true;
  watcher.Start();
  RunFor(2000);
  EXPECT_EQ(window->calls, 0);
  services_->mouseDown = false;
  RunFor(300);
  EXPECT_EQ(window->calls, 1);
  window->Close();
}

TEST_F(WatcherTest, AWindowOfAnotherClassIsAnError) {
  auto window = fw::NewWindow<fw::Window>();
  WindowMovedTimer watcher(*window, WindowMovedTimer::kQuestionBox, 50);
  watcher.Start();
  RunFor(100);
  const std::vector<std::string> errors = fw::testing::TakeUnhandledExceptions();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not of its watcher's kind"), std::string::npos);
  EXPECT_EQ(watcher.Mode(), fw::Timer::kModeOff);
}

}  // namespace
