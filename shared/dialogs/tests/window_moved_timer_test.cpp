// The window-moved watcher: one callback once the mouse button is up, only
// for the four window kinds and the soft-proof window, never into a closed
// window.
#include "dialogs/WindowMovedTimer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/services.h"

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

namespace {

// A window that follows the watched windows' protocol: its first move
// starts a watcher of its kind, later moves leave the pending one alone, the
// callback records the clock and drops the watcher, and closing drops it.
class Mover : public fw::Window, public WindowMovedTimer::Receiver {
 public:
  explicit Mover(int64_t kind) : kind_(kind) {}
  std::vector<int64_t> callbacksAt;  // clock milliseconds
  int watchersMade = 0;
  std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;

  void DoWindowsWindowMovedMouseUp() override {
    callbacksAt.push_back(fw::Microseconds() / 1000);
    fWindowMovedTimer->Stop();
    fWindowMovedTimer.reset();
  }

 protected:
  void Event_Moved() override {
    if (fWindowMovedTimer) return;
    ++watchersMade;
    fWindowMovedTimer = kind_ == WindowMovedTimer::kSoftProof ? std::make_unique<WindowMovedTimer>(*this, 50)
                                                               : std::make_unique<WindowMovedTimer>(*this, kind_, 50);
    fWindowMovedTimer->Start();
  }
  void Event_Closing() override { fWindowMovedTimer.reset(); }

 private:
  int64_t kind_;
};

class MovedTimerTest : public dialogs_test::DialogTest {
 protected:
  static int64_t Now() { return fw::Microseconds() / 1000; }
  static std::shared_ptr<Mover> NewMover(int64_t kind) {
    auto window = fw::NewWindow<Mover>(kind);
    window->SetBounds({100, 100, 300, 200});
    window->Show();
    fw::testing::ProcessEvents();
    return window;
  }
  // A drag by the title bar: a move every 20 ms for `ms`, the button held.
  void Drag(Mover& window, int64_t ms) {
    for (int64_t t = 0; t < ms; t += 20) {
      fw::testing::MoveAsUser(window, window.Left() + 3, window.Top() + 1);
      RunFor(20);
    }
  }
};

constexpr int64_t kKinds[] = {WindowMovedTimer::kClassicWizard, WindowMovedTimer::kColorimeterTool,
                              WindowMovedTimer::kAdvancedSettings, WindowMovedTimer::kQuestionBox,
                              WindowMovedTimer::kSoftProof};

TEST_F(MovedTimerTest, OneCallbackAboutOnePeriodAfterTheRelease) {
  for (int64_t kind : kKinds) {
    SCOPED_TRACE(kind);
    auto window = NewMover(kind);
    services_->mouseDown = true;
    Drag(*window, 120);
    EXPECT_TRUE(window->callbacksAt.empty()) << "no callback while the button is down";
    EXPECT_EQ(window->watchersMade, 1) << "the moves of one drag share one watcher";
    services_->mouseDown = false;
    const int64_t released = Now();
    RunFor(300);
    ASSERT_EQ(window->callbacksAt.size(), 1u);
    EXPECT_GE(window->callbacksAt[0], released);
    EXPECT_LE(window->callbacksAt[0], released + 50);
    EXPECT_EQ(window->fWindowMovedTimer, nullptr);
    window->Close();
  }
}

TEST_F(MovedTimerTest, MovesAfterTheReleaseBeforeTheTickMakeNoSecondCallback) {
  for (int64_t kind : kKinds) {
    SCOPED_TRACE(kind);
    auto window = NewMover(kind);
    services_->mouseDown = true;
    Drag(*window, 60);
    services_->mouseDown = false;
    fw::testing::MoveAsUser(*window, window->Left() + 5, window->Top());  // still pending
    RunFor(200);
    EXPECT_EQ(window->callbacksAt.size(), 1u);
    EXPECT_EQ(window->watchersMade, 1);
    window->Close();
  }
}

TEST_F(MovedTimerTest, AWindowClosedWhileTheWatcherIsPendingIsNeverCalled) {
  for (int64_t kind : kKinds) {
    SCOPED_TRACE(kind);
    auto window = NewMover(kind);
    services_->mouseDown = true;
    Drag(*window, 60);
    // A watcher of its own outlives the window's: it must not call the
    // closed window, held or gone.
    WindowMovedTimer outliving(*window, kind, 50);
    outliving.Start();
    window->Close();
    EXPECT_EQ(window->fWindowMovedTimer, nullptr) << "closing drops the window's watcher";
    services_->mouseDown = false;
    RunFor(200);
    EXPECT_TRUE(window->callbacksAt.empty());
    EXPECT_EQ(outliving.Mode(), fw::Timer::kModeOff);
    outliving.Start();
    window.reset();  // gone altogether
    RunFor(200);
    EXPECT_EQ(outliving.Mode(), fw::Timer::kModeOff);
  }
}

// Where the pointer cannot be asked (no X server), the button counts as
// held until 250 ms pass without a move by the window system.
class MovedTimerQuietPeriod : public MovedTimerTest {
 protected:
  void SetUp() override {
    MovedTimerTest::SetUp();
    if (const char* d = std::getenv("DISPLAY")) display_ = d;
    unsetenv("DISPLAY");
    fw::SetInputStateService(fw::detail::MakeRealInputStateService());
  }
  void TearDown() override {
    fw::SetInputStateService(services_);
    if (display_) setenv("DISPLAY", display_->c_str(), 1);
    MovedTimerTest::TearDown();
  }
  std::optional<std::string> display_;
};

TEST_F(MovedTimerQuietPeriod, OneCallback250MillisecondsAfterTheLastMove) {
  for (int64_t kind : kKinds) {
    SCOPED_TRACE(kind);
    auto window = NewMover(kind);
    Drag(*window, 400);
    const int64_t lastMove = Now() - 20;
    EXPECT_TRUE(window->callbacksAt.empty()) << "a drag the toolkit sees no button of";
    RunFor(400);
    ASSERT_EQ(window->callbacksAt.size(), 1u);
    EXPECT_GE(window->callbacksAt[0], lastMove + 250);
    EXPECT_LE(window->callbacksAt[0], lastMove + 250 + 50);
    EXPECT_EQ(window->watchersMade, 1);
    window->Close();
  }
}

}  // namespace
