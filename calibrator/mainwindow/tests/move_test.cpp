// The main window's moves: the slide of both stages on the cubic curve, the
// buttons during and after it, the step operations, breadcrumb clicks, slides
// of length 0, a move asked for mid-slide, and the checks that stop a move at
// a sheet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/localize.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "graffiti/animator.h"
#include "main_window_env.h"
#include "prefs/XmlPreferences.h"

namespace main_window_test {
namespace {

using plugins::LumtraProperty;

// The eased value `ms` into a slide, at the last animator step before then.
int Eased(double from, double to, int64_t ms) {
  // Integer division rounds down to a whole animator step, because between two steps the stages
  // stand still at the last position set.
  const int64_t step =
      ms / graffiti::GraffitiAnimator::kStepMilliseconds * graffiti::GraffitiAnimator::kStepMilliseconds;
  // Halfway, cubic ease-out has covered 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way: from 32 to -1216
  // that is 32 - 1092 = -1060. The cast drops any fraction, as whole pixels are compared.
  return static_cast<int>(graffiti::Easings::Apply(graffiti::Easings::easeCubicOut, from, to,
                                                   static_cast<double>(step) / ombrixMainWindow::kSlideMilliseconds));
}

class Moves : public MainWindowTest {
 protected:
  // Records the stages' Shown and Hidden events as "shown 1", "hidden 0".
  void RecordStageEvents() {
    // Needs an open window, and replaces the handlers the stages had. Events from the opening
    // itself are therefore not in the list.
    for (int i = 0; i < 8; ++i) {
      StageAt(i).onShown = [this, i] { events.push_back("shown " + std::to_string(i)); };
      StageAt(i).onHidden = [this, i] { events.push_back("hidden " + std::to_string(i)); };
    }
  }
  // The breadcrumb's selection, which can differ from CurrentIndex when a sheet has stopped a
  // move.
  int SelectedItem() const { return window->breadcrumb().IndexOf(window->breadcrumb().SelectedItem()); }
  // Clicks the middle of an item, taking the eight as equally wide: 1216 / 8 = 152, so item 2 is
  // hit at 2 * 152 + 76 = 380.
  void ClickStep(int index) {
    const int w = window->breadcrumb().Width() / 8;
    fw::testing::Click(window->breadcrumb(), index * w + w / 2, window->breadcrumb().Height() / 2);
  }
  std::vector<std::string> events;
};

// Follows one slide at its start, its middle and after its end. The current stage and the
// breadcrumb change at once; positions, buttons and the stages' events follow the clock.
TEST_F(Moves, WelcomeToWorkflowSlidesBothStagesOverFiveHundredMilliseconds) {
  Open();
  RecordStageEvents();
  const int64_t start = fw::Microseconds() / 1000;
  window->stepForward();
  EXPECT_EQ(window->currentStage(), window->stack[1]) << "the data moves at once";
  EXPECT_EQ(SelectedItem(), 1);
  EXPECT_FALSE(window->nextButton().Enabled());
  EXPECT_FALSE(window->backButton().Enabled());
  EXPECT_EQ(StageAt(0).Left(), 32);
  // The incoming stage starts at the window's right edge, just out of sight.
  EXPECT_EQ(StageAt(1).Left(), 1280);
  EXPECT_EQ(StageAt(1).Bounds(), (fw::Rect{1280, 132, 1216, 551}));
  EXPECT_TRUE(StageAt(1).Visible());

  // Takes off the time already spent since the start, so the check falls 250 ms into the slide.
  RunFor(250 - (fw::Microseconds() / 1000 - start));
  EXPECT_EQ(StageAt(0).Left(), Eased(32, -1216, 250));
  EXPECT_EQ(StageAt(1).Left(), Eased(1280, 32, 250));
  EXPECT_FALSE(window->nextButton().Enabled());
  EXPECT_FALSE(window->backButton().Enabled());
  // Shown and Hidden belong to the completion and must not fire on the way.
  EXPECT_TRUE(events.empty());

  // Brings the clock to about 550 ms, past the slide's end.
  RunFor(300);
  // Minus the stage's own width of 1216, so its right edge touches the window's left edge.
  EXPECT_EQ(StageAt(0).Left(), -1216);
  EXPECT_EQ(StageAt(1).Left(), 32);
  EXPECT_TRUE(StageAt(0).Visible()) << "the stage that slid out stays visible, outside the window";
  EXPECT_TRUE(window->backButton().Enabled());
  EXPECT_TRUE(window->nextButton().Enabled());
  EXPECT_EQ(window->nextButton().Text(), "Next");
  EXPECT_EQ(SelectedItem(), 1);
  // The order is checked too: the old stage hears that it is hidden before the new one hears that
  // it is shown.
  EXPECT_EQ(events, (std::vector<std::string>{"hidden 0", "shown 1"}));
}

// Save keeps Next disabled after its slide, and the last stage turns it into Quit.
TEST_F(Moves, TheNextButtonOnTheSaveAndResultsStages) {
  Open();
  WalkTo(5);
  EXPECT_FALSE(window->nextButton().Enabled());
  EXPECT_EQ(window->nextButton().Text(), "Next");
  EXPECT_FALSE(window->bypassLUTsReset) << "cleared by the slide's completion on the save stage";
  // Leaving Save would normally stop at a sheet; WalkTo sets the bypass again, so the move goes
  // through.
  WalkTo(7);
  EXPECT_EQ(CurrentIndex(), 7);
  EXPECT_TRUE(window->nextButton().Enabled());
  EXPECT_EQ(window->nextButton().Text(), "Quit");
  window->stepForward();
  EXPECT_EQ(CurrentIndex(), 7) << "nothing after the last stage";
}

// The window in another language: the translation file written into a
// folder of the test's own, the language chosen through LANGUAGE; both go
// back at the end.
class InGerman {
 public:
  // Folder and language must both be set before the reload, which makes them take effect; a window
  // opened earlier would have been built with the old texts.
  explicit InGerman(const std::string& folder) : folder_(folder + "/translations") {
    // Copied into a string, since the pointer from getenv may no longer hold after setenv.
    if (const char* before = std::getenv("LANGUAGE")) before_ = before;
    std::filesystem::create_directories(folder_);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the reload reads it.
    std::ofstream(folder_ + "/de.json") << R"({"Common.NextText": "Weiter", "Common.QuitText": "Beenden"})";
    fw::SetTranslationsFolder(folder_);
    setenv("LANGUAGE", "de", 1);
    fw::ReloadTranslations();
  }
  // Restores the process-wide settings for the tests that follow. A variable that was unset is
  // removed again and not left empty.
  ~InGerman() {
    if (before_) {
      setenv("LANGUAGE", before_->c_str(), 1);
    } else {
      unsetenv("LANGUAGE");
    }
    fw::SetTranslationsFolder("");
    fw::ReloadTranslations();
  }

 private:
  std::string folder_;
  // Empty when the variable was not set, which is different from being set to an empty text.
  std::optional<std::string> before_;
};

TEST_F(Moves, TheNextButtonKeepsTheLanguageAfterEverySlide) {
  // Declared before Open so that the window is built in German, and kept alive to the end of the
  // test.
  InGerman german(folder_);
  Open();
  ASSERT_EQ(window->nextButton().Text(), "Weiter");
  for (int index : {1, 2, 3, 5, 6}) {
    WalkTo(index);
    EXPECT_EQ(window->nextButton().Text(), "Weiter") << kStageTexts[index];
  }
  WalkTo(7);
  EXPECT_EQ(window->nextButton().Text(), "Beenden");
  WalkTo(6);
  EXPECT_EQ(window->nextButton().Text(), "Weiter") << "back from the last stage";
}

struct BackCase {
  int from;
  int to;
};

// Save to Settings is 5 to 3, since Calibration is passed over; Verify also skips Save, 6 to 3.
// From the first stage a step back stays where it is, 0 to 0.
TEST_F(Moves, StepBackPassesOverCalibrationAndFromVerifyOverSave) {
  const BackCase kCases[] = {{5, 3}, {6, 3}, {7, 6}, {4, 3}, {2, 1}, {1, 0}, {0, 0}};
  Open();
  for (const BackCase& c : kCases) {
    WalkTo(c.from);
    ASSERT_EQ(CurrentIndex(), c.from);
    // Set again because arriving at Save cleared it; without it the step back from 5 would stop at
    // the sheet.
    window->bypassLUTsReset = true;
    window->stepBack();
    RunFor(600);
    EXPECT_EQ(CurrentIndex(), c.to) << "back from " << kStageTexts[c.from];
    EXPECT_EQ(StageAt(c.to).Left(), 32);
  }
}

// Clicks on items 4 and 5 must start no operation at all, which is checked before the first click
// that does move.
TEST_F(Moves, BreadcrumbClicksMoveExceptOnCalibrationAndSave) {
  Open();
  ClickStep(4);
  ClickStep(5);
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_TRUE(window->animator->Operations().empty());
  ClickStep(2);
  EXPECT_EQ(CurrentIndex(), 2);
  RunFor(600);
  EXPECT_EQ(StageAt(2).Left(), 32);
  ClickStep(0);
  RunFor(600);
  EXPECT_EQ(CurrentIndex(), 0);
  // The returning stage comes to rest at the same left, 32, as after a forward slide.
  EXPECT_EQ(StageAt(0).Left(), 32);
  EXPECT_EQ(StageAt(2).Left(), 1280) << "a backward move sends the old stage out to the right";
}

// WalkTo(3) goes straight from 0 to 3, so stage 1 has not been placed by a slide and still has its
// embedded left of 0.
TEST_F(Moves, AStageNeverShownStartsABackwardSlideAtItsEmbeddedLeft) {
  Open();
  WalkTo(3);
  window->stepTo(1);
  EXPECT_EQ(StageAt(1).Left(), 0) << "its left is set by the first step";
  // Long enough for the first animator step, which puts the stage on the curve that starts at
  // -1216, left of the window.
  RunFor(17);
  EXPECT_EQ(StageAt(1).Left(), Eased(-1216, 32, 17));
}

struct InstantCase {
  const char* name;
  bool reduceMotion;
  int64_t disableSlide;
};

// Both settings are written for each case, so the first case's reduced motion does not carry over
// into the second.
TEST_F(Moves, WithoutASlideTheStagesLandAtTheFirstStep) {
  const InstantCase kCases[] = {{"reduce motion", true, 0}, {"ombrixDisableMainSlide", false, 1}};
  for (const InstantCase& c : kCases) {
    SCOPED_TRACE(c.name);
    services->reduceMotion = c.reduceMotion;
    Globals::gNewPrefs->SetValue("ombrixDisableMainSlide", c.disableSlide);
    Open();
    // Left over from the previous case's window, as the list belongs to the fixture.
    events.clear();
    RecordStageEvents();
    window->stepForward();
    // Even a slide of length 0 is finished by the animator's first step and not inside
    // stepForward, so the buttons are disabled for a moment.
    EXPECT_FALSE(window->nextButton().Enabled());
    RunFor(graffiti::GraffitiAnimator::kStepMilliseconds);
    EXPECT_EQ(StageAt(0).Left(), -1216);
    EXPECT_EQ(StageAt(1).Left(), 32);
    EXPECT_TRUE(window->nextButton().Enabled());
    EXPECT_TRUE(window->backButton().Enabled());
    EXPECT_EQ(events, (std::vector<std::string>{"hidden 0", "shown 1"}));
    // Closes this case's window and lets its events run before the next Open replaces it.
    window->Close();
    fw::testing::ProcessEvents();
  }
}

// Two slides must not overlap on one stage: the second move first completes the running one, with
// its positions and events, and then starts from a stage at rest.
TEST_F(Moves, ABreadcrumbClickMidSlideFinishesTheSlideThenMovesOn) {
  Open();
  RecordStageEvents();
  window->stepForward();
  RunFor(100);
  // Makes sure the slide is still under way, otherwise the click would test an ordinary move.
  ASSERT_GT(StageAt(1).Left(), 32);
  ClickStep(2);
  EXPECT_EQ(StageAt(0).Left(), -1216) << "the first slide is finished at once";
  EXPECT_EQ(StageAt(1).Left(), 32);
  EXPECT_EQ(StageAt(2).Left(), 1280);
  // The first slide's events have already been sent, and nothing of the second.
  EXPECT_EQ(events, (std::vector<std::string>{"hidden 0", "shown 1"}));
  EXPECT_EQ(CurrentIndex(), 2);
  EXPECT_EQ(SelectedItem(), 2);
  EXPECT_FALSE(window->nextButton().Enabled());

  RunFor(600);
  EXPECT_EQ(StageAt(0).Left(), -1216);
  // The middle stage has gone through both slides: in from the right, then out to the left.
  EXPECT_EQ(StageAt(1).Left(), -1216);
  EXPECT_EQ(StageAt(2).Left(), 32);
  EXPECT_EQ(events, (std::vector<std::string>{"hidden 0", "shown 1", "hidden 1", "shown 2"}));
  EXPECT_TRUE(window->nextButton().Enabled());
  EXPECT_EQ(SelectedItem(), 2);
}

// The current stage, null, an index past the end, a negative index and a step back from the first
// stage must all leave the window as it is.
TEST_F(Moves, AskingForTheCurrentStageOrNoneChangesNothing) {
  Open();
  RecordStageEvents();
  window->SetcurrentStage(window->stack[0]);
  window->SetcurrentStage(nullptr);
  window->stepTo(8);
  window->stepTo(-1);
  window->stepBack();
  RunFor(600);
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_TRUE(window->animator->Operations().empty());
  EXPECT_TRUE(events.empty());
}

// --- the checks before a move ------------------------------------------------------------

class Checks : public Moves {
 protected:
  // Starts with the checks' triggers off, so each test turns on what it is about. Runs after the
  // base SetUp, which makes the world that the display object belongs to.
  void SetUp() override {
    Moves::SetUp();
    Globals::gGamma.SetMonitorType(0);
    Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, 0);
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, 0);
  }
  // On the settings stage, at rest, with the shell's log cleared.
  void OnSettings() {
    Open();
    WalkTo(3);
    // The walk's own calls are dropped, so the log begins with the move under test.
    shell.calls.clear();
  }
  bool AnySheet() const {
    return window->modalKelvinReset || window->modalAmbient || window->modalResetLUTs || window->modalTuneSave;
  }
};

// Two ways to fail: no sensor selected, or one that does not support the monitor. In each round
// just one of the answers is false.
TEST_F(Checks, NoColorimeterReadyStopsTheMove) {
  for (bool ready : {false, true}) {
    shell.sensorReady = ready;
    shell.supportsMonitor = !ready;
    OnSettings();
    window->stepForward();
    RunFor(600);
    EXPECT_EQ(CurrentIndex(), 3);
    // The arguments are true, false and port 0: errors are to be shown, and it is not the second
    // sensor that is asked about.
    EXPECT_EQ(shell.calls.front(), "SensorIsSelected 1 0 0");
    EXPECT_FALSE(AnySheet());
    EXPECT_TRUE(window->nextButton().Enabled()) << "the buttons keep their states";
    window->Close();
    fw::testing::ProcessEvents();
  }
}

// The instructions are shown after both sensor checks have passed, and unlike the sheets they do
// not hold up the move.
TEST_F(Checks, AProjectorGetsItsInstructionsThenTheMoveGoesOn) {
  Globals::gGamma.SetMonitorType(2);
  OnSettings();
  window->stepForward();
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"SensorIsSelected 1 0 0", "SensorSupportsMonitor", "projector instructions"}));
  EXPECT_EQ(CurrentIndex(), 4);
  EXPECT_FALSE(AnySheet());
}

// A stopped move is started again from the beginning, so the checks before the sheet run a second
// time and the instructions are counted twice.
TEST_F(Checks, PresetsStopAtTheirSheetAndTheRepeatShowsTheInstructionsAgain) {
  Globals::gGamma.SetMonitorType(2);
  Globals::gGamma.Set(LumtraProperty::mHasKelvinPresets, 1);
  OnSettings();
  window->stepForward();
  EXPECT_EQ(CurrentIndex(), 3);
  ASSERT_NE(window->modalKelvinReset, nullptr);
  // The breadcrumb is already on 4 while the current stage is still 3.
  EXPECT_EQ(SelectedItem(), 4) << "stepTo selects the item it asked for";
  EXPECT_EQ(StageAt(3).Left(), 32);
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "projector instructions"), 1);
  RunFor(1000);
  window->modalKelvinReset->Close();
  RunFor(1000);
  window->modalKelvinReset = nullptr;

  // Good for one move: it lets the presets check pass once, and the move then clears it.
  window->bypassKelvinReset = true;
  window->stepForward();
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "projector instructions"), 2);
  EXPECT_EQ(CurrentIndex(), 4);
  EXPECT_FALSE(window->bypassKelvinReset) << "cleared by the move";
}

// Settings 1 and 3 both open the sheet, and 3 is turned into 1 on the way.
TEST_F(Checks, RoomLightMeasuredOrFromAMeterOpensTheRoomLightSheet) {
  for (int64_t setting : {1, 3}) {
    Globals::gGamma.Set(LumtraProperty::mAmbientLight, setting);
    OnSettings();
    window->stepForward();
    EXPECT_EQ(CurrentIndex(), 3) << setting;
    EXPECT_NE(window->modalAmbient, nullptr) << setting;
    EXPECT_EQ(Globals::gGamma.Get(LumtraProperty::mAmbientLight), 1) << setting;
    window->Close();
    fw::testing::ProcessEvents();
  }
}

TEST_F(Checks, LeavingSaveAsksUnlessForVerify) {
  Open();
  WalkTo(5);
  window->stepTo(6);
  EXPECT_EQ(CurrentIndex(), 6);
  EXPECT_EQ(window->modalResetLUTs, nullptr);

  RunFor(600);
  // Arriving at Save clears the bypass that WalkTo set, so the next step meets the check.
  WalkTo(5);
  window->stepTo(7);
  EXPECT_EQ(CurrentIndex(), 5);
  EXPECT_NE(window->modalResetLUTs, nullptr);
  // The refused destination is kept, so that the move can be taken up again after the sheet.
  EXPECT_EQ(window->afterModalMoveTo, window->stack[7]);
  EXPECT_EQ(StageAt(5).Left(), 32);
}

TEST_F(Checks, LeavingVerifyWithUnsavedTuningAsksToSaveIt) {
  Open();
  WalkTo(6);
  // Moving one tuning slider is enough to make the stage dirty, and the next line confirms it.
  window->viewProfileStage->containerProofTune().tuneTab().slider(viewProfileTuneModel::kGamma).SetValue(40);
  ASSERT_TRUE(window->viewProfileStage->isDirty());
  window->stepTo(7);
  EXPECT_EQ(CurrentIndex(), 6);
  EXPECT_NE(window->modalTuneSave, nullptr);
  EXPECT_EQ(window->afterModalMoveTo, window->stack[7]);

  // Repeats the move to the remembered stage with the check bypassed. The move itself leaves this
  // flag set, unlike bypassKelvinReset.
  window->bypassSaveTune = true;
  window->SetcurrentStage(window->afterModalMoveTo);
  EXPECT_EQ(CurrentIndex(), 7);
  EXPECT_TRUE(window->bypassSaveTune) << "only the sheet's handlers clear it";
}

// The other stages get their Shown event when the slide completes; this one gets it inside
// stepForward, while it still stands at the right edge.
TEST_F(Checks, TheCalibratingStageIsShownBeforeTheSlideAndNotAfter) {
  OnSettings();
  int shown = 0, leftWhenShown = 0;
  StageAt(4).onShown = [&] {
    ++shown;
    leftWhenShown = StageAt(4).Left();
  };
  window->stepForward();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(leftWhenShown, 1280) << "before the slide starts";
  EXPECT_TRUE(window->calibrationStage->data.SameObject(window->data));
  RunFor(600);
  // The slide's completion must not send the event a second time.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(StageAt(4).Left(), 32);
}

}  // namespace
}  // namespace main_window_test
