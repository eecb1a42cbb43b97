// The drop-down window kind: frameless and not modal, active once shown,
// deactivated by another window, by the test hook standing for a click
// elsewhere and by its own hiding, and active again at every new showing.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fw/window.h"
#include "ui_env.h"

namespace {

using fw::testing::ProcessEvents;

// Writes its own gaining and losing of the activation into a log shared with other windows, so
// that one vector holds what happened to both in order.
class Logged : public fw::Window {
 public:
  Logged(std::vector<std::string>& log, std::string name, fw::WindowKind kind) : log_(log), name_(std::move(name)) {
    SetKind(kind);
    SetBounds({50, 50, 120, 90});
  }

 protected:
  void Event_Activate() override { log_.push_back(name_ + " on"); }
  void Event_Deactivate() override { log_.push_back(name_ + " off"); }

 private:
  // A reference, so the vector has to outlive the window.
  std::vector<std::string>& log_;
  std::string name_;
};

class ActivationTest : public ui_env::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    owner = fw::NewWindow<Logged>(log, "owner", fw::WindowKind::Document);
    drop = fw::NewWindow<Logged>(log, "drop", fw::WindowKind::DropDown);
    owner->Show();
    ProcessEvents();
    // Drops what the owner's own showing logged, so that each test counts from an empty log.
    log.clear();
  }
  void ShowDrop() {
    drop->Show();
    ProcessEvents();
  }

  // Declared before the windows: members are destroyed in reverse order, so the vector is still
  // there while the windows go away.
  std::vector<std::string> log;
  std::shared_ptr<Logged> owner, drop;
};

TEST_F(ActivationTest, ADropDownIsFramelessModelessAndActiveOnceShown) {
  ShowDrop();
  EXPECT_TRUE(drop->Active());
  auto* top = static_cast<QWidget*>(drop->native());
  EXPECT_TRUE(top->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(top->windowModality(), Qt::NonModal);
  EXPECT_EQ(top->geometry(), QRect(50, 50, 120, 90));
  // Counted one by one, which leaves open whether the owner's loss or the drop-down's gain is
  // logged first.
  EXPECT_EQ(std::count(log.begin(), log.end(), "drop on"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "owner off"), 1);
}

TEST_F(ActivationTest, EveryWayOfLosingTheActivationIsReportedAndAShowingActivatesAgain) {
  struct Case {
    const char* what;
    std::function<void()> take;
  };
  const Case cases[] = {
      {"the owner hides it", [this] { drop->Hide(); }},
      {"a click elsewhere", [this] { fw::testing::Deactivate(*drop); }},
      {"another window comes up", [this] { owner->Show(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second round proves that a showing activates again after this way of losing the
    // activation.
    for (int round = 0; round < 2; ++round) {
      ShowDrop();
      ASSERT_TRUE(drop->Active());
      log.clear();
      c.take();
      ProcessEvents();
      EXPECT_FALSE(drop->Active());
      EXPECT_EQ(std::count(log.begin(), log.end(), "drop off"), 1);
      // For the last two cases this puts the window away, so that the next ShowDrop is a new
      // showing; in the first it is already hidden.
      drop->Hide();
      ProcessEvents();
    }
  }
}

TEST_F(ActivationTest, TheHookLeavesAnInactiveWindowAlone) {
  ShowDrop();
  log.clear();
  // The owner lost the activation when the drop-down was shown, so the hook has nothing to take
  // away and neither window logs.
  fw::testing::Deactivate(*owner);
  ProcessEvents();
  EXPECT_TRUE(drop->Active());
  EXPECT_EQ(log, std::vector<std::string>{});
}

}  // namespace
