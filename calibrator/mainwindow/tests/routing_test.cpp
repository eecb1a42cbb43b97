// The main window's routing: Next and Back by stage and choice, the stage
// events, display matching in the classic wizard, the display-analysis
// launcher, the one-click jump, the proof windows on other displays and
// closing the window.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/files.h"
#include "fw/screens.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "main_window_env.h"
#include "periphery/PXR_Timer.h"
#include "sim/sim.h"
#include "stages/stageViewProfile.h"
#include "toolkit/panel_selector.h"
#include "toolkit/question_content.h"

namespace main_window_test {
namespace {

// Opens the main window against a recording shell, walks it to a stage, presses a button or raises
// a stage event, and compares the stage index, the button states and the calls the shell recorded.
// Routing holds the shared helpers; Matching, Analysis and ProofWindows build on it with the
// classic wizard, the analysis application's lock and start-up file, and a world of three
// displays. Loops that open several windows drop the old one before the next pass, while the shell
// and the Globals objects carry over. A move sets the stage index at once but keeps the buttons
// disabled until its slide ends, so tests run for kSlide, the slide plus 100 ms, before pressing
// again.
constexpr int64_t kSlide = ombrixMainWindow::kSlideMilliseconds + 100;

class Routing : public MainWindowTest {
 protected:
  TavrelUI::OmbrixPanelSelector& WelcomeTiles() const {
    return *window->stepWelcome().Find<TavrelUI::OmbrixPanelSelector>("routeSelector");
  }
  // The tests rely on the tile order: 0 is calibrate, 1 is soft proof.
  void SelectWelcome(int i) { WelcomeTiles().SetSelectedItem(WelcomeTiles().ItemAt(i)); }
  // Tile 0 is step-by-step calibration, 1 display matching in the wizard, 2 the expert console,
  // which starts the analysis application.
  void SelectWorkflow(int i) {
    auto& tiles = window->workflowStage->workflowSelector();
    tiles.SetSelectedItem(tiles.ItemAt(i));
  }
  void Next() { window->nextButton().Press(); }
  // Compares whole entries, so "soft proof" is not found in "install soft-proof profiles".
  bool Called(const std::string& call) const {
    return std::find(shell.calls.begin(), shell.calls.end(), call) != shell.calls.end();
  }
};

// --- Next and Back --------------------------------------------------------------------------

TEST_F(Routing, TheSoftProofTileShowsTheSoftProofWindowOnTheWelcomeStage) {
  Open();
  SelectWelcome(1);
  // No stage has index -1, so the check below also fails if the hook never runs.
  int shownDuring = -1;
  shell.whileSoftProofShown = [&] { shownDuring = CurrentIndex(); };
  Next();
  // The whole list is compared, so the order counts too: the profiles must be installed before the
  // window is shown.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"install soft-proof profiles", "soft proof"}));
  EXPECT_EQ(shownDuring, 0);
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_TRUE(window->nextButton().Enabled());
}

TEST_F(Routing, NextAndBackByStage) {
  struct Case {
    int from;
    int next;
    int back;
  };
  // The welcome stage with the calibrate tile and the workflow stage with
  // step-by-step calibration move on; Back passes over calibrating and from
  // Verify over Save too.
  const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 1}, {3, 4, 2}, {4, 5, 3}, {5, 6, 3}, {6, 7, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.from));
    Open();
    SelectWelcome(0);
    SelectWorkflow(0);
    WalkTo(c.from);
    Next();
    RunFor(kSlide);
    EXPECT_EQ(CurrentIndex(), c.next);
    // Next has moved the window on, so it is walked back for Back to start from the same stage.
    WalkTo(c.from);
    // Without the bypass, Back from the save stage would stop at the question about resetting the
    // tables, and the index would stay 5.
    window->bypassLUTsReset = true;
    window->backButton().Press();
    RunFor(kSlide);
    EXPECT_EQ(CurrentIndex(), c.back);
    window.reset();
    fw::testing::CloseAllWindows();
  }
  EXPECT_TRUE(shell.calls.empty() || !Called("soft proof"));
}

TEST_F(Routing, NextOnTheWelcomeStageEnablesNextOnlyAfterTheSlide) {
  Open();
  SelectWelcome(0);
  Next();
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_FALSE(window->nextButton().Enabled());
  RunFor(kSlide);
  EXPECT_TRUE(window->nextButton().Enabled());
}

TEST_F(Routing, NextOnResultsQuits) {
  Open();
  WalkTo(7);
  Next();
  EXPECT_EQ(shell.calls, std::vector<std::string>{"DoQuit 0"});
  EXPECT_EQ(CurrentIndex(), 7);
}

TEST_F(Routing, NextOnSettingsWithoutAColorimeterCanBeTriedAgain) {
  Open();
  WalkTo(3);
  // Both presses use the same window, so the failed one must leave nothing behind that blocks the
  // second.
  shell.sensorReady = false;
  Next();
  EXPECT_EQ(CurrentIndex(), 3);
  EXPECT_TRUE(window->nextButton().Enabled()) << "no sheet opened, so Next comes back";
  shell.sensorReady = true;
  Next();
  EXPECT_EQ(CurrentIndex(), 4);
}

TEST_F(Routing, NextStoppedAtASheetStaysDisabledUntilTheSheetCloses) {
  Open();
  WalkTo(3);
  // This property makes the settings stage ask about the display's presets before it moves on, so
  // the press ends in a sheet and not in a slide.
  Globals::gGamma.Set(plugins::LumtraProperty::mHasKelvinPresets, 1);
  Next();
  EXPECT_EQ(CurrentIndex(), 3);
  EXPECT_NE(window->modalKelvinReset, nullptr);
  EXPECT_FALSE(window->nextButton().Enabled());
}

TEST_F(Routing, TheSmallScreenButtonsDoNothingWhileDisabledOrHidden) {
  Open();
  WalkTo(5);
  ASSERT_FALSE(window->nextButton().Enabled()) << "the save stage's gate";
  window->PressNextButton();
  RunFor(kSlide);
  EXPECT_EQ(CurrentIndex(), 5);

  // Raising the stage's event with true opens the gate, which leaves visibility as the one thing
  // that can hold the button back.
  window->saveProfileSelectionChanged(*window->saveStage, true);
  // Enabled but hidden: still nothing.
  window->nextButton().SetVisible(false);
  window->PressNextButton();
  RunFor(kSlide);
  EXPECT_EQ(CurrentIndex(), 5);
  window->nextButton().SetVisible(true);
  window->PressNextButton();
  EXPECT_EQ(CurrentIndex(), 6);
  // Mid-slide both buttons are disabled.
  window->PressBackButton();
  window->PressNextButton();
  EXPECT_EQ(CurrentIndex(), 6);
  RunFor(kSlide);
  window->PressBackButton();
  // Back from Verify lands on the settings stage, 3, passing over both Save and calibrating.
  EXPECT_EQ(CurrentIndex(), 3);
}

// --- stage events ----------------------------------------------------------------------------

TEST_F(Routing, AWorkflowChoiceEnablesNextAndAnEmptyOneChangesNothing) {
  Open();
  WalkTo(1);
  // Next is switched off by hand first, so that finding it enabled afterwards can only be the work
  // of the choice event.
  window->nextButton().SetEnabled(false);
  SelectWorkflow(2);
  EXPECT_EQ(window->selectedWorkflow, ombrixMainWindow::Workflows::ExpertConsole);
  EXPECT_TRUE(window->nextButton().Enabled());
  // Switched off again: an empty selection must neither enable Next nor replace the workflow
  // already chosen.
  window->nextButton().SetEnabled(false);
  window->workflowStage->workflowSelector().SetSelectedItem(nullptr);
  EXPECT_EQ(window->selectedWorkflow, ombrixMainWindow::Workflows::ExpertConsole);
  EXPECT_FALSE(window->nextButton().Enabled());
}

TEST_F(Routing, SaveSelectionSetsNextAndTheBypass) {
  Open();
  WalkTo(5);
  // The false pass comes second, so it shows that the event clears Next and the bypass as well as
  // setting them.
  for (bool value : {true, false}) {
    window->saveProfileSelectionChanged(*window->saveStage, value);
    EXPECT_EQ(window->nextButton().Enabled(), value);
    EXPECT_EQ(window->bypassLUTsReset, value);
  }
}

TEST_F(Routing, ACompletedCalibrationGoesToSaveOrPastIt) {
  for (bool saved : {true, false}) {
    SCOPED_TRACE(saved);
    Open();
    WalkTo(4);
    window->calibrationComplete(*window->calibrationStage, saved);
    RunFor(kSlide);
    EXPECT_EQ(CurrentIndex(), saved ? 6 : 5);
    // With at() a missing entry throws; [] would create one holding false, and the unsaved pass
    // would succeed without the window having recorded anything.
    EXPECT_EQ(window->saveStage->isProfileSaved.at(Globals::gGamma.GetMonitorHandle()), saved);
    window.reset();
    fw::testing::CloseAllWindows();
  }
}

TEST_F(Routing, ACancelledCalibrationStepsBackOrQuitsAOneClickRun) {
  Open();
  WalkTo(4);
  window->calibrationCanceled(*window->calibrationStage);
  RunFor(kSlide);
  EXPECT_EQ(CurrentIndex(), 3);
  EXPECT_TRUE(shell.calls.empty());

  shell.tapwise = true;
  WalkTo(4);
  // Cleared after the walk, so the list compared below holds only what the cancel itself caused.
  shell.calls.clear();
  window->calibrationCanceled(*window->calibrationStage);
  EXPECT_EQ(shell.calls, std::vector<std::string>{"DoQuit 0"});
  EXPECT_EQ(CurrentIndex(), 4);
}

// A one-click run whose display was unplugged: the program stays, back on
// the stage before the run as after any run, to put the display's profile
// table back when it comes back.
TEST_F(Routing, AOneClickRunWhoseDisplayWentAwayStepsBackInsteadOfQuitting) {
  shell.tapwise = true;
  Open();
  WalkTo(4);
  shell.calls.clear();
  // Read before the display is removed, because the same handle is needed to attach it again at
  // the end.
  const uint32_t display = Globals::gGamma.GetMonitorHandle();
  // The missing display is what sets this run apart from the one-click cancel that quits.
  ASSERT_TRUE(sim::RemoveDisplay(display));
  window->calibrationCanceled(*window->calibrationStage);
  RunFor(kSlide);
  EXPECT_TRUE(shell.calls.empty()) << ::testing::PrintToString(shell.calls);
  EXPECT_EQ(CurrentIndex(), 3);
  EXPECT_TRUE(sim::AttachDisplay(display));
}

TEST_F(Routing, JumpIntoCalibrationSetsTheFullCalibrationInAOneClickRun) {
  struct Case {
    bool tapwise, recal, before, after;
  };
  // The columns are tapwise, recal, before and after. In a one-click run the flag ends as the
  // opposite of recal: recal true gives false, recal false gives true. Both of those rows start
  // from the value that must change, so a flag left alone fails them. The other two rows expect
  // the flag to keep its value.
  for (const Case c : {Case{true, true, true, false}, Case{true, false, false, true}, Case{false, false, true, true},
                       Case{false, true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.tapwise) + std::to_string(c.recal));
    shell.tapwise = c.tapwise;
    shell.tapwiseRecal = c.recal;
    Open();
    // Set after opening: the settings stage's type pop-up sets the flag when it opens.
    Globals::gFullCalibration = c.before;
    // Set by hand so that the check after the jump can see it being cleared.
    window->mRoomLightOnHack = true;
    window->JumpIntoCalibration();
    EXPECT_EQ(Globals::gFullCalibration, c.after);
    EXPECT_FALSE(window->IsRoomLightOnHack());
    RunFor(kSlide);
    EXPECT_EQ(CurrentIndex(), 4);
    window.reset();
    fw::testing::CloseAllWindows();
  }
}

// --- display matching --------------------------------------------------------------------------

class Matching : public Routing {
 protected:
  // Leaves the main window hidden, still on the workflow stage, with the wizard showing in its
  // place.
  void StartMatching() {
    Open();
    WalkTo(1);
    SelectWorkflow(1);
    Next();
  }
};

TEST_F(Matching, TheWizardTakesOverAtItsMatchingPageCentredOnTheDisplay) {
  StartMatching();
  ASSERT_NE(shell.wizard, nullptr);
  AppDialog& wizard = *shell.wizard;
  EXPECT_FALSE(window->Visible());
  EXPECT_TRUE(wizard.Visible());
  EXPECT_TRUE(shell.wizardExists);
  EXPECT_EQ(wizard.PagePanel1().CurrentIndex(), 49);
  EXPECT_FALSE(wizard.ShortcutsCombo().Visible());
  const fw::Rect area = fw::ScreenAt(0).available;
  const fw::Rect b = wizard.Bounds();
  // Centres are compared with a tolerance of one, since halving an odd width or height can round.
  EXPECT_NEAR(b.left + b.width / 2, area.left + area.width / 2, 1);
  EXPECT_NEAR(b.top + b.height / 2, area.top + area.height / 2, 1);
  EXPECT_TRUE(window->mCorvasyncHack);
  EXPECT_TRUE(window->nextButton().Enabled());
  EXPECT_EQ(CurrentIndex(), 1);
}

TEST_F(Matching, APageThatRefusesToBeLeftKeepsTheWizardWhereItIs) {
  Open();
  WalkTo(1);
  SelectWorkflow(1);
  // The wizard is created before Next is pressed, so that the test can put its own handler on the
  // first page.
  shell.wizard = AppDialog::Instance();
  // The wizard opens on its first page, 54.
  ASSERT_EQ(shell.wizard->PagePanel1().CurrentIndex(), 54);
  // Returning false refuses to leave the page. The jump to the matching page then fails, but the
  // wizard must still be shown and the main window hidden.
  shell.wizard->PagePanel1().CurrentPage()->onKillActive = [] { return false; };
  Next();
  EXPECT_EQ(shell.wizard->PagePanel1().CurrentIndex(), 54);
  EXPECT_FALSE(window->Visible());
  EXPECT_TRUE(shell.wizard->Visible());
}

TEST_F(Matching, TheBeforeAndAfterPageBringsTheWindowBackOnVerify) {
  StartMatching();
  // This way out of the wizard also closes it, moves to Verify and clears mCorvasyncHack; closing
  // the wizard by hand leaves that flag set and the stage at 1.
  window->JumpIntoTavrelProof();
  EXPECT_TRUE(Called("wizard closed"));
  EXPECT_EQ(shell.wizard, nullptr);
  EXPECT_FALSE(shell.wizardExists);
  EXPECT_TRUE(window->Visible());
  EXPECT_FALSE(window->mCorvasyncHack);
  RunFor(kSlide);
  EXPECT_EQ(CurrentIndex(), 6);
}

TEST_F(Matching, ClosingTheWizardBringsTheWindowBackOnTheWorkflowStage) {
  StartMatching();
  shell.wizard->Close();
  fw::testing::ProcessEvents();
  EXPECT_TRUE(window->Visible());
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_TRUE(window->nextButton().Enabled());
  EXPECT_TRUE(window->mCorvasyncHack);
}

// --- display analysis ------------------------------------------------------------------------------

// Holds the analysis application's lock in a process of its own until
// released. The child makes only system calls: it is a copy of a process
// with many threads.
class LockHolder {
 public:
  // Two pipes tie the processes together: ready carries the child's '1' or '0' once it has tried
  // for the locks, and release keeps it waiting. The constructor returns only after reading the
  // report, so the lock is already held when the test goes on.
  LockHolder() {
    const std::string path = fw::NamedLock(PXR_Timer::kAnalysisLock).Path();
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) ADD_FAILURE() << "pipe";
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      // The child must not keep a copy of the write end: its read below ends only when no process
      // has that end open, and Release would otherwise wait for ever.
      close(release[1]);
      const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      // Both locks of a holder: the flock, and the record lock a look sees.
      struct flock mark {};
      // The empty braces leave l_start and l_len at 0, which together with SEEK_SET covers the
      // whole file, and l_pid at 0, which F_OFD_SETLK requires.
      mark.l_type = F_WRLCK;
      mark.l_whence = SEEK_SET;
      const char ok =
          fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && fcntl(fd, F_OFD_SETLK, &mark) == 0 ? '1' : '0';
      // _exit ends the child without running exit handlers or flushing stream buffers copied from
      // the test process.
      if (write(ready[1], &ok, 1) != 1) _exit(2);
      char c;
      // Blocks until the parent closes its end. The read then returns 0, which is end of file and
      // not an error, and the child exits with 0; its locks go with its descriptor.
      if (read(release[0], &c, 1) < 0) _exit(3);
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    release_ = release[1];
    char ok = 0;
    // The read waits for the child's one byte. It returns 0 if the child died before reporting,
    // and that counts as a failure too.
    if (read(ready[0], &ok, 1) != 1 || ok != '1') ADD_FAILURE() << "the helper could not take the lock";
    close(ready[0]);
  }
  ~LockHolder() { Release(); }
  // Closing the pipe lets the child run to its end, and waitpid makes sure it is gone, and its
  // locks with it, before the test looks again. Setting pid_ to -1 makes a second call do nothing,
  // so a test may release early and the destructor can still call this.
  void Release() {
    if (pid_ <= 0) return;
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

class Analysis : public Routing {
 protected:
  void SetUp() override {
    // The analysis lock is in the world's runtime folder, which no other run
    // on the machine shares.
    Routing::SetUp();
    // The programs' folder lies in the test's own folder and starts without the analysis program;
    // a test that needs it calls InstallProgram.
    programs_ = folder_ + "/bin";
    std::filesystem::create_directories(programs_);
    fw::SetApplicationFolders(programs_, folder_ + "/share");
    DisplayInfo::AppendRecord(Globals::gGamma);
    // The line end inside the name is deliberate: it must be gone from the start-up line, where
    // the name has to read "StudioLeft".
    DisplayInfo::SetValue(Globals::gGamma, "DisplayName", "Studio\r\nLeft");
    DisplayInfo::SetValue(Globals::gGamma, "SensorMode", "3");
  }
  void TearDown() override {
    // The records are held outside the fixture, so they are cleared here and do not reach the next
    // test.
    DisplayInfo::ClearStore();
    Routing::TearDown();
  }
  // The executable the bundle name names: the built "TavrelX2PXR" in the
  // programs' folder.
  void InstallProgram() {
    std::filesystem::create_symlink(TAVRELX2PXR_PROGRAM, programs_ + "/TavrelX2PXR");
    // is_regular_file follows the link, so a link whose target was never built stops the test
    // setup here and not later as a puzzling launch error.
    ASSERT_TRUE(std::filesystem::is_regular_file(programs_ + "/TavrelX2PXR"));
  }
  void StartAnalysis() {
    Open();
    WalkTo(1);
    SelectWorkflow(2);
    Next();
  }
  // A missing file gives an empty string, because a stream that failed to open has nothing to
  // copy.
  static std::string StartupFileText() {
    std::ifstream in(PXR_Timer::StartupFile().Path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string programs_;
};

TEST_F(Analysis, TheProgramNameFollowsTheApplicationsName) {
  EXPECT_EQ(PXR_Timer::AnalysisProgramName(), "Tavrel X2 PXR.app");
  // The bundle name "Tavrel X2 PXR.app" turns into the file name "TavrelX2PXR": the blanks and the
  // ending are dropped.
  EXPECT_EQ(PXR_Timer::AnalysisProgram().Path(), programs_ + "/TavrelX2PXR");
}

TEST_F(Analysis, TheStartupLineHoldsThePlaceTheNameWithoutLineEndsAndTheSensorMode) {
  InstallProgram();
  StartAnalysis();
  const fw::Rect b = window->Bounds();
  EXPECT_EQ(StartupFileText(), std::to_string(b.left) + "," + std::to_string(b.top) + ",StudioLeft,3");
  // Only the line end is taken out of the name. The comma stays, so "A,\nB" becomes "A,B" within
  // the line.
  EXPECT_EQ(PXR_Timer::StartupLine(5, -7, "A,\nB", "1"), "5,-7,A,B,1");
  std::vector<fw::TranscriptEntry> launches;
  for (const auto& e : services->Transcript())
    if (e.kind == "launch") launches.push_back(e);
  // An ASSERT, because the lines below read the first entry and an empty list has none.
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].text, programs_ + "/TavrelX2PXR");
  EXPECT_TRUE(launches[0].details.empty());
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_TRUE(window->nextButton().Enabled());
}

TEST_F(Analysis, TheWindowHidesWhileTheAnalysisApplicationHoldsItsLock) {
  InstallProgram();
  // Stands in for the running analysis application. It is made before the start, so the lock is
  // held by the time the window first looks.
  LockHolder holder;
  StartAnalysis();
  EXPECT_TRUE(window->Visible()) << "the first look comes after ten seconds";
  RunFor(PXR_Timer::kFirstLookMilliseconds + 100);
  EXPECT_FALSE(window->Visible());
  // Time for about three more looks, each finding the lock still held, so the window must not come
  // back early.
  RunFor(3 * PXR_Timer::kLookAgainMilliseconds);
  EXPECT_FALSE(window->Visible());
  holder.Release();
  // The window notices the release only at its next look, so one whole interval and a little more
  // has to pass.
  RunFor(PXR_Timer::kLookAgainMilliseconds + 100);
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(window->Active());
  EXPECT_EQ(CurrentIndex(), 1);
}

TEST_F(Analysis, AMissingProgramIsReportedAndLeavesNextEnabled) {
  std::string shown;
  // Queued before Next is pressed: the error window is modal, so the press does not return until
  // something has closed it.
  fw::testing::QueueModalStep([&shown](fw::Window& w) {
    auto& dialog = dynamic_cast<DisplayErrorDial&>(w);
    shown = dialog.msg.Text();
    fw::testing::Click(dialog.PB_OK1);
  });
  StartAnalysis();
  EXPECT_EQ(shown, "Advanced Analysis could not be performed at this time (missing PXR components).");
  EXPECT_TRUE(window->nextButton().Enabled());
  EXPECT_EQ(CurrentIndex(), 1);
  // A failed launch must leave no start-up file behind.
  EXPECT_FALSE(std::filesystem::exists(PXR_Timer::StartupFile().Path()));
}

// --- proof windows on three displays -----------------------------------------------------------------

class ProofWindows : public Routing {
 protected:
  const char* Description() const override { return kThreeDisplays; }
  // The running application object too: a save's notice needs it.
  test_world::Options WorldOptions() const override {
    test_world::Options options = Routing::WorldOptions();
    options.runningApp = true;
    return options;
  }
  std::vector<uint32_t> ProofDisplays() const {
    std::vector<uint32_t> ids;
    for (const auto& w : window->tavrelTuneWindows) ids.push_back(w->GammaObject().GetMonitorHandle());
    return ids;
  }
  // Answers the proof window's own save-tuning sheet and lets it slide out.
  void AnswerSheet(ombrixProofDialog& proof, bool save) {
    for (int i = 0; i < proof.ControlCount(); ++i)
      if (auto* sheet = dynamic_cast<TavrelUI::OmbrixModal*>(proof.ControlAt(i))) {
        auto& question = dynamic_cast<TavrelUI::QuestionContent&>(*sheet->container());
        (save ? question.confirmButton() : question.cancelButton()).Press();
      }
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 200);
  }
};

TEST_F(ProofWindows, VerifyOpensOneCentredOnEachOtherDisplay) {
  Open();
  ASSERT_EQ(Globals::gGammaTracker.GetCount(), 3);
  WalkTo(6);
  // Three displays less the one being worked on leaves two windows.
  ASSERT_EQ(window->tavrelTuneWindows.size(), 2u);
  const uint32_t worked = Globals::gGamma.GetMonitorHandle();
  for (const auto& w : window->tavrelTuneWindows) {
    const uint32_t id = w->GammaObject().GetMonitorHandle();
    EXPECT_NE(id, worked);
    EXPECT_EQ(w->DisplayID(), id);
    EXPECT_TRUE(w->Visible());
    EXPECT_FALSE(w->IsModal());
    // Screens are matched by display ID, since the order of the windows says nothing about the
    // order of the screens.
    for (int s = 0; s < fw::ScreenCount(); ++s)
      if (fw::ScreenAt(s).displayID == id) {
        const fw::Rect area = fw::ScreenAt(s).available;
        const fw::Rect b = w->Bounds();
        EXPECT_NEAR(b.left + b.width / 2, area.left + area.width / 2, 1);
        EXPECT_NEAR(b.top + b.height / 2, area.top + area.height / 2, 1);
      }
  }
}

TEST_F(ProofWindows, LeavingWithUnsavedTuningAsksInThatWindowThenMoves) {
  Open();
  // Profiles of this program on the other displays, so that the save goes
  // through.
  for (plugins::Lumtra g = Globals::gGammaTracker.GetFirstGammaObject(); !g.IsNil();
       g = Globals::gGammaTracker.GetNextGammaObject(g))
    if (g != Globals::gGamma) {
      ASSERT_EQ(plugins::SaveProfileToDisk(g, "Other" + std::to_string(g.GetMonitorHandle()), "", 1, true), 0);
    }
  WalkTo(6);
  ASSERT_EQ(window->tavrelTuneWindows.size(), 2u);
  // These copies keep both dialogs alive after the window drops them from its list, so that
  // IsClosed can still be asked.
  std::shared_ptr<ombrixProofDialog> dirty = window->tavrelTuneWindows[0];
  std::shared_ptr<ombrixProofDialog> clean = window->tavrelTuneWindows[1];
  // Moving one slider away from its neutral value is enough to make this window's tuning unsaved.
  dirty->containerProofTune()->containerProofTune().tuneTab().slider(viewProfileTuneModel::kGamma).SetValue(40);
  // The move is held at stage 6: the untouched window closes at once, while the changed one stays
  // open with its question.
  window->stepTo(7);
  EXPECT_EQ(CurrentIndex(), 6);
  EXPECT_TRUE(clean->IsClosed());
  EXPECT_FALSE(dirty->IsClosed());
  EXPECT_TRUE(dirty->isModalVisible());
  EXPECT_EQ(window->tavrelTuneWindows.size(), 1u);

  // The confirmed save ends in a modal notice, so its OK has to be queued before the sheet is
  // answered.
  fw::testing::QueueModalStep([](fw::Window& w) { dynamic_cast<OKCancelDialog&>(w).m_OK().Press(); });
  AnswerSheet(*dirty, true);
  EXPECT_TRUE(dirty->IsClosed());
  EXPECT_TRUE(window->tavrelTuneWindows.empty());
  RunFor(kSlide);
  EXPECT_EQ(CurrentIndex(), 7) << "the move first asked for";
  // The waiting move has been used up, so a later close cannot set it off again.
  EXPECT_FALSE(window->proofMovePending);
}

TEST_F(ProofWindows, AWindowClosedByHandChangesNoStage) {
  Open();
  WalkTo(6);
  // A stale destination of an earlier question.
  window->afterModalMoveTo = window->stack[2];
  std::shared_ptr<ombrixProofDialog> first = window->tavrelTuneWindows[0];
  std::shared_ptr<ombrixProofDialog> second = window->tavrelTuneWindows[1];
  fw::testing::CloseAsUser(*first);
  EXPECT_TRUE(first->IsClosed());
  EXPECT_TRUE(second->IsClosed()) << "the others close too";
  EXPECT_TRUE(window->tavrelTuneWindows.empty());
  RunFor(kSlide);
  // An index of 2 here would mean that the close had followed the stored destination.
  EXPECT_EQ(CurrentIndex(), 6);
}

TEST_F(Routing, OneDisplayOpensNoProofWindow) {
  Open();
  WalkTo(6);
  EXPECT_TRUE(window->tavrelTuneWindows.empty());
}

TEST_F(Routing, AChangedDisplayGoesToTheViewProfileStage) {
  Open();
  WalkTo(2);
  window->displayChanged();
  // The object must reach this stage even though the window is on stage 2 when the display
  // changes.
  EXPECT_EQ(window->viewProfileStage->GammaObject(), Globals::gGamma);
}

// --- closing -------------------------------------------------------------------------------------

TEST_F(Routing, ClosingTheWindowQuitsOnEveryStageWithoutAsking) {
  for (int stage : {0, 3, 4, 6, 7}) {
    SCOPED_TRACE(stage);
    // The shell lives through all the passes, so its list and its quitting flag are reset in each
    // one. With quitting left at true the window would close without recording a quit.
    shell.calls.clear();
    shell.quitting = false;
    Open();
    WalkTo(stage);
    if (stage == 4) window->stepTo(3);  // mid-slide, as a calibration would run
    fw::testing::CloseAsUser(*window);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(shell.calls, std::vector<std::string>{"DoQuit 0"});
    window.reset();
  }
}

TEST_F(Routing, ClosingWhileQuittingStartsNoSecondQuit) {
  Open();
  // Set before the close, as if the program were already on its way out; the window must still
  // close but must not call DoQuit.
  shell.quitting = true;
  fw::testing::CloseAsUser(*window);
  EXPECT_TRUE(window->IsClosed());
  EXPECT_TRUE(shell.calls.empty());
}

}  // namespace
}  // namespace main_window_test
