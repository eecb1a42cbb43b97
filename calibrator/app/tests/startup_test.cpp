// The main application's start-up driven through App::Event_Open on the
// virtual displays: the order of its steps, the splash, the main window,
// the counters and keys it writes, the first-run prompts and the checks that
// go to the (local) update server; the one-click hand-off with its files and
// failures; the single-instance lock; the menu bar it prepares.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/AlertDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "fw/application.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "infowindows/Utility.h"
#include "mainwindow/ombrixMainWindow.h"
#include "online/ConsentPrompts.h"
#include "fw/screens.h"
#include "periphery/MenuBarLargeDunmor.h"
#include "periphery/SplashScreen.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "proofviews/MyPictureFactoryMBS.h"
#include "settingsdialogs/PreferencesDialog.h"
#include "startup_env.h"
#include "wizardframe/NetbookControls.h"

namespace {

using shell_test::LockHolder;
using startup_test::RecordingApp;
using startup_test::StartupTest;

// An item that is absent counts as 0, so the tests use this one helper both for how often
// something happened and for its not happening at all.
int64_t Count(const std::vector<std::string>& list, const std::string& item) {
  return std::count(list.begin(), list.end(), item);
}

// The index found here is used on fStepTicks, which the tests read as running parallel to
// fStepsRun: entry i holds the tick noted for step i. A name that never ran fails the test with
// that name in the message.
size_t StepIndex(const App& app, const std::string& name) {
  const auto at = std::find(app.fStepsRun.begin(), app.fStepsRun.end(), name);
  EXPECT_NE(at, app.fStepsRun.end()) << name;
  return static_cast<size_t>(at - app.fStepsRun.begin());
}

// The next modal window is a consent prompt: note which, answer Yes or No.
void AnswerPrompt(std::vector<std::string>* seen, bool yes) {
  // The step is only queued here and runs later, when a modal window opens, so the vector behind
  // seen must outlive the Event_Open call that follows. Prompts are answered in the order they
  // were queued.
  fw::testing::QueueModalStep([seen, yes](fw::Window& w) {
    // Casting to a reference throws std::bad_cast when some other window comes up, so a wrong
    // window cannot pass for a prompt.
    auto& prompt = dynamic_cast<ConsentPrompt&>(w);
    seen->push_back(prompt.PreferenceKey());
    fw::testing::Click(yes ? prompt.PB_OK() : prompt.PB_Cancel2());
  });
}

// Fixture for starts that should meet no questions: with firstRun and SU_Check both False, neither
// the first-run prompts nor the update check gets in the way. A test that wants either one sets
// the preference back before it calls NewApp.
class NormalStartTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetPref("firstRun", "False");
    SetPref("SU_Check", "False");
  }
};

TEST_F(NormalStartTest, RunsEveryStepInOrderAndShowsTheMainWindowOnTheCurrentDisplay) {
  // Working on the second display makes the DisplayID check below meaningful; a window that merely
  // opened on the main display would fail it.
  MakeCurrentDisplay(dialogs_test::kSecondDisplay);
  RecordingApp& a = NewApp();
  a.Event_Open();
  EXPECT_EQ(a.fStepsRun, App::kStartupSteps());
  // The comparison above takes its expected list from App itself, so a step dropped from that list
  // would go unnoticed there. The fixed count catches it, and has to be changed along with the
  // list.
  EXPECT_EQ(App::kStartupSteps().size(), 40u);
  EXPECT_TRUE(a.quitCodes.empty());
  EXPECT_TRUE(a.HasFinishedOpen());

  // The splash stayed up more than 120 ticks and is gone.
  const int32_t shown = a.fStepTicks[StepIndex(a, "SplashMinimum")];
  const int32_t closed = a.fStepTicks[StepIndex(a, "CloseSplash")];
  EXPECT_GT(closed - shown, App::kSplashTicks);
  EXPECT_EQ(a.fSplash, nullptr);

  ASSERT_NE(a.fMainWindow, nullptr);
  EXPECT_EQ(a.AppDialogOmbrix, a.fMainWindow.get());
  EXPECT_TRUE(a.fMainWindow->Visible());
  EXPECT_EQ(a.fMainWindow->DisplayID(), dialogs_test::kSecondDisplay);
  // Jumping into calibration belongs to the one-click start; a normal start shows the window and
  // leaves it at rest.
  EXPECT_EQ(a.fMainWindow->JumpIntoCalibrationCalls(), 0);
  EXPECT_EQ(a.mMainAppWindow, nullptr);

  EXPECT_EQ(Pref("startupCounter"), "1");
  for (const char* key : App::kStartupDontShowAgainKeys) EXPECT_EQ(Pref(key), "True") << key;
  EXPECT_TRUE(a.isCalibrationOn);
  EXPECT_TRUE(a.fIsWizard);
  EXPECT_TRUE(a.fIsHighSierraOrLater);
  EXPECT_EQ(a.fIndexWideLED, 0);
  EXPECT_EQ(a.m_displayType, 2);
  EXPECT_TRUE(a.fMutexEntered);
  // What's new and the make-and-model list were asked; the update check is off.
  const std::vector<std::string> kinds = RequestKinds();
  EXPECT_EQ(Count(kinds, "whatsnew"), 1);
  EXPECT_EQ(Count(kinds, "update"), 0);
  EXPECT_EQ(Count(kinds, "monitorlist"), 1);

  // The next start counts on.
  a.DoQuit();
  NewApp().Event_Open();
  EXPECT_EQ(Pref("startupCounter"), "2");
}

TEST_F(NormalStartTest, TheSplashShowsTheApplicationsNameAndVersion) {
  auto splash = fw::NewWindow<SplashScreen>();
  splash->Show();
  EXPECT_EQ(splash->Title(), "Tavrel X2 " + Utils::GetApplicationVersion());
  EXPECT_TRUE(splash->m_Copyright.Visible());
  EXPECT_TRUE(splash->m_LSTAR.Visible());
  const fw::Rect screen = fw::ScreenAt(0).bounds;
  // Both sides halve with integer division, so the check is on the middle pixel of the splash
  // against that of the screen.
  EXPECT_EQ(splash->Left() + splash->Width() / 2, screen.left + screen.width / 2);
  // A quarter of the free height lies above the splash. On a screen 1080 high, a splash 480 high
  // would sit (1080 - 480) / 4 = 150 below the screen's top.
  EXPECT_EQ(splash->Top(), screen.top + (screen.height - splash->Height()) / 4);
  Grab(*splash, "splash");
  NewApp().Event_Open();
  Grab(*app->fMainWindow, "main-window-at-start");
}

TEST_F(NormalStartTest, FirstRunPromptsComeOnceAndTheirAnswersGateTheUpdateCheck) {
  SetPref("firstRun", "True");
  SetPref("SU_Check", "True");
  std::vector<std::string> seen;
  // The first queued answer meets the SU_Check prompt and the second the shareInformation prompt;
  // the expected list below pins that order. The No overrides the True stored just above, which is
  // why no update request is made.
  AnswerPrompt(&seen, false);  // no automatic update checks
  AnswerPrompt(&seen, true);
  NewApp().Event_Open();
  EXPECT_EQ(seen, (std::vector<std::string>{"SU_Check", "shareInformation"}));
  EXPECT_EQ(Pref("firstRun"), "False");
  EXPECT_EQ(Count(RequestKinds(), "update"), 0);

  app->DoQuit();
  // SU_Check is turned on by hand because the No answer was given at the first start. With
  // firstRun now False the prompts stay away, and the update request must come from the stored
  // preference alone.
  SetPref("SU_Check", "True");
  NewApp().Event_Open();
  EXPECT_EQ(seen.size(), 2u);  // no prompt on the second start
  // The count was 0 after the first start, so whatever is found here was sent by the second.
  EXPECT_GT(Count(RequestKinds(), "update"), 0);
}

TEST_F(NormalStartTest, BacklightTypeOutsideTheCodesBecomesWideLED) {
  // The cases sit at the edges of the accepted codes: 0 and 4 are kept as stored, while 5, 6 and
  // -1 fall outside and become 2.
  struct Case {
    const char* stored;
    int64_t type;
  } cases[] = {{"0", 0}, {"4", 4}, {"5", 2}, {"6", 2}, {"-1", 2}};
  for (const Case& c : cases) {
    SetPref("backlightType", c.stored);
    NewApp().Event_Open();
    EXPECT_EQ(app->m_displayType, c.type) << c.stored;
    // Each round quits its application so that the lock is free for the start in the next round.
    app->DoQuit();
  }
}

TEST_F(NormalStartTest, TheClassicMenuBarIsPreparedForItsHandlers) {
  NewApp().Event_Open();
  const fw::MenuItem& bar = app->fMbar;
  // An empty name in these lists stands for a separator. The comparison covers the order of the
  // items and the places of the separators as well as the names.
  struct Item {
    const char* menu;
    std::vector<std::string> names;
  } menus[] = {
      {"FileMenu", {"MenuItemSaveTargetAs", "", "MenuItemPreferences", "MenuItemRenameDisplay", "", "FileQuit"}},
      {"MenuTools",
       {"MenuItemCurves", "MenuItemInformation", "MenuItemColorimeter", "MenuItemHistory", "", "MenuItemEditCurves",
        "", "MenuItem_LaunchUtility"}},
      {"MenuHelp", {"MenuItemWhatsNew", "MenuItemVideoHelp", "MenuItemAbout", "MenuItemSoftwareUpdate"}},
  };
  // The loop below looks menus up by name and would not notice an additional one, so the number of
  // menus is checked first.
  ASSERT_EQ(bar.Count(), 3);
  for (const Item& m : menus) {
    const fw::MenuItem menu = bar.Child(m.menu);
    ASSERT_FALSE(menu.IsNil()) << m.menu;
    std::vector<std::string> names;
    for (int i = 0; i < menu.Count(); ++i) names.push_back(menu.Item(i).IsSeparator() ? "" : menu.Item(i).Name());
    EXPECT_EQ(names, m.names) << m.menu;
  }
  EXPECT_EQ(bar.FindItem("MenuItemSaveTargetAs").Shortcut(), "Cmd+S");
  EXPECT_EQ(bar.FindItem("MenuItemPreferences").Shortcut(), "Cmd+,");
  EXPECT_EQ(bar.FindItem("FileQuit").Shortcut(), "Cmd+Q");
  EXPECT_EQ(bar.FindItem("MenuItemVideoHelp").Text(), "Learn More About Tavrel X2");
  EXPECT_EQ(bar.FindItem("MenuItemWhatsNew").Text(), "What's New...");
  EXPECT_EQ(app->fMenuItemLaunchUtility.Text(), "Launch TavrelUtility");
  // Identity is checked here, not equal text: the application's field has to refer to the very
  // item in the bar, or changes made through the field would not show in the menu.
  EXPECT_TRUE(app->fMenuItemLaunchUtility.SameObject(bar.FindItem("MenuItem_LaunchUtility")));
  // The globals point at the bar's menus; the bar has no Action and Go menus.
  ASSERT_NE(Globals::FileMenu, nullptr);
  EXPECT_TRUE(Globals::FileMenu->SameObject(bar.Child("FileMenu")));
  ASSERT_NE(Globals::MenuTools, nullptr);
  ASSERT_NE(Globals::MenuHelp, nullptr);
  EXPECT_EQ(Globals::MenuAction, nullptr);
  EXPECT_EQ(Globals::MenuGo, nullptr);
  EXPECT_EQ(Globals::MenuItemHelp, nullptr);
  EXPECT_EQ(Globals::MenuItemAssistant, nullptr);
  // Destroying the application must clear the globals. The reference bar points into the
  // application, so nothing may use it after this line.
  app.reset();
  EXPECT_EQ(Globals::FileMenu, nullptr);  // never left pointing into a gone object
}

TEST_F(NormalStartTest, TheProgramModeChoosesTheMenuBarAndOnlyAToolsMenuGetsTheLaunchItem) {
  struct Case {
    const char* programMode;
    const char* bar;
    bool tools;
  };
  // Neither of these bars has a Tools menu, so both rounds expect a null Globals::MenuTools and a
  // nil launch item. The bar that does have one is covered by the test above.
  for (const Case& c : {Case{"1", "MenuBarMediumMacDunmor", false}, Case{"0", "MenuBarSmallMacDunmor", false}}) {
    SCOPED_TRACE(c.programMode);
    SetPref("programMode", c.programMode);
    NewApp().Event_Open();
    EXPECT_EQ(app->fMbar.Name(), c.bar);
    EXPECT_EQ(Globals::MenuTools != nullptr, c.tools);
    EXPECT_TRUE(app->fMenuItemLaunchUtility.IsNil()) << "no Tools menu, no launch item";
    EXPECT_TRUE(app->fMbar.FindItem("MenuItem_LaunchUtility").IsNil());
    // The bar for mode 0 has a Go menu and no File menu, the reverse of the classic bar, so the
    // globals must follow the bar that was chosen and not a fixed set.
    if (std::string(c.programMode) == "0") {
      ASSERT_NE(Globals::MenuGo, nullptr);
      EXPECT_TRUE(Globals::MenuGo->SameObject(app->fMbar.Child("MenuGo")));
      EXPECT_EQ(Globals::FileMenu, nullptr);
    }
    app->DoQuit();
  }
}

TEST_F(NormalStartTest, CtrlQInTheMainWindowQuitsInOrder) {
  NewApp().Event_Open();
  ASSERT_NE(app->fMainWindow, nullptr);
  // Events left over from start-up are handled first, so the key press reaches a settled window.
  fw::testing::ProcessEvents();
  fw::testing::PressKey(*app->fMainWindow, "q", true);
  fw::testing::ProcessEvents();
  // The whole list is compared, so quitting twice would fail as surely as a code other than 0.
  EXPECT_EQ(app->quitCodes, std::vector<int>{0});
  EXPECT_FALSE(app->fMutexEntered && app->fMutex);
}

TEST_F(NormalStartTest, TheMaintenanceWindowSetsSettingsAsideAndStartUpBeginsAfresh) {
  const std::string prefsFolder =
      PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
  std::filesystem::create_directories(prefsFolder + "/DisplayInformation");
  // The note marks the old record folder. At the end it tells the folder set aside from the fresh
  // one of the same name.
  WriteFile(prefsFolder + "/DisplayInformation/note.txt", "kept");
  ASSERT_TRUE(std::filesystem::exists(prefsFolder + "/Preferences.xml"));
  services_->modifiers.meta = true;
  size_t beepsBefore = 0;
  std::string title, info, status;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& maintenance = dynamic_cast<Utility&>(w);
    // Counting inside the window shows that the beep sounded before the window was up, not at some
    // later step.
    beepsBefore = Entries("beep").size();
    title = maintenance.Title();
    info = maintenance.m_Info.Text() + "|" + maintenance.m_Status.Text();
    fw::testing::Click(maintenance.m_DeletePrefs);
    // The status is read straight after each click, because the second deletion writes to the same
    // text. The two readings are joined, so "0" after each gives the "00" expected below.
    status = maintenance.m_Status.Text();
    fw::testing::Click(maintenance.m_DeleteDisplayInfo);
    status += maintenance.m_Status.Text();
    // The key is let go before the window closes, so the rest of start-up runs as if it were not
    // held.
    services_->modifiers.meta = false;
    fw::testing::Click(maintenance.m_DoneButton);
  });
  // The preferences are the defaults again: the first-run prompts come.
  std::vector<std::string> seen;
  // These answers are queued after the maintenance step because the steps are used up in order,
  // and the maintenance window opens before the prompts.
  AnswerPrompt(&seen, false);
  AnswerPrompt(&seen, true);
  NewApp().Event_Open();
  EXPECT_EQ(beepsBefore, 1u);
  EXPECT_EQ(title, "Tavrel X2 " + Utils::GetApplicationVersion());
  // Only the separator is left, so both the info and the status text were empty before anything
  // was clicked.
  EXPECT_EQ(info, "|");
  EXPECT_EQ(status, "00");
  EXPECT_TRUE(app->HasFinishedOpen());
  EXPECT_EQ(seen.size(), 2u);
  // Beside the dated items start-up wrote a fresh preference file and
  // record folder.
  std::string keptPrefs, keptRecords;
  for (const auto& entry : std::filesystem::directory_iterator(prefsFolder)) {
    const std::string name = entry.path().filename().string();
    // The space at the end of the prefix matters: it matches the dated copy but not the fresh
    // Preferences.xml, which lies in the same folder. The same holds for the record folder below.
    if (name.starts_with("Preferences.xml ")) keptPrefs = name;
    if (name.starts_with("DisplayInformation ")) keptRecords = name;
  }
  EXPECT_FALSE(keptPrefs.empty());
  // The date and time differ from run to run, so only the length is compared with a sample: 18
  // characters of name, a space, 10 of date, a space and 6 of time make 36.
  EXPECT_EQ(keptRecords.size(), std::string("DisplayInformation 2024-05-01 102030").size()) << keptRecords;
  EXPECT_EQ(keptPrefs.find(':'), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(prefsFolder + "/" + keptRecords + "/note.txt"));
  EXPECT_TRUE(std::filesystem::exists(prefsFolder + "/Preferences.xml"));
  EXPECT_TRUE(std::filesystem::is_directory(prefsFolder + "/DisplayInformation"));
  EXPECT_FALSE(std::filesystem::exists(prefsFolder + "/DisplayInformation/note.txt"));
}

TEST_F(NormalStartTest, TheControlKeyOpensTheMaintenanceWindowFirst) {
  services_->modifiers.meta = true;
  bool opened = false;
  fw::testing::QueueModalStep([&](fw::Window& w) {
    // A pointer cast yields null for a different window, so opened stays false and the test fails
    // at its own check, without an exception inside the modal step.
    opened = dynamic_cast<Utility*>(&w) != nullptr;
    w.Close();
  });
  NewApp().Event_Open();
  EXPECT_TRUE(opened);
  EXPECT_EQ(Entries("beep").size(), 1u);
  EXPECT_TRUE(app->HasFinishedOpen());
}

TEST_F(NormalStartTest, ALeftoverPictureMemoryFolderIsDeletedAndTheFactoryWorksInMemory) {
  const std::string prefsFolder =
      PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
  // A file inside a nested folder makes sure the leftover is deleted with all its contents;
  // removing an empty folder would not be enough.
  std::filesystem::create_directories(prefsFolder + "/SoftProof VM/page");
  WriteFile(prefsFolder + "/SoftProof VM/page/1.raw", "x");
  NewApp().Event_Open();
  EXPECT_FALSE(std::filesystem::exists(prefsFolder + "/SoftProof VM"));
  ASSERT_NE(PictureFactoryMBS::Factory(), nullptr);
  const auto picture = PictureFactoryMBS::Factory()->Event_NewPictureMBS(40, 30, 1);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 40);
  EXPECT_EQ(picture->Height(), 30);
  // A picture held in memory needs no file, which is why the leftover folder can go and does not
  // come back.
  EXPECT_FALSE(picture->FileBacked());
}

TEST_F(NormalStartTest, TheSmallScreenControlsFollowTheirPreference) {
  SetPref("netbook_controls", "True");
  NewApp().Event_Open();
  ASSERT_NE(app->mNetbookWind, nullptr);
  EXPECT_TRUE(app->mNetbookWind->Visible());
  // Its Next and Back press the main window's buttons, and only while the
  // main window would let them be pressed.
  ombrixMainWindow& window = *app->fMainWindow;
  // The click on the small window's Next must do nothing while the main window's own button is
  // disabled, so the stage stays the first one.
  window.nextButton().SetEnabled(false);
  fw::testing::Click(app->mNetbookWind->NextButton);
  EXPECT_EQ(window.currentStage(), window.stack[0]);
  window.nextButton().SetEnabled(true);
  fw::testing::Click(app->mNetbookWind->NextButton);
  EXPECT_EQ(window.currentStage(), window.stack[1]);
  // The wait outlasts the slide between stages by 100 milliseconds, so Back is pressed when the
  // main window is at rest again.
  fw::Thread::Sleep(ombrixMainWindow::kSlideMilliseconds + 100);
  fw::testing::Click(app->mNetbookWind->BackButton);
  EXPECT_EQ(window.currentStage(), window.stack[0]);
  app->HideNetbookWindow();
  EXPECT_EQ(app->mNetbookWind, nullptr);
  SetPref("netbook_controls", "False");
  // Asking for the window directly still creates nothing while the preference is False; the method
  // checks the preference itself and does not rely on start-up to do so.
  app->ShowNetBookWindow();
  EXPECT_EQ(app->mNetbookWind, nullptr);
}

// --- a damaged preference file ------------------------------------------------------------

TEST_F(StartupTest, APreferenceFileCutOffIsResetAndTheUserIsToldOnceNamingTheKeptCopy) {
  const std::string file = PreferencesUtils::GetFolderItemForPreferencesFile("Morvaleen", "Tavrel X2", "Preferences.xml").Path();
  // The text breaks off inside a tag, so it is not well-formed XML. Its firstRun entry is complete
  // and says False, yet the prompts are expected below: nothing from the damaged file may be
  // carried over.
  WriteFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences>\n<firstRun>False</firstRun>\n<SU_Che");
  // The first window is the error display; the first-run questions follow.
  std::vector<std::string> told, prompts;
  // Three windows are expected, one error and two prompts. Each step decides by the window's type,
  // so a wrong order or a repeated error shows up in the recorded lists, and an unknown window is
  // hidden so that the run can go on.
  for (int i = 0; i < 3; ++i) {
    fw::testing::QueueModalStep([&told, &prompts](fw::Window& w) {
      if (auto* error = dynamic_cast<DisplayErrorDial*>(&w)) {
        told.push_back(error->msg.Text());
        fw::testing::Click(error->PB_OK1);
      } else if (auto* prompt = dynamic_cast<ConsentPrompt*>(&w)) {
        prompts.push_back(prompt->PreferenceKey());
        fw::testing::Click(prompt->PB_Cancel2());
      } else {
        w.Hide();
      }
    });
  }
  NewApp().Event_Open();
  // This check must end the test on failure, because told[0] is read below.
  ASSERT_EQ(told.size(), 1u) << "told once";
  EXPECT_NE(told[0].find("could not be read"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("reset"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("\"" + file + ".bad\""), std::string::npos) << told[0];
  EXPECT_EQ(prompts, (std::vector<std::string>{"SU_Check", "shareInformation"}));
  EXPECT_TRUE(std::filesystem::exists(file + ".bad"));
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());

  // The next start reads the new file and says nothing.
  app->DoQuit();
  NewApp().Event_Open();
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
  EXPECT_EQ(told.size(), 1u);
}

// The configuration folder cannot be had: the files go beside the program,
// and the user is told once where.
TEST_F(StartupTest, AnUnusableConfigurationFolderIsToldOnceNamingWhereTheFilesAre) {
  // The program's own folder is one of the world's, so nothing is written
  // beside the test program.
  const std::string beside = dir_ + "/program";
  ASSERT_TRUE(fw::FolderItem(beside).CreateFolder());
  fw::SetApplicationFolders(beside, "");
  // The destructor puts the folders back even when an ASSERT returns early, so later tests do not
  // inherit the redirected program folder.
  struct Restore {
    ~Restore() { fw::SetApplicationFolders("", ""); }
  } restore;
  const fw::FolderItem company = fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Child("Morvaleen");
  ASSERT_TRUE(company.DeleteTree() || !company.Exists());
  // An ordinary file now has the name the folder needs, so the folder can neither be created nor
  // written into.
  WriteFile(company.Path(), "a file, not a folder");
  std::vector<std::string> told;
  // No stored preferences can be read, so the first-run prompts come here too. They are answered
  // No without being recorded, since only the error text matters.
  for (int i = 0; i < 3; ++i) {
    fw::testing::QueueModalStep([&told](fw::Window& w) {
      if (auto* error = dynamic_cast<DisplayErrorDial*>(&w)) {
        told.push_back(error->msg.Text());
        fw::testing::Click(error->PB_OK1);
      } else if (auto* prompt = dynamic_cast<ConsentPrompt*>(&w)) {
        fw::testing::Click(prompt->PB_Cancel2());
      } else {
        w.Hide();
      }
    });
  }
  NewApp().Event_Open();
  ASSERT_EQ(told.size(), 1u) << "told once";
  EXPECT_NE(told[0].find("\"" + company.Path() + "\" could not be created or written"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("kept in \"" + beside + "\""), std::string::npos) << told[0];
  EXPECT_TRUE(fw::FolderItem(beside + "/Preferences.xml").Exists());
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
}

// --- the single-instance lock -----------------------------------------------------------

TEST_F(StartupTest, ASecondStartWhileTheLockIsHeldTellsTheUserAndTouchesNothing) {
  // The counter and the hand-off file are there to show interference: a start that went past the
  // lock would raise the 7 or consume the file.
  SetPref("startupCounter", "7");
  WriteFile(UtilityFolder() + "/tapwisecalibration.txt", "1\nSim 2\nTrue\n");
  LockHolder other(App::kSingleInstanceLock);
  // Without this the test could pass or fail for the wrong reason, since everything below depends
  // on the lock being held by someone else.
  ASSERT_TRUE(other.Holds());
  RecordingApp& a = NewApp();
  a.Event_Open();
  EXPECT_EQ(a.fStepsRun, (std::vector<std::string>{"Reset", "SingleInstanceLock"}));
  EXPECT_EQ(Entries("message"), std::vector<std::string>{"The application is already running in another window"});
  EXPECT_EQ(a.quitCodes, std::vector<int>{1});
  EXPECT_FALSE(a.fMutexEntered);
  EXPECT_EQ(Pref("startupCounter"), "7");
  EXPECT_TRUE(std::filesystem::exists(UtilityFolder() + "/tapwisecalibration.txt"));
  EXPECT_EQ(a.fMainWindow, nullptr);
  EXPECT_TRUE(server_.Requests().empty());
}

// --- one click ----------------------------------------------------------------------------

class OneClickTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetPref("firstRun", "False");
    secondName_ = DisplayName(dialogs_test::kSecondDisplay);
    ASSERT_FALSE(secondName_.empty());
  }
  std::string secondName_;
};

TEST_F(OneClickTest, TheCalibrationRequestIsServedBeforeTheRecalibrationRequest) {
  const std::string calibration = UtilityFolder() + "/tapwisecalibration.txt";
  const std::string recal = UtilityFolder() + "/tapwiserecal.txt";
  WriteFile(calibration, "1\r\n" + secondName_ + "\r\nTrue\r\n");
  // The second request differs from the first in both display and flag, so values taken from the
  // wrong file would show. It must also survive this start, to be served by a later one.
  WriteFile(recal, "1\nSim 1\nFalse\n");
  RecordingApp& a = NewApp();
  a.Event_Open();
  EXPECT_EQ(a.fStepsRun, App::kStartupSteps());
  EXPECT_TRUE(a.quitCodes.empty());
  EXPECT_FALSE(std::filesystem::exists(calibration));
  EXPECT_TRUE(std::filesystem::exists(recal));
  EXPECT_EQ(a.fTapwiseCalibrationDisplayName, secondName_);
  EXPECT_TRUE(a.fTapwiseCalibrationPromptForName);
  EXPECT_FALSE(a.fTapwiseRecal);
  EXPECT_FALSE(a.IsTapwiseRecal());
  // The requested display is the one worked on; nothing else was asked.
  EXPECT_EQ(Globals::gGamma.GetMonitorHandle(), dialogs_test::kSecondDisplay);
  EXPECT_EQ(Globals::gGammaTracker.GetCurrentGammaObject().GetMonitorHandle(), dialogs_test::kSecondDisplay);
  EXPECT_TRUE(server_.Requests().empty());
  const int32_t shown = a.fStepTicks[StepIndex(a, "SplashMinimum")];
  const int32_t closed = a.fStepTicks[StepIndex(a, "CloseSplash")];
  // The opposite of the normal start: a one-click run does not hold the splash for its minimum
  // time.
  EXPECT_LT(closed - shown, App::kSplashTicks);
  ASSERT_NE(a.fMainWindow, nullptr);
  // The main window exists and does the work but stays hidden, and it is sent into calibration
  // exactly once.
  EXPECT_FALSE(a.fMainWindow->Visible());
  EXPECT_EQ(a.fMainWindow->JumpIntoCalibrationCalls(), 1);
  EXPECT_TRUE(Globals::gFullCalibration) << "a calibration request runs a full calibration";
  EXPECT_EQ(a.fMainWindow->currentStage(), a.fMainWindow->calibrationStage);
  EXPECT_EQ(Pref("startupCounter"), "1");

  // The next start serves the recalibration request. The display had a
  // full calibration lately, so the calibrating stage, which settles the
  // kind of run anew from the display's record, keeps it a recalibration.
  DisplayInfo::SetValue(Globals::gGamma, "LastMandix", fw::SQLDateTime(fw::Now()));
  DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), Globals::gGamma);
  a.DoQuit();
  // This replaces the request still waiting from the first start. The flag is in lower case and
  // has no line end after it, and must still be read as no prompt.
  WriteFile(recal, "1\n" + secondName_ + "\nfalse");
  RecordingApp& b = NewApp();
  b.Event_Open();
  EXPECT_TRUE(b.fTapwiseRecal);
  EXPECT_TRUE(b.IsTapwiseRecal()) << "what the calibration-settings stage asks";
  EXPECT_FALSE(Globals::gFullCalibration) << "a recalibration request runs a recalibration";
  EXPECT_FALSE(b.fTapwiseCalibrationPromptForName);
  EXPECT_FALSE(std::filesystem::exists(recal));
  EXPECT_EQ(Pref("startupCounter"), "2");
}

TEST_F(OneClickTest, HandOffFilesAreReadAsOutsideInput) {
  const std::string file = UtilityFolder() + "/tapwisecalibration.txt";
  // The file has three lines: a first one that these cases leave at 1 or empty, the display name,
  // and whether to prompt for a name. LF and CR both end a line here, and CRLF is used in the test
  // above.
  struct Case {
    std::string content;
    std::string name;
    bool prompt;
  } cases[] = {
      {"1\nDesk\nTrue", "Desk", true},
      {"1\rDesk\rtrue\r", "Desk", true},
      {"1\nDesk", "Desk", false},    // the missing third line reads empty
      {"1", "", false},              // so does a missing second line
      {"", "", false},
      {"1\n\nTrue\n", "", true},
      // Only the first 4 KB are read: the name is cut there.
      {"1\n" + std::string(5000, 'x') + "\nTrue\n", std::string(4094, 'x'), false},
  };
  for (const Case& c : cases) {
    // The file is written anew for each case because reading it deletes it, as the last check in
    // the loop confirms.
    WriteFile(file, c.content);
    const App::HandOffLines lines = App::ReadHandOffFile(fw::FolderItem(file));
    EXPECT_EQ(lines.displayName, c.name) << c.content.substr(0, 20);
    EXPECT_EQ(fw::EqualsIgnoringCase(lines.promptForName, "True"), c.prompt) << c.content.substr(0, 20);
    EXPECT_FALSE(std::filesystem::exists(file));
  }
  // A request that cannot be read is still deleted, and the failure names it.
  std::filesystem::create_symlink(dir_ + "/nowhere", file);
  EXPECT_THROW(App::ReadHandOffFile(fw::FolderItem(file)), fw::IOException);
  // is_symlink looks at the link itself. exists follows the link and would answer false even if it
  // were still there.
  EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST_F(OneClickTest, AnEmptyDisplayNameLeavesTheStartNormal) {
  // The flag asks for a prompt, but without a display name that is not enough to make this a
  // one-click start. The file is used up all the same.
  WriteFile(UtilityFolder() + "/tapwisecalibration.txt", "1\n\nTrue\n");
  SetPref("SU_Check", "False");
  NewApp().Event_Open();
  EXPECT_FALSE(app->IsTapwiseCalibration());
  EXPECT_FALSE(std::filesystem::exists(UtilityFolder() + "/tapwisecalibration.txt"));
  ASSERT_NE(app->fMainWindow, nullptr);
  EXPECT_TRUE(app->fMainWindow->Visible());
}

TEST_F(OneClickTest, ANameOfNoDisplayIsToldAndNothingIsCalibrated) {
  // There is a usable current display, so the test shows that an unknown name ends the run and
  // does not fall back to calibrating that one.
  MakeCurrentDisplay(dialogs_test::kMainDisplay);
  WriteFile(UtilityFolder() + "/tapwisecalibration.txt", "1\nBoardroom Projector\nTrue\n");
  RecordingApp& a = NewApp();
  a.Event_Open();
  EXPECT_EQ(a.fStepsRun.back(), "TapwiseDisplay");
  EXPECT_EQ(a.quitCodes, std::vector<int>{1});
  const std::vector<std::string> messages = Entries("message");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("\"Boardroom Projector\""), std::string::npos) << messages[0];
  EXPECT_EQ(a.fMainWindow, nullptr);
  EXPECT_FALSE(a.fMutex);  // the lock is free again
}

class OneClickWithoutColorimeterTest : public OneClickTest {
 protected:
  // The flag is set in the constructor because googletest builds the fixture before it calls
  // SetUp, so it is already in place when the base classes prepare the environment.
  OneClickWithoutColorimeterTest() { withColorimeter_ = false; }
};

TEST_F(OneClickWithoutColorimeterTest, TheUserIsToldTwiceAndTheRunEnds) {
  // The request names a real display, so the run gets past the check of the display name and stops
  // only for want of the colorimeter.
  WriteFile(UtilityFolder() + "/tapwiserecal.txt", "1\n" + secondName_ + "\nTrue\n");
  std::vector<std::string> errors;
  bool preferencesShown = false;
  // The windows are queued in the order they must appear: an error, the preferences dialog, then a
  // second error once that dialog is closed with nothing changed.
  ReadErrors(&errors, 1);
  fw::testing::QueueModalStep([&](fw::Window& w) {
    preferencesShown = dynamic_cast<PreferencesDialog*>(&w) != nullptr;
    w.Close();
  });
  ReadErrors(&errors, 1);
  RecordingApp& a = NewApp();
  a.Event_Open();
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(preferencesShown);
  // The run ends at the entry step, later than for an unknown display name. The main window has
  // been made by then, but it is neither shown nor sent into calibration.
  EXPECT_EQ(a.fStepsRun.back(), "Entry");
  EXPECT_EQ(a.quitCodes, std::vector<int>{1});
  ASSERT_NE(a.fMainWindow, nullptr);
  EXPECT_EQ(a.fMainWindow->JumpIntoCalibrationCalls(), 0);
  EXPECT_FALSE(a.fMainWindow->Visible());
}

}  // namespace
