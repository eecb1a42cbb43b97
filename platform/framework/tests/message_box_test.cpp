// The real message box under Qt Widgets (offscreen), shown from a thread: it
// runs from the main loop while the thread waits, so the other threads and
// the timers go on, each on its own stack. A deferred call on the main
// thread presses the button, as a user would.
#include <QAbstractButton>
#include <QLabel>
#include <QTextLayout>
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

// A message naming folders wraps between its words or before an inner "/"
// of a path, never right after a "/" (where Unicode's rules would let it).
TEST(RealMessageBox, APathInTheMessageIsNotBrokenAfterASlash) {
  fw::SetMessageBoxService(nullptr);
  const std::string message =
      "The folder \"/home/a-user-with-a-rather-long-name/.config/Morvaleen\" could not be created or written, "
      "nor can the program's folder \"/opt/tavrel/bin\", so your preferences, display records and results "
      "cannot be kept.";
  QStringList lines;
  bool pressed = false;
  fw::CallLater(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      if (!label) continue;
      // The label's own wrapping, line by line.
      QTextLayout layout(label->text(), label->font());
      QTextOption option;
      option.setWrapMode(QTextOption::WordWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        lines << label->text().mid(line.textStart(), line.textLength());
      }
      layout.endLayout();
    }
    pressed = Press("OK");
  });
  fw::MsgBox(message);
  ASSERT_TRUE(pressed);
  ASSERT_GT(lines.size(), 1) << "the message wraps";
  QString joined;
  for (const QString& line : lines) {
    EXPECT_FALSE(line.trimmed().endsWith('/')) << line.toStdString();
    joined += line;
  }
  // Only the layout changed: the words are the message's.
  joined.remove(QChar(0x2060)).remove(QChar(0x200B));
  EXPECT_EQ(joined.toStdString(), message);
}

}  // namespace
