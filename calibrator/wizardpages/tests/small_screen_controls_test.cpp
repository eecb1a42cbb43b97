// The small-screen controls beside the classic wizard, in the application
// started as the program starts it: the display matching taken over by the
// wizard from the main window, which hides. The controls' Back and Next act
// on the wizard in front of the user, never on the hidden main window, and
// the small window stands clear of the wizard's menu bar.
#include <gtest/gtest.h>

#include "classic_road.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/XmlPreferences.h"
#include "wizardframe/NetbookControls.h"

namespace {

using classic_road::ClassicRoad;

constexpr int64_t kMatchingPage = 49;
constexpr int64_t kBrightnessPage = 35;
constexpr int kMatchingTile = 1;

class SmallScreenControlsTest : public ClassicRoad {
 protected:
  // The controls switched on and placed at (left, top) before the start.
  void StartWithControlsAt(int left, int top) {
    Globals::gNewPrefs->SetValue("netbook_controls", true);
    Globals::gNewPrefs->SetValue("netbook_left", static_cast<int64_t>(left));
    Globals::gNewPrefs->SetValue("netbook_top", static_cast<int64_t>(top));
    StartApplication();
    ASSERT_NE(app_->mNetbookWind, nullptr);
    ASSERT_TRUE(app_->mNetbookWind->Visible());
  }

  // The user picks the display-matching tile of the main window's workflow
  // stage and presses its Next: the wizard takes over on its matching page.
  void MatchDisplays() {
    ombrixMainWindow& main = *app_->fMainWindow;
    main.stepTo(1);
    Wait(60);
    ASSERT_EQ(main.currentStage(), main.workflowStage);
    auto& tiles = main.workflowStage->workflowSelector();
    tiles.SetSelectedItem(tiles.ItemAt(kMatchingTile));
    ASSERT_TRUE(main.nextButton().Enabled());
    main.nextButton().Press();
    fw::testing::ProcessEvents();
    wizard_ = AppDialog::Instance();
    ASSERT_TRUE(wizard_->Visible());
    ASSERT_FALSE(main.Visible());
    ASSERT_EQ(Page(), kMatchingPage);
  }

  // Whether the controls, with their title bar, lie clear of the menu bar
  // `window` shows.
  ::testing::AssertionResult ClearOfTheMenuBar(const fw::Window& window) {
    const NetbookControls& controls = *app_->mNetbookWind;
    const int menu = window.MenuBarHeight();
    if (menu <= 0) return ::testing::AssertionFailure() << "no menu bar shown";
    const int barTop = window.Top() - menu, barBottom = window.Top();
    const int frameTop = controls.Top() - NetbookControls::kTitleBarAllowance;
    const bool across = controls.Left() < window.Left() + window.Width() && window.Left() < controls.Left() + controls.Width();
    if (!across || frameTop >= barBottom || controls.Top() + controls.Height() <= barTop)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "controls " << frameTop << ".." << controls.Top() + controls.Height()
                                         << ", menu bar " << barTop << ".." << barBottom;
  }
  // Lets the driven clock run until the controls are clear of the window's
  // menu bar, or a minute has passed.
  void WaitUntilClearOf(const fw::Window& window) {
    for (int i = 0; i < 240 && !ClearOfTheMenuBar(window); ++i) Wait(15);
  }
};

TEST_F(SmallScreenControlsTest, BackAndNextActOnTheWizardNotOnTheHiddenMainWindow) {
  StartWithControlsAt(100, 100);
  if (HasFatalFailure()) return;
  MatchDisplays();
  if (HasFatalFailure()) return;
  ombrixMainWindow& main = *app_->fMainWindow;
  const auto* stage = main.currentStage();
  auto press = [this](fw::PushButton& button) {
    fw::testing::Click(button);
    fw::testing::ProcessEvents();
  };

  // The wizard shows no Back here: Back presses nothing, and the hidden
  // main window stays on its workflow stage.
  ASSERT_FALSE(wizard().BackButton().Visible());
  press(app_->mNetbookWind->BackButton);
  EXPECT_EQ(Page(), kMatchingPage);
  EXPECT_EQ(main.currentStage(), stage);

  // Next goes on as the wizard's own Next does.
  press(app_->mNetbookWind->NextButton);
  EXPECT_EQ(Page(), kBrightnessPage);
  EXPECT_EQ(main.currentStage(), stage);
  EXPECT_FALSE(main.Visible());

  // The brightness page keeps Next disabled until its display is
  // measured: Next does nothing, never the matching hand-off again.
  ASSERT_FALSE(wizard().NextButton().Enabled());
  press(app_->mNetbookWind->NextButton);
  EXPECT_EQ(Page(), kBrightnessPage);
  EXPECT_FALSE(main.Visible());

  // Where the wizard shows Back, Back goes back as its own Back does.
  wizard().BackButton().SetVisible(true);
  press(app_->mNetbookWind->BackButton);
  EXPECT_EQ(Page(), kMatchingPage);
  EXPECT_EQ(main.currentStage(), stage);
}

TEST_F(SmallScreenControlsTest, TheControlsStandClearOfTheWizardsMenuBar) {
  // Stored where the wizard's menu bar comes: the wizard opens centred on
  // the display.
  const fw::Rect area = fw::ScreenAt(0).available;
  const int wizardTop = area.top + (area.height - AppDialog::kHeight) / 2;
  StartWithControlsAt(area.left + area.width / 2, wizardTop - 5);
  if (HasFatalFailure()) return;
  MatchDisplays();
  if (HasFatalFailure()) return;
  const NetbookControls& controls = *app_->mNetbookWind;
  const int menu = wizard().MenuBarHeight();
  ASSERT_GT(menu, 0) << "the wizard shows its menu bar";
  const int barTop = wizard().Top() - menu, barBottom = wizard().Top();
  const int frameTop = controls.Top() - NetbookControls::kTitleBarAllowance;
  const bool clear = frameTop >= barBottom || controls.Top() + controls.Height() <= barTop;
  EXPECT_TRUE(clear) << "controls " << frameTop << ".." << controls.Top() + controls.Height() << ", menu bar "
                     << barTop << ".." << barBottom;
  EXPECT_EQ(controls.Left(), area.left + area.width / 2) << "only moved down";
  // Its Next still reaches the wizard there.
  fw::testing::Click(app_->mNetbookWind->NextButton);
  fw::testing::ProcessEvents();
  EXPECT_EQ(Page(), kBrightnessPage);
}

// The controls stay above the wizard while it shows, a floating tool window
// owned by it, and clear of its menu bar wherever the wizard is moved.
TEST_F(SmallScreenControlsTest, TheControlsStayAboveTheWizardAndClearOfItsMenuBarWhenItMoves) {
  StartWithControlsAt(100, 400);
  if (HasFatalFailure()) return;
  MatchDisplays();
  if (HasFatalFailure()) return;
  const NetbookControls& controls = *app_->mNetbookWind;
  EXPECT_EQ(controls.Kind(), fw::WindowKind::Floating);
  EXPECT_EQ(controls.Owner(), &wizard());
  // The wizard moved so that its menu bar lies across the controls.
  const int left = controls.Left();
  wizard().SetLeft(controls.Left() - 20);
  wizard().SetTop(controls.Top() + wizard().MenuBarHeight() / 2);
  ASSERT_FALSE(ClearOfTheMenuBar(wizard()));
  WaitUntilClearOf(wizard());
  EXPECT_TRUE(ClearOfTheMenuBar(wizard()));
  EXPECT_EQ(controls.Left(), left) << "only moved down";
  // Gone with the wizard, the controls belong to the main window, whose
  // Back and Next they press.
  app_->fMainWindow->Show();
  wizard().Hide();
  Wait(30);
  EXPECT_EQ(controls.Owner(), app_->fMainWindow.get());
}

// Where the main window shows, its menu bar is kept clear too.
TEST_F(SmallScreenControlsTest, TheControlsStandClearOfTheMainWindowsMenuBar) {
  StartWithControlsAt(100, 100);
  if (HasFatalFailure()) return;
  ombrixMainWindow& main = *app_->fMainWindow;
  ASSERT_TRUE(main.Visible());
  ASSERT_GT(main.MenuBarHeight(), 0) << "the main window shows its menu bar";
  main.SetLeft(app_->mNetbookWind->Left() - 40);
  main.SetTop(app_->mNetbookWind->Top() + main.MenuBarHeight() / 2);
  ASSERT_FALSE(ClearOfTheMenuBar(main));
  WaitUntilClearOf(main);
  EXPECT_TRUE(ClearOfTheMenuBar(main));
}

}  // namespace
