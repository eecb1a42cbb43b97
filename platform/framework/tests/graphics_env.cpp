// The graphics tests draw text, which needs the GUI application (offscreen
// in the test presets); the windowing layer makes it in a program, here the
// environment does.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "fw/fontmetrics.h"

namespace {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "fw_graphics_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app_ = new QGuiApplication(argc, argv);
  }
  // Deleting the application lets Qt release its font database and the
  // fontconfig configuration behind it.
  void TearDown() override { delete app_; }

 private:
  QGuiApplication* app_ = nullptr;
};

// A test that injects metrics gets the Qt ones back afterwards.
class MetricsReset : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { fw::SetFontMetrics(nullptr); }
};

[[maybe_unused]] const bool registered = [] {
  ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
  ::testing::UnitTest::GetInstance()->listeners().Append(new MetricsReset);
  return true;
}();

}  // namespace
