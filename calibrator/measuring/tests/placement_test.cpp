// Where the measuring window base puts its window (the newer windows' mode
// table) and its cross-hair bars, on the one-display world and on a display
// one point taller.
#include <gtest/gtest.h>

#include <memory>

#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "measuring_env.h"

namespace {

using measuring_test::MeasuringTest;
using measuring_test::ScriptedTask;
using measuring_test::TestOmbrixDialog;

// Checks where PositionWindow and CrossHairs put things on a 1920 by 1080 display, and what
// FinishCreateSelf sets up. The tests open a measuring window tied to the fixture's scripted task,
// call one of these and compare bounds in display points. Utils::gPositioning is global state that
// PositionWindow has to leave false. The cross-hair tests treat the bars as windows of their own
// and follow them from creation to closing.
class PlacementTest : public MeasuringTest {
 protected:
  std::shared_ptr<TestOmbrixDialog> Window() {
    auto dialog = fw::NewWindow<TestOmbrixDialog>(false);
    dialog->mSampler = &task;
    return dialog;
  }
  // The one-display world with its display `height` points high.
  void StartWorldOfHeight(int height) {
    // The world's text must still hold the height 1080: find would otherwise give npos and replace
    // would throw std::out_of_range. A test that starts several worlds therefore takes 1081 last.
    std::string text = engine_test::World().Description();
    const std::string from = "\"height\": 1080";
    text.replace(text.find(from), from.size(), "\"height\": " + std::to_string(height));
    StartWorld(text);
  }
  // The window holds a plain pointer to this task; as a fixture member it outlives the dialog that
  // a test body holds.
  ScriptedTask task;
};

TEST_F(PlacementTest, ModesMoveTheWindowOnTheDisplay) {
  struct Case {
    int64_t mode;
    fw::Rect before, after;
  };
  // A 1020 by 730 window leaves 900 by 350 points free. Mode 3 takes seven eighths of them (787.5,
  // 306.25), modes 1 and 8 half, modes 2 and 6 one eighth (112.5, 43.75), fractions dropped. Mode
  // 5 keeps the place but pulls it inside: 1500 + 800 passes 1920, so left becomes 1920 - 800 =
  // 1120.
  const Case cases[] = {
      {3, {10, 10, 1020, 730}, {787, 306, 1020, 730}},
      {1, {10, 10, 1020, 730}, {450, 175, 1020, 730}},
      {8, {10, 10, 1020, 730}, {450, 175, 1020, 730}},
      {1, {10, 10, 800, 1081}, {560, 0, 800, 1081}},      // -0.5 truncated toward zero
      {2, {10, 10, 1020, 730}, {112, 43, 1020, 730}},
      {6, {10, 10, 1020, 730}, {112, 43, 1020, 730}},
      {5, {10, -100, 800, 600}, {10, 25, 800, 600}},      // above the top: 25 below it
      {5, {10, -100, 800, 1200}, {10, -120, 800, 1200}},  // and past the bottom: bottom - height
      {5, {1500, 700, 800, 600}, {1120, 480, 800, 600}},
      {7, {10, 10, 1020, 730}, {10, 10, 1020, 730}},
      {0, {10, 10, 1020, 730}, {10, 10, 1020, 730}},
      {-1, {10, 10, 1020, 730}, {10, 10, 1020, 730}},
  };
  for (const Case& c : cases) {
    auto dialog = Window();
    dialog->SetBounds(c.before);
    dialog->PositionWindow(1, c.mode);
    EXPECT_EQ(dialog->Bounds(), c.after) << "mode " << c.mode;
    EXPECT_FALSE(Utils::gPositioning);
    dialog->Close();
  }
}

TEST_F(PlacementTest, Mode4CoversTheDisplayInFullScreen) {
  auto dialog = Window();
  dialog->PositionWindow(1, 4);
  EXPECT_EQ(dialog->Bounds(), (fw::Rect{0, 0, 1920, 1080}));
  EXPECT_TRUE(dialog->FullScreen());
}

TEST_F(PlacementTest, Id0IsTheMainScreenAndAnUnknownIdMovesNothing) {
  auto dialog = Window();
  dialog->SetBounds(fw::Rect{10, 10, 1020, 730});
  dialog->PositionWindow(0, 3);
  EXPECT_EQ(dialog->Bounds(), (fw::Rect{787, 306, 1020, 730}));
  // Set by hand, so the check below shows that the flag is cleared even when no display has the
  // id.
  Utils::gPositioning = true;
  dialog->PositionWindow(77, 1);
  EXPECT_EQ(dialog->Bounds(), (fw::Rect{787, 306, 1020, 730}));
  EXPECT_FALSE(Utils::gPositioning);
}

TEST_F(PlacementTest, CrossHairsMarkTheMiddleOfTheDisplay) {
  struct Case {
    int height;
    fw::Rect horizontal, vertical;
  };
  // Half of 1080 less one is 539, so the two-point bar covers rows 539 and 540. At 1081 the odd
  // half point is dropped and the bar stays at 539; only the vertical bar grows.
  for (const Case c : {Case{1080, {0, 539, 1920, 2}, {959, 0, 2, 1080}},
                       Case{1081, {0, 539, 1920, 2}, {959, 0, 2, 1081}}}) {
    StartWorldOfHeight(c.height);
    auto dialog = Window();
    dialog->CrossHairs(1);
    ASSERT_TRUE(dialog->mHairH && dialog->mHairV);
    EXPECT_EQ(dialog->mHairH->Bounds(), c.horizontal) << c.height;
    EXPECT_EQ(dialog->mHairV->Bounds(), c.vertical) << c.height;
    EXPECT_TRUE(dialog->mHairH->Visible());
    EXPECT_TRUE(dialog->mHairV->Visible());
    fw::testing::ProcessEvents();
    EXPECT_EQ(measuring_test::ColorText(fw::testing::ScreenPixel(1, 300, c.horizontal.top + 1)), "231,231,231");
    EXPECT_EQ(measuring_test::ColorText(fw::testing::ScreenPixel(1, c.vertical.left, 100)), "231,231,231");
    dialog->CrossHairs(0);
    EXPECT_EQ(dialog->mHairH, nullptr);
    EXPECT_EQ(dialog->mHairV, nullptr);
    dialog->Close();
  }
}

TEST_F(PlacementTest, CrossHairsDoNotLeakWindows) {
  auto dialog = Window();
  dialog->CrossHairs(1);
  // Weak pointers, so the test does not keep the old bars alive itself; a bar counts as gone when
  // freed or closed.
  std::weak_ptr<CrossHair> firstH = dialog->mHairH, firstV = dialog->mHairV;
  // A second pair replaces the first, which closes.
  dialog->CrossHairs(1);
  EXPECT_TRUE(firstH.expired() || firstH.lock()->IsClosed());
  EXPECT_TRUE(firstV.expired() || firstV.lock()->IsClosed());
  // With one bar left, 0 clears both fields.
  dialog->mHairV->Close();
  dialog->mHairV.reset();
  dialog->CrossHairs(0);
  EXPECT_EQ(dialog->mHairH, nullptr);
  EXPECT_EQ(dialog->mHairV, nullptr);
  // Closing the measuring window closes its bars.
  dialog->CrossHairs(1);
  std::weak_ptr<CrossHair> lastH = dialog->mHairH, lastV = dialog->mHairV;
  dialog->Close();
  fw::DoEvents();
  EXPECT_TRUE(lastH.expired() || lastH.lock()->IsClosed());
  EXPECT_TRUE(lastV.expired() || lastV.lock()->IsClosed());
}

TEST_F(PlacementTest, FinishCreateSelfCentresTheWindowOnTheDisplayBeingCalibrated) {
  auto dialog = Window();
  dialog->SetBounds(fw::Rect{10, 10, 1020, 730});
  // Switched on first, so the false below can only come from FinishCreateSelf.
  dialog->patch.SetEraseBackground(true);
  dialog->FinishCreateSelf(0);
  EXPECT_EQ(dialog->Bounds(), (fw::Rect{450, 175, 1020, 730}));
  EXPECT_FALSE(dialog->patch.EraseBackground());
  EXPECT_EQ(task.mDialOmbrix, dialog.get());
}

}  // namespace
