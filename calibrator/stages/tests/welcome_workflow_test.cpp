// The welcome and workflow stages: tiles, their order and first selection,
// SelectionChanged on every selection (click or code), the choice kept over
// a walk through the window, and the highlight on screen.

#include <gtest/gtest.h>

#include <stdexcept>

#include "fw/ui_testing.h"
#include "stages/stages.h"
#include "stages_env.h"

namespace stages_test {
namespace {

using main_window_test::Hex;

// A click in tile `index` of `count` equal tiles, `offset` right of its
// middle (two clicks far enough apart are no double click).
void ClickTile(TavrelUI::OmbrixPanelSelector& selector, int index, int count, int offset = 0) {
  // Whole-number division: a selector 1176 wide with 2 tiles gives 588 each, so tile 1 is clicked
  // at 588 + 294 = 882; with 3 tiles of 392, tile 2 is clicked at 784 + 196 = 980.
  const int width = selector.Width() / count;
  fw::testing::Click(selector, width * index + width / 2 + offset, selector.Height() / 2);
  fw::testing::ProcessEvents();
}

TEST_F(StagesTest, TheWelcomeStageSelectsTheCalibrationTileOnceWhenItOpens) {
  auto made = std::make_unique<stageWelcome>(fw::JSONItem());
  int raised = 0;
  // Bound before Embed, because the first selection is made while the stage opens; a handler set
  // afterwards would miss it.
  made->onSelectionChanged = [&] { ++raised; };
  stageWelcome& stage = Embed(std::move(made));
  EXPECT_EQ(raised, 1);
  // Two tiles, as the index starts at 0. The test stops here if the count differs, before
  // ItemAt(1) is used.
  ASSERT_EQ(stage.routeSelector().LastItemIndex(), 1);
  EXPECT_EQ(stage.SelectedPanel(), stage.routeSelector().ItemAt(0));
  EXPECT_EQ(stage.SelectedPanel()->Tag().StringValue(), "calibrate");
  EXPECT_EQ(stage.routeSelector().ItemAt(1)->Tag().StringValue(), "softproof");
  EXPECT_FALSE(stage.routeSelector().ItemAt(0)->Image().IsNil()) << "the tiles show their installed pictures";
  EXPECT_FALSE(stage.routeSelector().ItemAt(1)->Image().IsNil());
  EXPECT_EQ(stage.routeSelector().Bounds(), (fw::Rect{20, 140, 1176, 370}));
  EXPECT_EQ(stage.header().Bounds(), (fw::Rect{20, 51, 1176, 38}));
  EXPECT_EQ(stage.header().Text(), "Which would you like to do?");
}

TEST_F(StagesTest, TheRouteTilesFollowEveryEdgeOfTheWelcomeStageAndTheHeaderKeepsItsPlace) {
  struct Case {
    int width, height;
    fw::Rect selector;
  };
  // The stage starts at 1216 x 551 with a selector of 1176 x 370. Growing by 100 and 50 gives 1276
  // x 420, and shrinking by the same gives 1076 x 320; the header keeps its 1176 in both.
  const Case cases[] = {
      {1316, 601, {20, 140, 1276, 420}},
      {1116, 501, {20, 140, 1076, 320}},
  };
  stageWelcome& stage = Embed(std::make_unique<stageWelcome>(fw::JSONItem()));
  for (const Case& c : cases) {
    stage.SetBounds(fw::Rect{0, 0, c.width, c.height});
    EXPECT_EQ(stage.routeSelector().Bounds(), c.selector) << c.width << " x " << c.height;
    EXPECT_EQ(stage.header().Bounds(), (fw::Rect{20, 51, 1176, 38})) << c.width << " x " << c.height;
  }
}

TEST_F(StagesTest, EverySelectionOfARouteRaisesSelectionChangedOnce) {
  auto made = std::make_unique<stageWelcome>(fw::JSONItem());
  int raised = 0;
  made->onSelectionChanged = [&] { ++raised; };
  stageWelcome& stage = Embed(std::move(made));
  fw::testing::ProcessEvents();  // the first paint lays the tiles out
  // Forgets the selection made on opening, so the counts below belong to the three selections of
  // this test.
  raised = 0;

  ClickTile(stage.routeSelector(), 1, 2);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(stage.SelectedPanel()->Tag().StringValue(), "softproof");

  // 60 right of the middle is still well inside a tile 588 wide, and far enough from the first
  // click for the two to count separately.
  ClickTile(stage.routeSelector(), 1, 2, 60);
  EXPECT_EQ(raised, 2) << "clicking the selected tile again raises it again";
  EXPECT_EQ(stage.SelectedPanel()->Tag().StringValue(), "softproof");

  // The third selection comes from code and must be reported just like a click.
  stage.SetSelectedPanel(stage.routeSelector().ItemAt(0));
  EXPECT_EQ(raised, 3);
  EXPECT_EQ(stage.SelectedPanel()->Tag().StringValue(), "calibrate");
}

TEST_F(StagesTest, TheWorkflowStageHasItsThreeTilesInAFixedOrderWhateverTheLanguage) {
  // Set before the stage is made, so its tiles are built with these titles.
  UseTranslation("de", {{"Workflow.StepByStepTitle", "Kalibrierung"},
                        {"Workflow.CorvasyncTitle", "Abgleich"},
                        {"Workflow.ExpertConsoleTitle", "Analyse"}});
  auto made = std::make_unique<stageWorkflow>(fw::JSONItem());
  int raised = 0;
  made->onSelectionChanged = [&] { ++raised; };
  stageWorkflow& stage = Embed(std::move(made));
  EXPECT_EQ(raised, 1);
  ASSERT_EQ(stage.workflowSelector().LastItemIndex(), 2);
  EXPECT_EQ(stage.workflowSelector().IndexOf(stage.workflowSelector().SelectedItem()), 0);
  EXPECT_EQ(stage.workflowSelector().Bounds(), (fw::Rect{20, 138, 1176, 370}));
  EXPECT_EQ(stage.header().Bounds(), (fw::Rect{20, 20, 1176, 38}));
  // Calibration, matching, analysis, although "Abgleich" < "Analyse" < "Kalibrierung".
  EXPECT_EQ(stage.workflowSelector().ItemAt(0)->Title(), "Kalibrierung");
  EXPECT_EQ(stage.workflowSelector().ItemAt(1)->Title(), "Abgleich");
  EXPECT_EQ(stage.workflowSelector().ItemAt(2)->Title(), "Analyse");
  for (int i = 0; i <= 2; ++i) EXPECT_FALSE(stage.workflowSelector().ItemAt(i)->Image().IsNil()) << i;

  fw::testing::ProcessEvents();
  // The second count: the first came from the selection on opening.
  ClickTile(stage.workflowSelector(), 2, 3);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(stage.workflowSelector().IndexOf(stage.workflowSelector().SelectedItem()), 2);
}

TEST_F(StagesTest, TheChoicesOfBothStagesOutliveAWalkThroughTheWindow) {
  Open();
  auto& welcome = window->stepWelcome();
  // The reference cast throws if the window's second stage is of another type, which ends the test
  // at once.
  auto& workflow = dynamic_cast<stageWorkflow&>(StageAt(1));
  const auto calibrate = welcome.routeSelector().ItemAt(0);
  // The middle tile, not the first one that the stage selects on opening, so a selection made
  // afresh on a later showing would be noticed.
  const auto matching = workflow.workflowSelector().ItemAt(1);
  welcome.SetSelectedPanel(calibrate);
  WalkTo(1);
  workflow.workflowSelector().SetSelectedItem(matching);
  // Goes one stage past the workflow and back, so both stages are left and shown again.
  WalkTo(2);
  WalkTo(1);
  WalkTo(0);
  EXPECT_EQ(welcome.SelectedPanel(), calibrate) << "the same tile, not a rebuilt one";
  EXPECT_EQ(workflow.workflowSelector().SelectedItem(), matching);
  EXPECT_EQ(welcome.routeSelector().LastItemIndex(), 1);
  EXPECT_EQ(workflow.workflowSelector().LastItemIndex(), 2);
}

TEST_F(StagesTest, TheSelectedTileShowsTheRedFrame) {
  stageWelcome& stage = Embed(std::make_unique<stageWelcome>(fw::JSONItem()));
  fw::testing::ProcessEvents();
  // The highlight slides to its tile; before the slide ends the frame could be found between
  // places.
  RunFor(TavrelUI::OmbrixPanelSelector::kSlideMilliseconds + 100);
  // The bounds are optional and filled in when the tiles are laid out, so they are checked before
  // being read.
  ASSERT_TRUE(stage.routeSelector().ItemAt(0)->Bounds().has_value());
  const TavrelUI::ItemBounds left = *stage.routeSelector().ItemAt(0)->Bounds();
  const TavrelUI::ItemBounds right = *stage.routeSelector().ItemAt(1)->Bounds();
  // Tile bounds count from the selector's corner, which lies at 20, 140 in the window; hence the
  // 140 here and the 20 in the scan below.
  const int y = static_cast<int>(140 + left.top + left.height / 2);
  auto frameNear = [&](const TavrelUI::ItemBounds& tile) {
    const fw::Picture shown = RenderHost();
    // Looks at seven pixels across the tile's left edge at half height, which allows for rounding
    // of the edge, and asks for the exact colour. The host is drawn anew on each call, so the
    // result follows the current selection.
    for (int dx = -3; dx <= 3; ++dx)
      if (Hex(shown.Pixel(static_cast<int>(20 + tile.left) + dx, y)) == "#D7172F") return true;
    return false;
  };
  EXPECT_TRUE(frameNear(left));
  EXPECT_FALSE(frameNear(right));
  stage.SetSelectedPanel(stage.routeSelector().ItemAt(1));
  RunFor(TavrelUI::OmbrixPanelSelector::kSlideMilliseconds + 100);
  EXPECT_FALSE(frameNear(left));
  EXPECT_TRUE(frameNear(right));
}

TEST_F(StagesTest, AFailingHandlerOfTheWelcomeStageEndsInTheApplicationAndTheStageGoesOn) {
  auto made = std::make_unique<stageWelcome>(fw::JSONItem());
  int raised = 0;
  made->onSelectionChanged = [&] {
    // The count goes up before the throw, so the failing call is counted too: 1 on opening, 2 for
    // the click that throws, 3 for the click after it.
    if (++raised == 2) throw std::runtime_error("no soft-proof window");
  };
  stageWelcome& stage = Embed(std::move(made));
  fw::testing::ProcessEvents();
  ClickTile(stage.routeSelector(), 1, 2);
  // The exception must not come out of ClickTile; it is collected by the application, and taking
  // it here also clears it for the test's end.
  EXPECT_EQ(fw::testing::TakeUnhandledExceptions(), std::vector<std::string>{"no soft-proof window"});
  ClickTile(stage.routeSelector(), 0, 2);
  EXPECT_EQ(raised, 3) << "the stage still answers clicks";
  EXPECT_EQ(stage.SelectedPanel()->Tag().StringValue(), "calibrate");
}

}  // namespace
}  // namespace stages_test
