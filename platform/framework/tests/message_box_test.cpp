// The real message box under Qt Widgets (offscreen), shown from a thread: it
// runs from the main loop while the thread waits, so the other threads and
// the timers go on, each on its own stack. A deferred call on the main
// thread presses the button, as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fn_thread.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/timer.h"

namespace {

class WidgetsApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "fw_desktop_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new WidgetsApplication);

// Presses the button with `caption` of the message box that is up; false when none is.
bool Press(const QString& caption) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box || !box->isVisible()) continue;
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == caption) {
        b->click();
        return true;
      }
    }
  }
  return false;
}

TEST(RealMessageBox, ShownFromAThreadRunsFromTheMainLoop) {
  fw::SetClockSource(std::make_shared<fw::SteadyClock>());
  fw::SetMessageBoxService(nullptr);  // no simulation: the Qt backend
  int answer = -1;
  bool waiting = true;
  FnThread waiter([&] {
    fw::MessageBoxRequest r;
    r.message = "Measure again?";
    r.buttons = {"Now", "Later"};
    answer = fw::ShowMessageBox(r);
    waiting = false;
  });
  int steps = 0, stepsWhileUp = 0;
  FnThread counter([&] {
    while (waiting) {
      ++steps;
      fw::Thread::Sleep(10);
    }
  });
  int firings = 0, firingsOnAThreadStack = 0;
  fw::Timer timer;
  timer.SetActionHandler([&](fw::Timer&) {
    ++firings;
    if (fw::Thread::Current() != nullptr) ++firingsOnAThreadStack;
  });
  timer.SetPeriod(20);
  timer.SetMode(fw::Timer::kModeMultiple);
  bool pressed = false;
  fw::CallLater(300, [&] {
    stepsWhileUp = steps;
    pressed = Press("Later");
  });
  waiter.Run();
  counter.Run();
  ASSERT_TRUE(RunThreadsToEnd({&waiter, &counter}));
  EXPECT_TRUE(pressed);
  EXPECT_EQ(answer, 1);
  EXPECT_GT(stepsWhileUp, 1);
  EXPECT_GT(firings, 1);
  EXPECT_EQ(firingsOnAThreadStack, 0);
  fw::SetMessageBoxService(nullptr);
}

}  // namespace
