// The main window's frame and its opening: the window's settings, each
// control's place and initial state, the colours probed on screen, the stage
// list with its breadcrumb items and shared data, and the start-up sheet.

#include <gtest/gtest.h>

#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "main_window_env.h"
#include "prefs/XmlPreferences.h"
#include "stages/modals.h"

namespace main_window_test {
namespace {

// One expected row. The row's position in the table is the index handed to ControlAt, so the
// table's order is itself part of what is checked.
struct Placed {
  const char* name;
  fw::Rect bounds;
  bool visible;
};

// The world's display is 1280 by 800 and the window 1280 by 768, so centring gives x = 0 and y =
// (800 - 768) / 2 = 16.
TEST_F(MainWindowTest, TheWindowIsAFixedDocumentWindowCentredOnTheMainScreen) {
  Open();
  EXPECT_EQ(window->Kind(), fw::WindowKind::Document);
  EXPECT_FALSE(window->Resizable());
  EXPECT_TRUE(window->HasCloseButton());
  EXPECT_EQ(window->Bounds(), (fw::Rect{0, 16, 1280, 768}));
  EXPECT_EQ(window->Title(), ombrixMainWindow::TitleText());
  EXPECT_FALSE(window->MenuBar().IsNil()) << "the window has a menu bar of its own";
}

// The places share a margin of 32: Next ends at 1164 + 84 = 1248, which is 1280 - 32, and Back
// ends at 1068 + 84 = 1152, 12 short of Next. A control added or made in another order shifts
// every later index, so the table must change along with the window's construction.
TEST_F(MainWindowTest, ControlsLieAtTheirPlacesInCreationOrder) {
  Open();
  const Placed kControls[] = {
      {"breadcrumb", {32, 82, 1216, 38}, true},      {"helpButton", {32, 710, 100, 38}, true},
      {"nextButton", {1164, 710, 84, 38}, true},     {"backButton", {1068, 710, 84, 38}, true},
      {"bottomSeparator", {0, 695, 1280, 3}, true},  {"stepWelcome", {32, 132, 1216, 551}, true},
      {"alertController", {0, 0, 0, 0}, true},       {"imageProductLogo", {32, 26, 200, 34}, true},
      {"imageMorvaleen", {1112, 35, 136, 18}, true}, {"topSeparator", {0, 82, 1280, 3}, false},
  };
  for (int i = 0; i < static_cast<int>(std::size(kControls)); ++i) {
    const Placed& p = kControls[i];
    fw::Control* control = window->ControlAt(i);
    // Stops the test here, because the lines below dereference the control.
    ASSERT_NE(control, nullptr) << p.name;
    EXPECT_EQ(control->Name(), p.name);
    EXPECT_EQ(control->Bounds(), p.bounds) << p.name;
    EXPECT_EQ(control->Visible(), p.visible) << p.name;
    EXPECT_TRUE(control->LockLeft() && control->LockTop()) << p.name;
  }
  EXPECT_EQ(window->nextButton().Type(), TavrelUI::OmbrixButton::Types::RedFill);
  EXPECT_EQ(window->backButton().Type(), TavrelUI::OmbrixButton::Types::Outlined);
  EXPECT_TRUE(window->backButton().AllowFocus());
  EXPECT_EQ(window->helpButton().Text(), "Help");
  EXPECT_EQ(window->alertController().AnimationTime, 1000);
  EXPECT_EQ(window->alertController().Easing, 0);
  EXPECT_EQ(window->alertController().Margin, 10);
  EXPECT_TRUE(window->alertController().ShowCountInDock);
  EXPECT_TRUE(window->stepWelcome().HasShadow());
  EXPECT_FALSE(window->stepWelcome().HasBackgroundColor());
}

// Probes a rendered picture at fixed points, so moving the buttons means moving the points too.
TEST_F(MainWindowTest, TheBackgroundTheNextButtonAndTheButtonShadowsShowOnScreen) {
  Open();
  WalkTo(1);  // Back is enabled from the second stage on
  const fw::Picture shown = Render();
  // A bare spot: below the separator that ends at 698, and between Help, which ends at 132, and
  // Back, which starts at 1068.
  EXPECT_EQ(Hex(shown.Pixel(600, 740)), "#F5F5F5");
  // The button's horizontal middle, 1164 + 84 / 2 = 1206, two pixels below its top edge at 710.
  EXPECT_EQ(Hex(shown.Pixel(1206, 712)), "#D7172F") << "Next's red fill";
  // Six pixels in from the left edge, at half height: 710 + 38 / 2 = 729.
  EXPECT_EQ(Hex(shown.Pixel(1170, 729)), "#D7172F");
  for (const fw::Control* button :
       {static_cast<fw::Control*>(&window->nextButton()), static_cast<fw::Control*>(&window->backButton())}) {
    // Two pixels under the middle of the bottom edge; for Next that is (1206, 750), still inside
    // the window's height of 768.
    const fw::Color below = shown.Pixel(button->Left() + button->Width() / 2, button->Top() + button->Height() + 2);
    // The background's red is 0xF5 = 245, so red must be 236 or less here. The margin of 8 keeps a
    // point that is merely almost background from passing as shadow.
    EXPECT_LT(below.red + 8, 0xF5) << button->Name() << " casts a shadow: " << Hex(below);
  }
}

// Checks that the stage list, the breadcrumb and kStageTexts run in the same order, since the
// tests use one index for all three. Both counts are asserted first because the loop indexes up to
// 7.
TEST_F(MainWindowTest, TheStageListAndItsBreadcrumbItems) {
  Open();
  ASSERT_EQ(window->stack.size(), 8u);
  ASSERT_EQ(window->breadcrumb().LastItemIndex(), 7);
  const char* kNames[] = {"stepWelcome",      "stageWorkflow",    "stageDisplaySetup", "stageCalibrationSettings",
                            "stageCalibrating", "stageSaveProfile", "stageViewProfile",  "stageOverview"};
  for (int i = 0; i < 8; ++i) {
    auto item = window->breadcrumb().ItemAt(i);
    EXPECT_EQ(item->Text(), kStageTexts[i]);
    // Calibration and Save cannot be reached by a click on the breadcrumb; the moves tests click
    // them to confirm it.
    EXPECT_EQ(item->Enabled(), i != 4 && i != 5) << kStageTexts[i];
    const bool tagged = i == 4 || i == 5 || i == 6;
    EXPECT_EQ(item->Tag().IsNull(), !tagged) << kStageTexts[i];
    // The number is read just for the tagged items, as the others hold a null tag.
    if (tagged) {
      EXPECT_EQ(item->Tag().IntegerValue(), i) << "the tag names the item's stage";
    }
    EXPECT_EQ(StageAt(i).Name(), kNames[i]);
    // Compares identity and not content: a stage holding an equal copy would miss what another
    // stage writes into the flow data.
    EXPECT_TRUE(StageAt(i).data().SameObject(window->data)) << kNames[i] << ": every stage holds the flow data";
    EXPECT_EQ(StageAt(i).Visible(), i == 0) << kNames[i];
  }
  // The named pointers must be the very objects in the list, because the tests address the same
  // stage both ways.
  EXPECT_EQ(window->workflowStage, window->stack[1]);
  EXPECT_EQ(window->displaySetupStage, window->stack[2]);
  EXPECT_EQ(window->calibrationStage, window->stack[4]);
  EXPECT_EQ(window->saveStage, window->stack[5]);
  EXPECT_EQ(window->viewProfileStage, window->stack[6]);
  // Starts at 1 because the welcome stage already lies at its resting place, 32, 132. The others
  // keep their embedded bounds until a move places them.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(StageAt(i).Bounds(), (fw::Rect{0, 0, 1216, 551})) << "embedded at 0, 0";
}

// The opening goes through the same move operation as later steps, which is why an animator exists
// afterwards although no slide was queued.
TEST_F(MainWindowTest, OpeningRestsOnTheWelcomeStage) {
  Open();
  EXPECT_EQ(window->currentStage(), window->stack[0]);
  EXPECT_EQ(window->breadcrumb().IndexOf(window->breadcrumb().SelectedItem()), 0);
  EXPECT_FALSE(window->backButton().Enabled());
  EXPECT_TRUE(window->nextButton().Enabled());
  EXPECT_EQ(window->nextButton().Text(), "Next");
  // Asserted before its operations are read through the pointer.
  ASSERT_NE(window->animator, nullptr) << "made by the first move";
  EXPECT_TRUE(window->animator->Operations().empty()) << "which slides nothing";
  EXPECT_EQ(window->stepWelcome().SelectedPanel()->Tag().StringValue(), "calibrate");
  // Docked, the stage lays its tiles out as designed.
  EXPECT_EQ(window->stepWelcome().Bounds(), (fw::Rect{32, 132, 1216, 551}));
  // These bounds are relative to the stage: 20 on either side of 1176 makes up its width of 1216.
  EXPECT_EQ(window->stepWelcome().Find<fw::Control>("routeSelector")->Bounds(), (fw::Rect{20, 140, 1176, 370}));
}

// One combination of stored preference and run kind, with the outcome expected for the start-up
// sheet.
struct OpeningCase {
  const char* name;
  bool prefStored;  // "startupDontShowAgain" written True
  bool tapwise;
  bool sheetShown;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of the bytes of the struct.
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class Opening : public MainWindowTest, public ::testing::WithParamInterface<OpeningCase> {};

// The sheet needs both conditions: no stored preference and a run that is not tapwise. Either one
// alone keeps it away.
TEST_P(Opening, TheStartupSheetFollowsThePreferenceAndTheRunKind) {
  const OpeningCase& c = GetParam();
  // Must come before Open, which runs the window's opening; a value written afterwards would be
  // too late to decide about the sheet.
  if (c.prefStored) Globals::gNewPrefs->SetValue("startupDontShowAgain", true);
  shell.tapwise = c.tapwise;
  // With true, Open leaves the preference alone, so the case's own setting decides.
  Open(/*withStartup=*/true);
  EXPECT_EQ(window->modalStartup != nullptr, c.sheetShown);
  EXPECT_TRUE(window->helpButton().Visible());
  // The sheet disables Next, which then cannot take the focus.
  if (!c.sheetShown) {
    EXPECT_EQ(window->FocusedControl(), &window->nextButton());
  } else {
    EXPECT_FALSE(window->nextButton().Enabled());
  }
  EXPECT_EQ(window->currentStage(), window->stack[0]);
}

TEST_F(MainWindowTest, AClickOnTheHelpButtonLeavesTheFocusOnNext) {
  Open();
  ASSERT_EQ(window->FocusedControl(), &window->nextButton());
  // The point is relative to the button: 90 of its 100 pixels across and half of its 38 down, so
  // the click does land on it.
  fw::testing::Click(window->helpButton(), 90, 19);
  fw::testing::ProcessEvents();
  EXPECT_EQ(window->FocusedControl(), &window->nextButton());
  EXPECT_FALSE(window->helpButton().HasFocus());
}

// All four combinations of the two flags. The names become part of the test names, so they must
// stay unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MainWindow, Opening,
                         ::testing::Values(OpeningCase{"absent", false, false, true},
                                           OpeningCase{"absent_oneClick", false, true, false},
                                           OpeningCase{"true", true, false, false},
                                           OpeningCase{"true_oneClick", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Confirming the sheet must do two things: store the ticked box in the preferences and answer with
// the window's own data object.
TEST_F(MainWindowTest, TheStartupSheetStoresItsBoxAndAnswersWithTheFlowData) {
  Open(/*withStartup=*/true);
  ASSERT_NE(window->modalStartup, nullptr);
  RunFor(1000);
  // The cast yields null if the sheet holds some other container, which the next assertion reports
  // before the content is used.
  auto* content = dynamic_cast<modalStartup*>(window->modalStartup->container());
  ASSERT_NE(content, nullptr);
  fw::JSONItem answer;
  // Kept apart from the answer, so that a handler that was not called is told from one called with
  // an empty item.
  bool answered = false;
  // Set before the press, since the press is expected to have called it by the time it returns.
  content->onOnAction = [&](const fw::JSONItem& result) {
    answer = result;
    answered = true;
  };
  content->dontShowOption().SetValue(true);
  content->confirmButton().Press();
  ASSERT_TRUE(answered);
  // The same object and not a copy, so that what follows the sheet works on the data the stages
  // share.
  EXPECT_TRUE(answer.SameObject(window->data));
  EXPECT_TRUE(Globals::gNewPrefs->GetValueBoolean("startupDontShowAgain"));
}

TEST_F(MainWindowTest, JumpIntoCalibrationCountsItsCalls) {
  Open();
  EXPECT_EQ(window->JumpIntoCalibrationCalls(), 0);
  window->JumpIntoCalibration();
  EXPECT_EQ(window->JumpIntoCalibrationCalls(), 1);
}

}  // namespace
}  // namespace main_window_test
