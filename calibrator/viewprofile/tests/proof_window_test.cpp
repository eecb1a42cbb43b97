// The proof windows on the real main window over three virtual displays:
// one per display other than the one being calibrated, each inside its
// display's working area with its own calibrated stage and the main
// window's menu bar; unsaved tuning in one holds the main window's move
// until its question is answered, a failed save keeps that window with its
// tuning, and a display that goes away takes its window along.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/OKCancelDialog.h"
#include "displays/displays.h"
#include "fw/application.h"
#include "fw/screens.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "globals/RB_Access.h"
#include "icc/ICCSupportMac.h"
#include "icc/CMSSupport.h"
#include "icc_env.h"
#include "main_window_env.h"
#include "sim/sim.h"
#include "stages/stageViewProfile.h"
#include "texts/Vask3_10_Strings.h"
#include "viewprofile/modalSaveTavrelTune.h"
#include "viewprofile/ombrixProofDialog.h"

namespace {

using Model = viewProfileTuneModel;
using main_window_test::kThreeDisplays;

// Stands in for the running shell and turns commands into strings in the inherited call list, so a
// test can compare which commands arrived and in what order.
class MenuShell : public main_window_test::RecordingShell {
 public:
  // The exit code becomes part of the text, so an expected "DoQuit 0" checks the argument as well
  // as the call.
  void DoQuit(int code) override { calls.push_back("DoQuit " + std::to_string(code)); }
  void DoMenuItemCurves() override { calls.push_back("Curves"); }
  void ShowPreferencesDialog() override { calls.push_back("ShowPreferencesDialog"); }
  void ShowAbout() override { calls.push_back("About"); }
  // Answers from a plain flag that a test flips to drive the enabled state of the launch item.
  bool IsUtilityRunning() override { return utilityRunning; }
  bool utilityRunning = false;
};

class ProofWindow : public main_window_test::MainWindowTest {
 protected:
  const char* Description() const override { return kThreeDisplays; }
  // The running application object too: the saved notice needs it.
  test_world::Options WorldOptions() const override {
    // Built on the base fixture's options, so its display setup stays and one flag changes.
    test_world::Options options = MainWindowTest::WorldOptions();
    options.runningApp = true;
    return options;
  }
  // Answers the "Adjustments Saved" notice a save brings up.
  void AnswerNotice(std::string* text) {
    // The step has to be queued before the save that raises the notice. It copies the text before
    // pressing OK, and the string behind the pointer must still exist when the step runs. The
    // reference cast throws if some other kind of window comes up.
    fw::testing::QueueModalStep([text](fw::Window& w) {
      auto& box = dynamic_cast<OKCancelDialog&>(w);
      *text = box.m_Message().Text();
      box.m_OK().Press();
    });
  }
  // The base setup runs first, so that this fixture's shell is the last one put in place.
  void SetUp() override {
    MainWindowTest::SetUp();
    SetRunningShell(&menuShell);
  }
  void TearDown() override {
    // Cleared here as well as in the test: a failed ASSERT leaves the test early, and the hook
    // captures that test's locals by reference.
    ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
    MainWindowTest::TearDown();
  }
  // The main window at the view-profile stage, the other displays holding
  // profiles of this program.
  void OpenAtViewProfile() {
    Open();
    // The profiles are written before the walk to stage 6, so they already exist when the proof
    // windows are created. The display being calibrated is skipped.
    for (plugins::Lumtra g = Globals::gGammaTracker.GetFirstGammaObject(); !g.IsNil();
         g = Globals::gGammaTracker.GetNextGammaObject(g))
      if (g != Globals::gGamma) {
        // The monitor handle keeps the names apart; a handle of 2 gives "Other2".
        const std::string name = "Other" + std::to_string(g.GetMonitorHandle());
        ASSERT_EQ(plugins::SaveProfileToDisk(g, name, "", 1, true), 0);
      }
    // Index 6 is the view-profile stage. Three displays less the calibrated one leave two windows.
    WalkTo(6);
    ASSERT_EQ(window->tavrelTuneWindows.size(), 2u);
  }
  // Goes from the window to its stage, then through the stage's own container of the same name to
  // the tune tab. The reference points into the live window.
  static viewProfileTavrelTune& Tune(ombrixProofDialog& w) {
    return w.containerProofTune()->containerProofTune().tuneTab();
  }
  static int Sheets(ombrixProofDialog& w) {
    // Counts the modal sheets among the window's direct controls, each adding one. This can reveal
    // a second sheet, which a plain visible flag would not.
    int n = 0;
    for (int i = 0; i < w.ControlCount(); ++i) n += dynamic_cast<TavrelUI::OmbrixModal*>(w.ControlAt(i)) != nullptr;
    return n;
  }
  void Answer(ombrixProofDialog& w, bool save) {
    // The question slides in, so simulated time has to pass before its buttons are clicked. The
    // second wait lets the sheet slide out and the work that follows the answer finish.
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 100);
    ASSERT_NE(w.modal(), nullptr);
    auto& q = dynamic_cast<modalSaveTavrelTune&>(*w.modal()->container());
    fw::testing::Click(save ? q.buttonOK() : q.buttonCancel());
    RunFor(TavrelUI::OmbrixModal::kSlideMilliseconds + 200);
  }
  MenuShell menuShell;
};

TEST_F(ProofWindow, OneOnEachOtherDisplayInsideItsAreaCalibratedAndTitled) {
  OpenAtViewProfile();
  const uint32_t worked = Globals::gGamma.GetMonitorHandle();
  for (const auto& w : window->tavrelTuneWindows) {
    const uint32_t id = w->GammaObject().GetMonitorHandle();
    EXPECT_NE(id, worked);
    EXPECT_EQ(w->Width(), 1280);
    EXPECT_EQ(w->Height(), 644);
    EXPECT_FALSE(w->Resizable());
    EXPECT_FALSE(w->HasCloseButton());
    // Finds the screen the window belongs to by display id, then checks all four edges against
    // that screen's available area.
    for (int s = 0; s < fw::ScreenCount(); ++s)
      if (fw::ScreenAt(s).displayID == id) {
        const fw::Rect area = fw::ScreenAt(s).available, b = w->Bounds();
        EXPECT_GE(b.left, area.left);
        EXPECT_GE(b.top, area.top);
        EXPECT_LE(b.left + b.width, area.left + area.width);
        EXPECT_LE(b.top + b.height, area.top + area.height);
      }
    EXPECT_EQ(w->Title(), ombrixMainWindow::TitleText());
    stageViewProfile* stage = w->containerProofTune();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GammaObject(), w->GammaObject());
    EXPECT_TRUE(stage->IsCalibrated()) << "the shown handling turned it on";
    // With these numbers the stage ends at 20 + 1216 = 1236 of 1280 across and at 73 + 551 = 624
    // of 644 down, so it stays within the window.
    EXPECT_EQ(stage->Left(), 20);
    EXPECT_EQ(stage->Top(), 73);
    EXPECT_EQ(stage->Width(), 1216);
    EXPECT_EQ(stage->Height(), 551);
    EXPECT_EQ(w->imageCompanyLogo().Left(), 1100);
    // The point lies above the stage, which starts at 73, so it samples the window's own surface.
    EXPECT_EQ(main_window_test::Hex(fw::testing::PixelAt(*w, 21, 21)), "#F5F5F5");
    EXPECT_FALSE(w->isDirty());
  }
  EXPECT_EQ(ombrixMainWindow::TitleFor("Tavrel Pro", "6.5"), "Tavrel Pro 6.5") << "no TavrelX: unchanged";
}

// Other displays without a profile: their windows open without a message
// from the library's profile lookup (nothing to match their samples to).
TEST_F(ProofWindow, DisplaysWithoutAProfileOpenTheirWindowsWithoutAMessage) {
  Globals::gRBA.Register(RB_Access::New());  // the library's messages come up as in the application
  Open();
  // Drops whatever opening the main window reported, so the list taken after the walk covers the
  // walk alone.
  fw::testing::TakeModalErrors();
  WalkTo(6);
  const std::vector<std::string> boxes = fw::testing::TakeModalErrors();
  // Reset ahead of the assertions, because a failed ASSERT returns at once and would leave the
  // global registered for later tests.
  Globals::gRBA.reset();
  ASSERT_EQ(window->tavrelTuneWindows.size(), 2u);
  // The streamed text is evaluated on failure alone, so front() is not reached with an empty list.
  EXPECT_TRUE(boxes.empty()) << boxes.size() << " boxes, the first: " << boxes.front();
}

TEST_F(ProofWindow, NoPutsTheStoredTuningBackClosesAndTheMainWindowMovesOn) {
  OpenAtViewProfile();
  // The shared pointer keeps the window object alive after the main window drops it from its list,
  // so it can still be asked whether it closed.
  std::shared_ptr<ombrixProofDialog> dirty = window->tavrelTuneWindows[0];
  const uint32_t id = dirty->GammaObject().GetMonitorHandle();
  // Taken before the slider moves, as the reference for both the live change and the restoration.
  const std::vector<float> stored = icc_test::Loaded(id, 0);
  Tune(*dirty).slider(Model::kGamma).SetValue(30);
  ASSERT_TRUE(dirty->isDirty());
  ASSERT_NE(icc_test::Loaded(id, 0), stored);
  // The step is requested while a proof window is dirty, so it becomes a pending move and the
  // question appears in that window.
  window->stepTo(7);
  EXPECT_EQ(CurrentIndex(), 6) << "held";
  EXPECT_TRUE(window->proofMovePending);
  EXPECT_TRUE(dirty->isModalVisible());
  EXPECT_EQ(Sheets(*dirty), 1);
  window->stepTo(7);
  EXPECT_EQ(Sheets(*dirty), 1) << "a second attempt shows no second sheet";

  Answer(*dirty, false);
  EXPECT_EQ(icc_test::Loaded(id, 0), stored);
  EXPECT_TRUE(dirty->IsClosed());
  // Both windows are gone, including the one that had no changes and was not asked.
  EXPECT_TRUE(window->tavrelTuneWindows.empty());
  // The held move starts by itself once the question is answered; the main window needs its slide
  // time before the index reads 7.
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
  EXPECT_EQ(CurrentIndex(), 7);
}

TEST_F(ProofWindow, AFailedSaveKeepsTheWindowAndTheHeldMoveThenASaveGoesThrough) {
  OpenAtViewProfile();
  std::shared_ptr<ombrixProofDialog> dirty = window->tavrelTuneWindows[0];
  std::string path;
  CMSSupport::GetProfilePath(dirty->GammaObject(), path);
  // The file's bytes, kept to tell a failed save from a successful one.
  const std::vector<uint8_t> before = icc_test::ReadFile(path);
  Tune(*dirty).slider(Model::kGamma).SetValue(30);
  window->stepTo(7);
  ASSERT_TRUE(dirty->isModalVisible());

  // Swaps the four characters of the extension for a suffix: "a.icc" gives "a_temp2.icc".
  const std::string temp2 = path.substr(0, path.size() - 4) + "_temp2.icc";
  // Just before the replacement, the temporary file gives way to a directory of the same name,
  // which makes the save fail at its last step while the profile itself is still untouched.
  ICCSupportMac::testing::SetBeforeReplaceHook([&] {
    std::filesystem::remove(temp2);
    std::filesystem::create_directory(temp2);
  });
  std::string error;
  // Queued before the answer, since the error window comes up during the save.
  test_world::AnswerErrorWindow([&error](DisplayErrorDial& d) { error = d.msg.Text(); });
  Answer(*dirty, true);
  EXPECT_NE(error.find("could not be saved"), std::string::npos) << error;
  EXPECT_FALSE(dirty->IsClosed()) << "the adjustment is not lost";
  EXPECT_FALSE(dirty->isModalVisible());
  EXPECT_TRUE(dirty->isDirty());
  EXPECT_EQ(icc_test::ReadFile(path), before);
  EXPECT_EQ(CurrentIndex(), 6);
  EXPECT_TRUE(window->proofMovePending) << "still held";
  // Hook and directory both have to go, or the second save would meet the same obstacle.
  ICCSupportMac::testing::SetBeforeReplaceHook(nullptr);
  std::filesystem::remove_all(temp2);

  // The sheet closed with the failed save, so another step is what brings the question back.
  window->stepTo(7);
  std::string notice;
  AnswerNotice(&notice);
  Answer(*dirty, true);
  EXPECT_EQ(notice, Vask3_10_Strings::IDS_TavrelTuneAdjustmentsSaved());
  EXPECT_NE(icc_test::ReadFile(path), before) << "saved";
  EXPECT_TRUE(dirty->IsClosed());
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
  EXPECT_EQ(CurrentIndex(), 7);
}

TEST_F(ProofWindow, ARemovedDisplayTakesItsWindowWithoutAQuestion) {
  OpenAtViewProfile();
  std::shared_ptr<ombrixProofDialog> gone = window->tavrelTuneWindows[0];
  std::shared_ptr<ombrixProofDialog> kept = window->tavrelTuneWindows[1];
  // Made dirty on purpose: a clean window would raise no question anyway and the test would prove
  // nothing.
  Tune(*gone).slider(Model::kGamma).SetValue(30);
  const uint32_t id = gone->GammaObject().GetMonitorHandle();
  ASSERT_TRUE(sim::RemoveDisplay(id));
  // The removal takes effect in the windows when the pending events are processed.
  fw::testing::ProcessEvents();
  EXPECT_TRUE(gone->IsClosed());
  EXPECT_EQ(Sheets(*gone), 0);
  EXPECT_FALSE(gone->isDirty());
  ASSERT_EQ(window->tavrelTuneWindows.size(), 1u);
  EXPECT_EQ(window->tavrelTuneWindows[0], kept);
  EXPECT_FALSE(kept->IsClosed());
  // The remaining window is clean, so this step is not held.
  window->stepTo(7);
  RunFor(ombrixMainWindow::kSlideMilliseconds + 100);
  EXPECT_EQ(CurrentIndex(), 7);
}

TEST_F(ProofWindow, ItsMenuBarIsTheMainWindowsAndReachesTheSameCommands) {
  OpenAtViewProfile();
  ombrixProofDialog& w = *window->tavrelTuneWindows[0];
  const std::string app = fw::Application::Current()->Name();
  EXPECT_EQ(fw::testing::MenuBarTitles(w), fw::testing::MenuBarTitles(*window));
  for (const std::string& menu : {std::string("Tools"), std::string("Help")})
    EXPECT_EQ(fw::testing::MenuItemTitles(w, menu), fw::testing::MenuItemTitles(*window, menu)) << menu;
  // The proof window's About names no application; the main window's does.
  EXPECT_EQ(fw::testing::MenuItemTitles(w, app),
            (std::vector<std::string>{"About", "Software Update...", "Preferences...", "Quit"}));
  EXPECT_EQ(fw::testing::MenuItemTitles(*window, app),
            (std::vector<std::string>{"About Tavrel X2", "Software Update...", "Preferences...", "Quit"}));
  // Names, captions, shortcuts, kinds and visibility, item by item.
  const fw::MenuItem mine = w.MenuBar(), theirs = window->MenuBar();
  // Both ways of reaching the menu bar must lead to the same object, not to an equal copy.
  ASSERT_TRUE(mine.SameObject(w.fMenuBarItem()));
  ASSERT_EQ(mine.Count(), theirs.Count());
  for (int m = 0; m < mine.Count(); ++m) {
    EXPECT_EQ(mine.Item(m).Name(), theirs.Item(m).Name());
    EXPECT_EQ(mine.Item(m).Visible(), theirs.Item(m).Visible());
    ASSERT_EQ(mine.Item(m).Count(), theirs.Item(m).Count());
    for (int i = 0; i < mine.Item(m).Count(); ++i) {
      const fw::MenuItem a = mine.Item(m).Item(i), b = theirs.Item(m).Item(i);
      EXPECT_EQ(a.Name(), b.Name());
      // The About caption differs between the two windows, as checked above, so its text is left
      // out; name, shortcut and kind are still compared.
      if (a.Name() != "MenuItemAbout") {
        EXPECT_EQ(a.Text(), b.Text());
      }
      EXPECT_EQ(a.Shortcut(), b.Shortcut());
      EXPECT_EQ(a.ItemKind(), b.ItemKind());
    }
  }
  EXPECT_FALSE(mine.Item(0).Visible()) << "File hidden";
  EXPECT_TRUE(w.launchUtilityItem().SameObject(mine.Item(1).Item(7)));

  menuShell.utilityRunning = true;
  // Choosing the item reports false because it is disabled while the shell says the utility is
  // running.
  EXPECT_FALSE(fw::testing::ChooseMenuItem(w, "MenuItemLaunchUtility"));
  EXPECT_FALSE(w.launchUtilityItem().Enabled());
  menuShell.utilityRunning = false;
  // Called for its effect, not its result: the menu is gone through again with the flag now false,
  // and the item becomes enabled.
  fw::testing::MenuItemTitles(w, "Tools");
  EXPECT_TRUE(w.launchUtilityItem().Enabled());

  menuShell.calls.clear();
  EXPECT_TRUE(fw::testing::ChooseMenuItem(w, "MenuItemCurves"));
  EXPECT_TRUE(fw::testing::ChooseMenuItem(w, "MenuItemQuit"));
  EXPECT_TRUE(fw::testing::ChooseMenuItem(w, "MenuItemAbout"));
  EXPECT_EQ(menuShell.calls, (std::vector<std::string>{"Curves", "DoQuit 0", "About"}));
  EXPECT_TRUE(fw::testing::ChooseMenuItem(w, "MenuItemUserGuide"));
  // The user guide does not go through the shell, so its address is looked up in the services
  // transcript, filtered to the "url" entries.
  std::vector<std::string> urls;
  for (const auto& e : services->Transcript())
    if (e.kind == "url") urls.push_back(e.text);
  EXPECT_EQ(urls, std::vector<std::string>{ombrixMainWindow::HelpLink() + "-userguide"});
  // An address with the file scheme is refused.
  EXPECT_FALSE(ombrixMainWindow::OpenHelpAddress("file:///x"));
}

}  // namespace
