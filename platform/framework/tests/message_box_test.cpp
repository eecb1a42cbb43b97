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

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/services.h"
#include "fw/timer.h"
#include "test_threads.h"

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
  Bystanders others;
  int stepsWhileUp = 0;
  bool pressed = false;
  fw::CallLater(300, [&] {
    stepsWhileUp = others.steps;
    pressed = Press("Later");
  });
  RunWhileOthersGoOn(
      [&] {
        fw::MessageBoxRequest r;
        r.message = "Measure again?";
        r.buttons = {"Now", "Later"};
        answer = fw::ShowMessageBox(r);
      },
      20, others);
  ASSERT_TRUE(others.ended);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(answer, 1);
  EXPECT_GT(stepsWhileUp, 1);
  EXPECT_GT(others.firings, 1);
  EXPECT_EQ(others.firingsOnAThreadStack, 0);
  fw::SetMessageBoxService(nullptr);
}

}  // namespace
