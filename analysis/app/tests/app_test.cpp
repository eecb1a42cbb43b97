// The analysis application's object on the virtual displays: its start-up
// under the lock, in the main application's preference file and records,
// the quit that releases the lock, the menus, the page setup and the about
// window. The framework's quit is recorded, not run.
#include <gtest/gtest.h>

#include <optional>

#include "analysis/globals.h"
#include "analysis_app/App.h"
#include "analysis_mainwindow/wndMain.h"
#include "analysis_windows/About.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/ManufacturerNames.h"
#include "fw/application.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "fw/xml.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "prefs/AnalysisStartup.h"
#include "prefs/XmlPreferences.h"
#include "sim/sim.h"
#include "test_world/world.h"

namespace {

constexpr const char* kLock = "Tavrel3PXR";

// Runs an App against a simulated world with two displays. The app member outlives TearDown, so
// whatever Event_Open left in it or in the globals has to be undone there by hand.
class AnalysisApp : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "two-displays.json"}; }
  void SetUp() override {
    WorldTest::SetUp();
    // DoQuit ends in this hook instead of the framework's Quit, so a test can go on after a quit
    // and read the code. An empty quitCode means that no quit got as far as the framework.
    app.quitFramework = [this](int code) { quitCode = code; };
    SetRunningApp(&app);
  }
  void TearDown() override {
    // The main window's close callback is DoQuit, which returns at once when fQuitting is already
    // set. The flag therefore has to be set before Close.
    if (app.fMainWindow && !app.fMainWindow->IsClosed()) {
      app.fQuitting = true;  // closing the window in the test's end quits nothing
      app.fMainWindow->Close();
    }
    // Already empty after a quit. For a test that never quit, the lock object goes here rather
    // than with the fixture, after the world has been torn down.
    app.fMutex.reset();
    SetRunningApp(&world_->app());
    if (fw::Application* application = fw::Application::Current()) application->SetMenuBar(fw::MenuItem());
    // Event_Open fills these globals and they outlast the test. A start that quits early would
    // otherwise find the previous test's objects; DoQuit, for one, calls StopWatching on any
    // gmeasure it finds.
    globals::gNewPrefs.reset();
    globals::gMath.reset();
    globals::gmeasure.reset();
    Globals::gGamma = plugins::Lumtra();
    Globals::gGammaTracker = plugins::LumtraTracker();
    WorldTest::TearDown();
  }
  std::string MainFolder() const { return world_->sandbox().ConfigFolder() + "/Morvaleen/Tavrel X2"; }
  std::string PrefsFile() const { return MainFolder() + "/Preferences.xml"; }
  std::optional<std::string> Element(const std::string& key) const {
    const fw::XmlDocument doc = fw::XmlDocument::Parse(fw::ReadFile(PrefsFile()).value_or("<none/>"));
    for (fw::XmlNode n = doc.DocumentElement().FirstChild(); !n.IsNull(); n = n.NextSibling())
      if (n.Name() == key) return n.FirstChild().IsNull() ? "" : n.FirstChild().Value();
    return std::nullopt;
  }
  App app;
  std::optional<int> quitCode;
};

// Seeds a file with two values and starts on it: one value must survive, one must be changed and
// the absent ones must be added. The quit is then watched from inside the hook.
TEST_F(AnalysisApp, StartsInTheMainApplicationsFilesAndQuitsInOrder) {
  fw::FolderItem(MainFolder()).CreateFolders();
  fw::WriteFileAtomically(PrefsFile(),
                          "<Preferences App=\"Tavrel X2\"><gammaValue>1.8</gammaValue>"
                          "<suctionCup>True</suctionCup></Preferences>");
  app.Event_Open();
  ASSERT_FALSE(quitCode) << testing::PrintToString(world_->Messages());
  EXPECT_TRUE(app.fMutexEntered);
  // Asked by name and not through app.fMutex, so this sees the lock as another copy of the program
  // would.
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere(kLock)) << "held for the whole run";

  // The main application's file, brought up to date and written back whole.
  EXPECT_EQ(Element("gammaValue"), "1.8");
  EXPECT_EQ(Element("suctionCup"), "False");
  EXPECT_EQ(Element("profileLocation"), "1");
  EXPECT_EQ(Element("shareInformation"), "True") << "a default added";
  EXPECT_EQ(fw::XmlDocument::Parse(fw::ReadFile(PrefsFile()).value_or("")).DocumentElement().GetAttribute("App"),
            "Tavrel X2");
  // Neither of these sibling folders may appear: preferences and records both belong in the main
  // application's folder.
  EXPECT_FALSE(fw::FolderItem(world_->sandbox().ConfigFolder() + "/Morvaleen/TavrelUtility").Exists());
  EXPECT_FALSE(fw::FolderItem(world_->sandbox().ConfigFolder() + "/Morvaleen/Tavrel X2 PXR").Exists());
  EXPECT_EQ(test_world::FileNames(MainFolder() + "/DisplayInformation").size(), 2u) << "one record per display";

  EXPECT_TRUE(globals::gMath);
  EXPECT_TRUE(globals::gmeasure);
  EXPECT_FALSE(globals::gGamma.IsNil());
  ASSERT_TRUE(app.fMainWindow);
  EXPECT_TRUE(app.fMainWindow->Visible());

  // The lock goes first, then the quitting flag, then the framework's quit.
  bool lockFreeAtQuit = false, quittingAtQuit = false;
  // The two flags are sampled while DoQuit is still running, because checks made after it returns
  // could not tell the order. The hook refers to locals of this test; fQuitting stays true, so the
  // window's close in TearDown does not call it again.
  app.quitFramework = [&](int code) {
    quitCode = code;
    lockFreeAtQuit = !fw::NamedLock::HeldElsewhere(kLock);
    quittingAtQuit = app.fQuitting;
  };
  app.DoQuit();
  EXPECT_EQ(quitCode, 0);
  EXPECT_TRUE(lockFreeAtQuit);
  EXPECT_TRUE(quittingAtQuit);
  EXPECT_TRUE(app.fQuitting);
  EXPECT_FALSE(app.fMutex);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "released before the process ends";
  // Emptied so that a code recorded by the second DoQuit would show.
  quitCode.reset();
  app.DoQuit();
  EXPECT_FALSE(quitCode) << "a second quit does nothing";
}

// The configuration folder cannot be had: the preferences and the records
// go beside the program, and the user is told once, in words, where.
TEST_F(AnalysisApp, AnUnusableConfigurationFolderIsToldOnceNamingWhereTheFilesAre) {
  // The program's own folder is one of the world's, so nothing is written
  // beside the test program.
  const std::string beside = world_->Folder() + "/program";
  ASSERT_TRUE(fw::FolderItem(beside).CreateFolder());
  fw::SetApplicationFolders(beside, "");
  // A failed ASSERT returns from the test body at once, so the folders are put back by a
  // destructor and not by a last statement.
  struct Restore {
    ~Restore() { fw::SetApplicationFolders("", ""); }
  } restore;
  const fw::FolderItem company = fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Child("Morvaleen");
  // Either outcome will do, deleted now or never there. What matters is that the path is free for
  // the plain file written next, which keeps a folder from being created under that name.
  ASSERT_TRUE(company.DeleteTree() || !company.Exists());
  company.Parent().CreateFolders();
  fw::WriteFileAtomically(company.Path(), "a file, not a folder");
  app.Event_Open();
  ASSERT_FALSE(quitCode) << testing::PrintToString(world_->Messages());
  const std::vector<std::string> told = world_->TakeMessages();
  // Exactly one message, although preferences and records are both redirected.
  ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
  EXPECT_EQ(told[0], "The folder \"" + company.Path() +
                         "\" could not be created or written, so your preferences, display records and results are "
                         "kept in \"" + beside + "\".");
  // The files lie directly in the program's folder, with no company or application folder between.
  EXPECT_TRUE(fw::FolderItem(beside + "/Preferences.xml").Exists());
  EXPECT_EQ(test_world::FileNames(beside + "/DisplayInformation").size(), 2u);
}

// An installed tree: neither the configuration folder nor the program's
// folder can take the files. One message in words, no technical ones.
TEST_F(AnalysisApp, AnInstalledTreeWithoutAConfigurationFolderIsToldOnceInWords) {
  // Differs from the test before in that the program's folder is only named here and not created.
  // The start must still go on to a visible main window.
  const std::string beside = world_->Folder() + "/installed/bin";
  fw::SetApplicationFolders(beside, "");
  struct Restore {
    ~Restore() { fw::SetApplicationFolders("", ""); }
  } restore;
  const fw::FolderItem company = fw::GetSpecialFolder(fw::SpecialFolder::Preferences).Child("Morvaleen");
  ASSERT_TRUE(company.DeleteTree() || !company.Exists());
  company.Parent().CreateFolders();
  fw::WriteFileAtomically(company.Path(), "a file, not a folder");
  app.Event_Open();
  ASSERT_FALSE(quitCode) << testing::PrintToString(world_->Messages());
  const std::vector<std::string> told = world_->TakeMessages();
  // Comparing the whole list checks the wording and also that no second, technical message came
  // with it.
  EXPECT_EQ(told, std::vector<std::string>{"The folder \"" + company.Path() +
                                           "\" could not be created or written, nor can the program's folder \"" +
                                           beside + "\", so your preferences, display records and results cannot "
                                           "be kept."});
  ASSERT_TRUE(app.fMainWindow);
  EXPECT_TRUE(app.fMainWindow->Visible());
}

TEST_F(AnalysisApp, TheMainWindowIsCentredOnTheCurrentDisplay) {
  app.Event_Open();
  ASSERT_TRUE(app.fMainWindow);
  const uint32_t id = globals::gGamma.GetMonitorHandle();
  auto expected = fw::NewWindow<fw::Window>();
  // The reference window takes the main window's bounds first and then goes through the same
  // placement call as in Event_Open. The test thus fixes no coordinates and holds for whatever
  // layout the simulated displays have.
  expected->SetBounds(app.fMainWindow->Bounds());
  Utils::PositionWindowOnThisDevice(expected.get(), id, 1);
  EXPECT_EQ(app.fMainWindow->Bounds(), expected->Bounds());
  expected->Close();
  // Its Quit button ends the application.
  app.fMainWindow->Quit().Press();
  // The window's quit callback calls DoQuit without an argument, hence code 0.
  EXPECT_EQ(quitCode, 0);
}

TEST_F(AnalysisApp, TheStartupFileNamesTheDisplayUnderAnalysis) {
  // The second display's record name: the window opens on it, the file is gone.
  const fw::FolderItem file = AnalysisStartup::File("Tavrel X2");
  ASSERT_EQ(file.Path(), MainFolder() + "/pxr_startup");
  // The first start finds no startup file and opens on display 0. Only then can the second
  // display's record name be read, so the file is written afterwards and a second window is built
  // to consume it.
  app.Event_Open();
  ASSERT_EQ(globals::gGammaTracker.GetCount(), 2);
  const plugins::Lumtra first = globals::gGammaTracker.GetGammaObject(0), second = globals::gGammaTracker.GetGammaObject(1);
  ASSERT_EQ(globals::gGamma, first);
  const std::string name = DisplayInfo::GetValue(second, "DisplayName");
  ASSERT_FALSE(name.empty());
  app.fQuitting = true;  // this window's close quits nothing
  app.fMainWindow->Close();
  // Cleared again because the application goes on: the returning-displays object and the report
  // window both ask this flag whether a quit is under way.
  app.fQuitting = false;
  fw::WriteFileAtomically(file.Path(), AnalysisStartup::Line(10, 20, name, "3"));
  app.fMainWindow = fw::NewWindow<wndMain>([] {});
  EXPECT_EQ(globals::gGamma, second);
  EXPECT_EQ(app.fMainWindow->cmbDisplay().ListIndex(), 1);
  EXPECT_FALSE(file.Exists());
}

TEST_F(AnalysisApp, TheBacklightPopupSetsTheSensorMode) {
  // Set before the start so that the window opens on a known mode, the one that row 0 stands for.
  globals::gSensorMode = 2;
  app.Event_Open();
  ASSERT_TRUE(app.fMainWindow);
  fw::PopupMenu& popup = app.fMainWindow->BacklightPopup();
  ASSERT_EQ(popup.RowCount(), 5);
  struct Case {
    int row;
    int64_t code;
  };
  // Rows and codes differ: rows 0, 1 and 2 stand for codes 2, 1 and 0. Row 2 comes first because
  // the mode starts at 2; in this order the mode runs 2, 0, 1, 2, 3, 4, so each choice has to
  // change it.
  for (const Case& c : {Case{2, 0}, Case{1, 1}, Case{0, 2}, Case{3, 3}, Case{4, 4}}) {
    fw::testing::ChooseRow(popup, c.row);
    EXPECT_EQ(globals::gSensorMode, c.code) << c.row;
  }
  // TearDown does not reset this global, so the test does.
  globals::gSensorMode = 2;
}

// Covers both sides of the quit: a test that tries to switch the calibration off after it, and one
// that had it off when the quit came.
TEST_F(AnalysisApp, QuittingWhileATestHasTheCalibrationOffSwitchesItBackOn) {
  app.Event_Open();
  ASSERT_TRUE(app.fMainWindow);
  app.DoQuit();
  EXPECT_FALSE(globals::gCalibrationOff) << "nothing to switch on";
  EXPECT_TRUE(globals::stopThread) << "the quit asks a running test to stop";
  globals::CalibrationOff();
  EXPECT_FALSE(globals::gCalibrationOff) << "a test that goes on after the quit leaves the calibration on";
  // DoQuit returns at once while this flag is set, so without clearing it the second quit below
  // would do nothing and the calibration would stay off.
  app.fQuitting = false;
  app.fMutex.reset();
  globals::stopThread = false;  // a new run
  globals::CalibrationOff();
  EXPECT_TRUE(globals::gCalibrationOff);
  EXPECT_EQ(globals::gGamma.ApplyCorrection(0, 0), 0) << "switched off: no correction applied";
  // fMutexEntered is still true from the first run, but fMutex is empty, so DoQuit skips the
  // release and goes on to switch the calibration on.
  app.DoQuit();
  EXPECT_FALSE(globals::gCalibrationOff);
  globals::CalibrationOff();
  globals::CalibrationOn();  // a test that ends in order
  EXPECT_FALSE(globals::gCalibrationOff);
}

TEST_F(AnalysisApp, ASecondCopyShowsTheMessageAndTouchesNoFile) {
  // A second lock object in the same process plays the other running copy.
  fw::NamedLock first(kLock);
  ASSERT_TRUE(first.TryEnter());
  app.Event_Open();
  EXPECT_EQ(world_->Messages(), std::vector<std::string>{"The application is already running in another window"});
  // Being the second copy is an ordinary end, so the code is 0; a lock file that cannot be used
  // gives 1.
  EXPECT_EQ(quitCode, 0);
  EXPECT_FALSE(app.fMutexEntered);
  EXPECT_FALSE(fw::FolderItem(MainFolder()).Exists()) << "no preference file, no records";
  EXPECT_FALSE(app.fMainWindow);
  first.Leave();
}

// A folder where the lock file belongs: one box names the file in the way
// of the application, the start quits with 1 and touches no file.
TEST_F(AnalysisApp, ALockFileInTheWayIsNamedInOneBoxAndTouchesNoFile) {
  // The temporary lock is made only to ask for its path and is never entered.
  const fw::FolderItem lock(fw::NamedLock(kLock).Path());
  ASSERT_TRUE(lock.CreateFolder());
  app.Event_Open();
  EXPECT_EQ(world_->Messages(),
            std::vector<std::string>{"Tavrel X2 PXR cannot start because \"" + lock.Path() +
                                     "\" is in the way. Tavrel X2 PXR keeps a file there to make sure that only one "
                                     "copy of it runs, and what is there now cannot serve. Please remove \"" +
                                     lock.Path() + "\", then start Tavrel X2 PXR again."});
  EXPECT_EQ(quitCode, 1);
  EXPECT_FALSE(app.fMutexEntered);
  EXPECT_FALSE(fw::FolderItem(MainFolder()).Exists()) << "no preference file, no records";
  EXPECT_FALSE(app.fMainWindow);
  // The start must leave what it found in place; the message asks the user to remove it.
  EXPECT_TRUE(lock.IsFolder());
  EXPECT_TRUE(lock.Delete());
}

TEST_F(AnalysisApp, WithoutADisplayItSaysSoAndQuits) {
  // Both displays unplugged before the start.
  ASSERT_TRUE(sim::RemoveDisplay(1));
  ASSERT_TRUE(sim::RemoveDisplay(2));
  app.Event_Open();
  EXPECT_EQ(world_->Messages(), std::vector<std::string>{"No monitors found -- exiting application"});
  EXPECT_EQ(quitCode, 0);
  // The lock is taken before the displays are looked up, so this early exit has to give it back
  // through DoQuit.
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the lock is released";
  EXPECT_FALSE(app.fMainWindow);
}

// The generic display names are the application's own texts, not the shared
// ones; the manufacturer names are the shared table's.
TEST(AppNames, ItsOwnGenericNamesAndTheVendorTable) {
  test_world::World world({.translations = true});
  // Both keys name the same kind of text but are translated differently, so a lookup in the wrong
  // set of texts shows up as a wrong answer below.
  world.UseTranslations("fr", {{"App.IDS_DefMonitor", "Moniteur par défaut"},
                               {"Vask3_10_Strings.IDS_DefMonitor", "Moniteur standard"}});
  const struct {
    const char* name;
    bool generic;
  } cases[] = {{"Moniteur par défaut 2", true}, {"Moniteur standard", false}, {"generic pnp monitor-3", true},
               {"Maker M27", false}};
  // The match is on part of the name and ignores case: "Moniteur par défaut 2" has a suffix, and
  // "generic pnp monitor-3" is in lower case.
  for (const auto& c : cases) EXPECT_EQ(App::DisplayNameHasGenericPNP(c.name), c.generic) << c.name;
  EXPECT_TRUE(ManufacturerNames::DisplayNameHasGenericPNP("Moniteur standard")) << "the shared texts differ";
  // A number other than 0 decides alone, whatever the code says. With 0 the code is looked up,
  // here in lower case.
  EXPECT_EQ(App::GetManufacturerName(0x10AC, "APP"), "Dell");
  EXPECT_EQ(App::GetManufacturerName(0, "lgd"), "LG");
}

TEST_F(AnalysisApp, TheMenusReachTheirHandlers) {
  app.Event_Open();
  fw::Application* application = fw::Application::Current();
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(application->MenuBar().Item(0).Name(), "FileMenu");
  // The choice goes by the item's name; App registers the handler under that name with "_Action"
  // added.
  EXPECT_TRUE(application->ChooseMenuItem("FilePageSetup"));
  EXPECT_EQ(world_->Entries("page-setup").size(), 1u);
  EXPECT_FALSE(quitCode);
  EXPECT_TRUE(application->ChooseMenuItem("FileQuit"));
  EXPECT_EQ(quitCode, 0);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock));
}

TEST_F(AnalysisApp, AnExceptionNothingCaughtIsShownAndQuitsInOrder) {
  app.Event_Open();
  // Changed only after the start, which adds this setting as True when the file lacks it. With
  // sharing off, the one message checked below is all that is expected.
  globals::gNewPrefs->SetValue("shareInformation", false);
  EXPECT_TRUE(app.Event_UnhandledException(std::make_exception_ptr(fw::NilObjectException("no display"))));
  const auto messages = world_->Messages();
  ASSERT_EQ(messages.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(messages[0].rfind("App.UnhandledException\nNilObjectException\n", 0), 0u) << messages[0];
  EXPECT_NE(messages[0].find("Message = no display"), std::string::npos);
  // 1 and not the 0 of an ordinary quit, so the caller of the program can tell the two apart.
  EXPECT_EQ(quitCode, 1);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(kLock)) << "the lock is released";
}

TEST_F(AnalysisApp, TheMenuBar) {
  const fw::MenuItem bar = App::MenuBarMac();
  ASSERT_EQ(bar.Count(), 1);
  const fw::MenuItem file = bar.Item(0);
  EXPECT_EQ(file.Name(), "FileMenu");
  EXPECT_EQ(file.Text(), "File");
  const struct {
    const char *name, *text, *shortcut;
    fw::MenuItem::Kind kind;
  } items[] = {
      {"MenuItemAbout", "About", "", fw::MenuItem::Kind::Application},
      {"FilePageSetup", "Page Setup...", "", fw::MenuItem::Kind::Ordinary},
      {"FileSaveReport", "Save Report...", "", fw::MenuItem::Kind::Ordinary},
      {"FileQuit", "&Quit", "Cmd+Q", fw::MenuItem::Kind::Quit},
  };
  // ASSERT and not EXPECT, because the loop below reads items 0 to 3 by index.
  ASSERT_EQ(file.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    const fw::MenuItem item = file.Item(i);
    EXPECT_EQ(item.Name(), items[i].name);
    EXPECT_EQ(item.Text(), items[i].text);
    EXPECT_EQ(item.Shortcut(), items[i].shortcut);
    EXPECT_EQ(item.ItemKind(), items[i].kind);
    EXPECT_TRUE(item.AutoEnabled());
    EXPECT_TRUE(item.Visible());
  }
  EXPECT_EQ(FileTypes1::Xml().Name, "xml");
  EXPECT_EQ(FileTypes1::Xml().Extensions, ".xml");
}

// Runs without Event_Open: the page setup needs no lock, preferences or window.
TEST_F(AnalysisApp, ThePrinterIsKeptAcrossACancelledPageSetup) {
  EXPECT_EQ(app.getPrinter(), nullptr);
  EXPECT_TRUE(app._FilePageSetup_Action());
  fw::PrinterSetup* kept = app.getPrinter();
  ASSERT_NE(kept, nullptr);
  EXPECT_GT(app.fPrinterWidth, 0);
  // Answers the next dialog only; the first page setup above ran with the world's default answer.
  world_->Services().QueueDialogAnswer("Cancel");
  EXPECT_TRUE(app._FilePageSetup_Action());
  // Cancelling keeps the same setup object but clears the measured page figures to 0, so a
  // non-null printer does not mean that the sizes are filled in.
  EXPECT_EQ(app.getPrinter(), kept);
  EXPECT_EQ(app.fPrinterWidth, 0);
  EXPECT_EQ(app.fPageHeightInches, 0);
  EXPECT_EQ(world_->Entries("page-setup").size(), 2u);
}

TEST_F(AnalysisApp, AboutOpensModallyAndAClickClosesIt) {
  bool seen = false;
  // Queued beforehand because ShowModal does not return until the window closes. The step runs
  // inside that call, and its click is what ends it.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    // A cast to a reference throws when the modal window is of another type, so a wrong window
    // cannot pass unnoticed.
    auto& about = dynamic_cast<About&>(w);
    seen = true;
    EXPECT_EQ(about.Title(), "Tavrel X2 6.5");
    EXPECT_TRUE(about.m_Copyright.Visible());
    EXPECT_FALSE(about.MBS_Version.Visible());
    fw::testing::Click(about, 10, 10);
  });
  EXPECT_TRUE(app._MenuItemAbout_Action());
  // Without this the test would pass even if the step, and the checks inside it, had never run.
  EXPECT_TRUE(seen);
}

}  // namespace
