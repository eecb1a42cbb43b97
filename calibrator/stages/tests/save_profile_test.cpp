// The save stage on the one-display world: the proposed name, the reminder
// tiles and "RecalDays", the cleaning of typed names (never a file outside
// the profile folder), a good save with what it writes, the tuning carried
// over, failures that leave everything as it was, a second press during a
// save, and the one-click runs (a failed save keeps the run for another try).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/App.h"
#include "colorsync/device_profiles.h"
#include "colorsync/icc.h"
#include "dialogs/AlertDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "globals/DisplayErrorDial.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "mainwindow/ombrixMainWindow.h"
#include "measuring/ombrixCalibrateDialog.h"
#include "fw/application.h"
#include "measuring_env.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "reportlocal/ShareInfoLocal.h"
#include "settings/Settings.h"
#include "online_test/LocalHTTPServer.h"
#include "fw/http.h"
#include "fw/events.h"
#include "fw/thread.h"
#include "sim/sim.h"
#include "stages/FlowData.h"
#include "stages/modals.h"
#include "stages/stages.h"
#include "toolkit/window.h"
#include "tune/TavrelTune.h"

namespace {

namespace fs = std::filesystem;
using measuring_test::MeasuringTest;
using measuring_test::QuitCountingApp;

// The apostrophe is spelled as its three UTF-8 bytes. The letter t after \x99 is no hex digit, so
// the escape ends there. The alert must begin with this whole text.
constexpr const char* kSomeRemoved =
    "Some characters from your entry were removed, because they are double-byte and can\xE2\x80\x99t be used in a "
    "profile name.";
// Only the opening of the longer alert is kept here, because the tests compare it as a prefix.
constexpr const char* kAllRemovedStart = "All of the characters in your entry were removed";

// Holds a single save stage in a window of its own, with no main window around it. What the stage
// reports through its callback and the texts of its alerts are collected in vectors, so a test can
// check both their values and their order.
class SaveStageTest : public MeasuringTest {
 protected:
  void SetUp() override {
    StartWorld(measuring_test::Description("one-display.json"));
    MakeStage();
  }
  // The stage moves into the host, and the raw pointer taken beforehand is the tests' way to reach
  // it. The callback is attached before embedding, so a report made while the stage is being
  // placed is kept too.
  void MakeStage() {
    host = fw::NewWindow<TavrelUI::OmbrixWindow>();
    host->SetBounds(fw::Rect{100, 100, 1216, 551});
    host->Show();
    auto made = std::make_unique<stageSaveProfile>(data);
    stage = made.get();
    stage->onSelectionChanged = [this](stageSaveProfile&, bool value) { selections.push_back(value); };
    fw::EmbedWithin(std::move(made), *host, "stage", 0, 0, 1216, 551);
    fw::testing::ProcessEvents();
  }
  // The windows and the host go before the base class takes its world down, so no stage is left
  // standing on a world that has ended.
  void TearDown() override {
    fw::testing::CloseAllWindows();
    host.reset();
    MeasuringTest::TearDown();
  }
  // The one-click application in place of the test's.
  QuitCountingApp& OneClick(bool promptForName) {
    fw::testing::CloseAllWindows();
    host.reset();
    // The old application is destroyed before the next is constructed, so two never exist at once.
    // A plain assignment of a new object would build the second one first.
    app_.reset();
    auto made = std::make_unique<QuitCountingApp>();
    // The reference is taken before the pointer moves into app_. It stays good because only the
    // ownership moves, not the object.
    QuitCountingApp& app = *made;
    app_ = std::move(made);
    app.fTapwiseCalibrationDisplayName = "Display 1";
    app.fTapwiseCalibrationPromptForName = promptForName;
    MakeStage();
    return app;
  }
  void Show() {
    // Dropping the earlier reports makes a later check of the list cover this showing and what
    // follows it, nothing older.
    selections.clear();
    stage->RaiseShown();
    fw::testing::ProcessEvents();
  }
  // Types the name and presses Save; the alerts on the way are answered
  // and kept.
  void SaveAs(const std::string& typed, int alerts = 0) {
    // The answers are queued before the press because the alert runs inside the save. One step is
    // queued for each alert expected, so the caller has to give the exact number.
    for (int i = 0; i < alerts; ++i)
      fw::testing::QueueModalStep([this](fw::Window& w) {
        // A cast to a reference throws when another kind of window comes up, so a wrong dialog
        // cannot pass for the expected alert.
        auto& alert = dynamic_cast<AlertDialog&>(w);
        alertTexts.push_back(alert.AlertText().Text());
        // Runs while the alert is still open and the save is waiting on it, which is how a test
        // acts in the middle of a save.
        if (duringAlert) duringAlert();
        fw::testing::Click(alert.OKButton());
      });
    stage->valueName().SetText(typed);
    stage->buttonSave().Press();
    fw::testing::ProcessEvents();
  }
  // Acknowledges the profile-saved notice; false when none is up.
  bool Acknowledge() {
    if (!stage->modalControl) return false;
    // A modal of another kind gives a null pointer here and counts as no notice. The waits below
    // are in ticks of a sixtieth of a second, so 60 is one second for each slide.
    auto* notice = dynamic_cast<modalProfileSaved*>(stage->modalControl->container());
    if (!notice) return false;
    MeasuringTest::Wait(60);  // slid in
    notice->buttonOK().Press();
    MeasuringTest::Wait(60);  // slid out
    return true;
  }
  size_t Count(const std::string& kind) const {
    size_t n = 0;
    // The comparison adds 1 or 0. The transcript keeps growing during a test, so callers take the
    // count before an action and compare it afterwards.
    for (const auto& e : services_->Transcript()) n += e.kind == kind;
    return n;
  }
  // This matches where the stage writes only while XDG_DATA_HOME is the data folder of the test.
  // The failed-save test points it elsewhere for one case and then back.
  std::string ProfileFolder() const { return folder_ + "/data/icc"; }
  // The utility's preference file.
  std::string UtilityFile() const {
    const std::string folder = folder_ + "/config/Morvaleen/TavrelUtility";
    // The file's name is not fixed here: the first name listed in the folder is taken, and an
    // empty folder gives an empty path.
    const std::vector<std::string> names = engine_test::Names(folder);
    return names.empty() ? std::string() : folder + "/" + names[0];
  }
  static std::vector<std::string> Reports() { return engine_test::Names(ShareInfo::ReportFolder().Path()); }
  // Every ICC file anywhere under the test's folder.
  std::vector<std::string> AllProfiles() const {
    std::vector<std::string> out;
    // The walk starts above the profile folder, so a profile that landed beside it or higher up in
    // the test's folder is found as well. The extension is compared exactly: "x.ICC" would not be
    // listed.
    for (const auto& e : fs::recursive_directory_iterator(folder_))
      if (e.path().extension() == ".icc") out.push_back(e.path().string());
    return out;
  }
  // The -1 row of the reminder table stands for no selected tile, so it relies on IndexOf
  // answering -1 for that.
  int SelectedTile() const {
    return stage->reminderSelector().IndexOf(stage->reminderSelector().SelectedItem());
  }

  // Declared ahead of the host, so it is destroyed after the host and the stage inside it.
  fw::JSONItem data;
  std::shared_ptr<TavrelUI::OmbrixWindow> host;
  // Not owned: the stage belongs to the window it is embedded in. The pointer is stale once the
  // host is reset, until MakeStage or a test sets it again.
  stageSaveProfile* stage = nullptr;
  // The values given to onSelectionChanged, oldest first: false keeps Next disabled, true enables
  // it.
  std::vector<bool> selections;
  std::vector<std::string> alertTexts;
  // Called once in each answered alert; left empty, it does nothing.
  std::function<void()> duringAlert;
};

// Forbidden characters are dropped, not replaced: "Lab: 2 <x>|" loses the colon, both angle
// brackets and the bar and keeps its spaces, giving "Lab 2 x". The ending is matched in either
// case and only one is taken off, so "Old.icc.Icc" keeps its first ".icc".
TEST(SaveProfileRules, TheProposalLosesWhatNoFileNameTakesAndAProfileEnding) {
  const struct {
    const char *value, *proposed;
  } kCases[] = {{"Studio/Main", "StudioMain"}, {"Desk.ICM", "Desk"},   {"a*b?", "ab"},
                {"Lab: 2 <x>|", "Lab 2 x"},    {"Old.icc.Icc", "Old.icc"}, {"", ""},
                // a display without a record proposes nothing
                {DisplayInfo::kUnboundValue, ""}};
  for (const auto& c : kCases) EXPECT_EQ(stageSaveProfile::ProposedName(c.value), c.proposed) << c.value;
}

// Slashes go and leading dots go, but dots inside a name stay. "a/../b" becomes "a..b", a harmless
// single name, while "../.." is reduced to dots alone and ends up empty. An ending the user typed
// is kept at this step.
TEST(SaveProfileRules, ATypedNameStaysAFileNameInTheProfileFolder) {
  // The stem is what gets cut, not the ending. 300 letters become 251, and with four more for
  // ".icm" the name is 255 long, the usual limit for a file name. A name without an ending is cut
  // to 251 too, which leaves room for the ".icc" added on saving.
  const std::string longName(300, 'n');
  const struct {
    std::string typed, name;
    bool wide;
  } kCases[] = {{"B\xC3\xBCro Display", "Bro Display", true},
                {"\xC3\x84\xC3\x96\xC3\x9C", "", true},
                {"", "", false},
                {"Test.ICM", "Test.ICM", false},
                {"a/../b", "a..b", false},
                {"x:y", "xy", false},
                {"..", "", false},
                {".", "", false},
                {"../..", "", false},
                {".hidden", "hidden", false},
                {"\tname\x7F", "name", false},
                {"\xC3\xA9..", "", true},
                {longName, std::string(251, 'n'), false},
                {longName + ".icm", std::string(251, 'n') + ".icm", false}};
  for (const auto& c : kCases) {
    const auto cleaned = stageSaveProfile::CleanTypedName(c.typed);
    EXPECT_EQ(cleaned.name, c.name) << c.typed;
    // The flag tells two empty results apart: letters that were all removed call for an alert,
    // while a name that was empty or only dots gets just a beep.
    EXPECT_EQ(cleaned.droppedWide, c.wide) << c.typed;
  }
}

TEST_F(SaveStageTest, ShownProposesTheRecordsNameAndKeepsNextDisabled) {
  // The first row has a profile name as well, and it is ignored: an ordinary run proposes the
  // display's name. Only the last row, a one-click run that asks for a name, proposes the
  // profile's name without its ending.
  const struct {
    const char *userName, *profileName;
    bool oneClickPrompt;
    const char* field;
  } kCases[] = {{"Studio/Main", "Old.icc", false, "StudioMain"},
                {"Desk.ICM", "", false, "Desk"},
                {"a*b?", "", false, "ab"},
                {"Desk", "Office.ICC", true, "Office"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.field);
    // This replaces the application and the stage for good, so the one-click row has to stay last
    // in the table.
    if (c.oneClickPrompt) OneClick(true);
    DisplayInfo::SetValue(Globals::gGamma, "DisplayNameUser", c.userName);
    DisplayInfo::SetValue(Globals::gGamma, "ProfileName", c.profileName);
    Show();
    EXPECT_EQ(stage->valueName().Text(), c.field);
    EXPECT_TRUE(stage->valueName().Enabled());
    EXPECT_TRUE(stage->buttonSave().Enabled());
    // Show emptied the list first, so both reports come from this showing, and neither of them
    // enables Next.
    EXPECT_EQ(selections, (std::vector<bool>{false, false}));
  }
}

TEST_F(SaveStageTest, TheReminderTileFollowsRecalDaysAndAChoiceIsWrittenAtOnce) {
  // Values between the tiles are covered too: 20 selects tile 2, the same as 29. Text that is no
  // number selects tile 0, a negative number selects none, and the absent row selects the same
  // tile as 30.
  const struct {
    const char* stored;  // nullptr: absent
    int tile;            // -1: none
  } kCases[] = {{"0", 0},   {"7", 1},    {"29", 2},   {"30", 3},    {"365", 4},
                {"-1", -1}, {"abc", 0},  {"20", 2},   {nullptr, 3}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    if (c.stored) {
      Globals::gT3U_Prefs->SetValue("RecalDays", std::string(c.stored), true);
    } else {
      Globals::gT3U_Prefs->SetValue("RecalDays", std::string(), true);
    }
    // Read after the row's value is set and before the stage is shown. Selecting the tile from
    // code must not count as a choice by the user, or merely opening the stage would rewrite the
    // preference.
    const std::string before = engine_test::Read(UtilityFile());
    Show();
    EXPECT_EQ(SelectedTile(), c.tile);
    EXPECT_EQ(engine_test::Read(UtilityFile()), before) << "showing writes nothing";
  }
  // Clicking "Often" writes 7 before anything is saved.
  stage->reminderSelector().SetSelectedItem(stage->reminderSelector().ItemAt(1));
  // The last row left tile 3 selected, so picking tile 1 is a real change. The value is there
  // without any press of Save, and no profile has been written.
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("RecalDays"), "7");
  EXPECT_TRUE(ProfileFiles().empty());
}

// The same kinds of name as in the rule test, now typed into the stage. A partly cleaned name is
// saved once its alert is answered; a name with nothing left is refused, and the next row uses the
// same stage.
TEST_F(SaveStageTest, TypedNamesAreCleanedOrRefusedAndNeverLeaveTheProfileFolder) {
  const std::string longName(300, 'n');
  const struct {
    std::string typed;
    int alerts;
    const char* alert;       // the alert's beginning, or nullptr
    std::string file;        // "" : nothing written, a beep
  } kCases[] = {{"B\xC3\xBCro Display", 1, kSomeRemoved, "Bro Display.icc"},
                {"\xC3\x84\xC3\x96\xC3\x9C", 1, kAllRemovedStart, ""},
                {"", 0, nullptr, ""},
                {"Test.ICM", 0, nullptr, "Test.icc"},
                {"a/../b", 0, nullptr, "a..b.icc"},
                {"x:y", 0, nullptr, "xy.icc"},
                {"..", 0, nullptr, ""},
                {"\tname", 0, nullptr, "name.icc"},
                {longName, 0, nullptr, std::string(251, 'n') + ".icc"}};
  // Shown once for the whole table, so each row also proves that the stage can save again after
  // the row before it, whether that one was saved or refused.
  Show();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    alertTexts.clear();
    selections.clear();
    const size_t beeps = Count("beep");
    const std::vector<std::string> before = ProfileFiles();
    SaveAs(c.typed, c.alerts);
    // Fatal on a mismatch, because the first text is read right after this.
    ASSERT_EQ(alertTexts.size(), static_cast<size_t>(c.alerts));
    if (c.alert) {
      // Searching backwards from position 0 can only match at the very start, so this is a test
      // for a prefix.
      EXPECT_EQ(alertTexts[0].rfind(c.alert, 0), 0u) << alertTexts[0];
    }
    if (c.file.empty()) {
      EXPECT_EQ(Count("beep"), beeps + 1);
      EXPECT_EQ(ProfileFiles(), before);
      EXPECT_EQ(stage->modalControl, nullptr);
      EXPECT_TRUE(stage->buttonSave().Enabled()) << "the stage stays usable";
    } else {
      EXPECT_EQ(Count("beep"), beeps);
      EXPECT_TRUE(fs::exists(ProfileFolder() + "/" + c.file));
      EXPECT_EQ(AssignedProfile(), ProfileFolder() + "/" + c.file);
      EXPECT_TRUE(Acknowledge());
      EXPECT_EQ(selections, std::vector<bool>{true});
    }
  }
  // After the last row the field shows the shortened name, not the 300 letters that were typed.
  EXPECT_EQ(stage->valueName().Text(), std::string(251, 'n'));
  for (const std::string& path : AllProfiles())
    EXPECT_EQ(fs::path(path).parent_path().string(), ProfileFolder()) << path;
}

TEST_F(SaveStageTest, AProfileNamedLikeALinkInTheFolderReplacesTheLinkNotWhatItPointsTo) {
  // No save has run yet in this test, so the folder may not exist, and the link needs it.
  fs::create_directories(ProfileFolder());
  std::ofstream(folder_ + "/outside.txt") << "keep";
  fs::create_symlink(folder_ + "/outside.txt", ProfileFolder() + "/Linked.icc");
  Show();
  SaveAs("Linked");
  // Writing through the link would have replaced this text. Together with the next check it shows
  // that the entry in the folder itself was exchanged for a real file.
  EXPECT_EQ(engine_test::Read(folder_ + "/outside.txt"), "keep");
  EXPECT_FALSE(fs::is_symlink(ProfileFolder() + "/Linked.icc"));
  EXPECT_EQ(AssignedProfile(), ProfileFolder() + "/Linked.icc");
  EXPECT_TRUE(Acknowledge());
}

TEST_F(SaveStageTest, AGoodSaveWritesAssignsAndRecordsTheCalibration) {
  // The profile checked below carries measured values, so a measurement has to be completed before
  // the save.
  ASSERT_EQ(RunList(engine_test::kGreyList), kRunCompleted);
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetTargetGamma(0);  // the corrected curves, with a table to compare
  DisplayInfo::SetValue(g, "DisplayNameUser", "Studio");
  DisplayInfo::SetValue(g, "CalibrationMode", "");
  DisplayInfo::SetValue(g, "LastMandix", "");
  Globals::gT3U_Prefs->SetValue("AmbientLevel", std::string("unset"), true);
  // With this flag set, the save records the mode and its date and then clears the flag. The
  // values emptied above make those writes visible.
  Globals::gFullCalibration = true;
  Show();
  // The two reports from the showing are dropped, so the list stays empty until the notice is
  // acknowledged.
  selections.clear();
  // Taken before the save and compared for equality afterwards, so the clock has to show the same
  // second for both.
  const std::string now = fw::SQLDateTime(fw::Now());
  SaveAs("Studio");
  const std::string path = ProfileFolder() + "/Studio.icc";
  colorsync::Profile profile;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk);
  const std::vector<uint8_t>* mv02 = profile.Tag(colorsync::MakeSignature("MV02"));
  ASSERT_NE(mv02, nullptr);
  const std::string xml(mv02->begin(), mv02->end());
  for (const char* primary : {"R", "G", "B", "W"}) {
    // Each element holds three numbers with exactly four decimals, separated by semicolons, for
    // example <W>95.0470;100.0000;108.8830</W>. A number with fewer or more decimals does not
    // match.
    const std::regex element(std::string("<") + primary + R"(>-?\d+\.\d{4};-?\d+\.\d{4};-?\d+\.\d{4}</)" +
                             primary + ">");
    EXPECT_TRUE(std::regex_search(xml, element)) << primary << " in " << xml;
  }
  const std::vector<uint8_t>* desc = profile.Tag(colorsync::MakeSignature("desc"));
  ASSERT_NE(desc, nullptr);
  // The tag is searched as raw bytes because the text sits among the tag's binary fields.
  EXPECT_NE(std::string(desc->begin(), desc->end()).find("Studio"), std::string::npos);
  EXPECT_EQ(AssignedProfile(), path);

  // The display's table is the profile's vcgt.
  std::vector<uint32_t> red, green, blue;
  int64_t size = 0, count = 0;
  ASSERT_EQ(ICCSupport::GetVCGT(g.GetMonitorHandle(), "vcgt", red, green, blue, size, count), 0);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(g.GetMonitorHandle(), &state));
  ASSERT_EQ(static_cast<size_t>(count), state.green.size());
  // The size is the number of bytes per entry: 2 gives a full scale of 65535, otherwise 255.
  // Dividing by it brings the entries to the 0 to 1 range of the display's table, and the
  // tolerance is one step of that scale.
  const double top = size == 2 ? 65535.0 : 255.0;
  for (size_t i = 0; i < state.green.size(); ++i) EXPECT_NEAR(green[i] / top, state.green[i], 1.0 / top) << i;

  EXPECT_EQ(DisplayInfo::GetValue(g, "LastCalibrated"), now);
  EXPECT_EQ(DisplayInfo::GetValue(g, "LastVorpin"), now);
  EXPECT_EQ(DisplayInfo::GetValue(g, "CalibrationMode"), "Mandix");
  EXPECT_EQ(DisplayInfo::GetValue(g, "LastMandix"), now);
  EXPECT_EQ(DisplayInfo::GetValue(g, "ProfileName"), "Studio.icc");
  EXPECT_FALSE(Globals::gFullCalibration);
  EXPECT_NE(Globals::gT3U_Prefs->GetValue("AmbientLevel"), "unset");
  EXPECT_FALSE(engine_test::Names(RecordFolder()).empty());
  // Saved displays are keyed by monitor handle; at() throws when the display has no entry, so a
  // missing mark fails as well.
  EXPECT_EQ(stage->isProfileSaved.at(g.GetMonitorHandle()), true);

  // The notice, then the main window may go on.
  EXPECT_TRUE(selections.empty());
  ASSERT_TRUE(Acknowledge());
  EXPECT_EQ(selections, std::vector<bool>{true});

  // A second save after the full calibration writes neither key again.
  DisplayInfo::SetValue(g, "LastMandix", "kept");
  SaveAs("Studio 2");
  EXPECT_EQ(DisplayInfo::GetValue(g, "LastMandix"), "kept");
  ASSERT_TRUE(Acknowledge());

  // Shown again: the field and Save stay disabled, Next enabled.
  Show();
  EXPECT_EQ(stage->valueName().Text(), "Studio 2");
  EXPECT_FALSE(stage->valueName().Enabled());
  EXPECT_FALSE(stage->buttonSave().Enabled());
  // The showing reports false first and true afterwards, because this display already has its
  // saved profile.
  EXPECT_EQ(selections, (std::vector<bool>{false, true}));
}

TEST_F(SaveStageTest, WithSharingAllowedEachSaveWritesOneReportAndUploadsIt) {
  online_test::LocalHTTPServer server;
  server.Script("/shareinfo/", online_test::Answer{200, ""});
  std::ofstream(folder_ + "/settings.json") << R"({"reportService": ")" << server.Base() << R"("})";
  settings::UseFile(folder_ + "/settings.json");
  fw::AllowPlainHTTP(server.Base());
  ShareInfoLocal::Install();
  // The storage outlives a single test, so a name left in it by an earlier one would spoil the
  // check after the unshared save.
  ShareInfo::Storage().mXmlFilename.clear();
  auto waitForUploads = [] {
    // Events keep being handled while the uploads run. With no uploads the condition holds at
    // once, so the round without sharing does not hang.
    fw::RunModalLoop([] {
      for (const auto& u : ShareInfo::Storage().mRunningUploads)
        if (u->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
  };
  Show();
  // Without sharing comes first: that round expects no file name, and the shared round leaves one
  // behind.
  for (const bool share : {false, true}) {
    SCOPED_TRACE(share);
    Globals::gNewPrefs->SetValue("shareInformation", share);
    const size_t requests = server.Requests().size();
    SaveAs(share ? "Shared" : "Private");
    waitForUploads();
    EXPECT_EQ(server.Requests().size(), requests + (share ? 1 : 0));
    EXPECT_EQ(ShareInfo::Storage().mXmlFilename, share ? "Report" : "");
    EXPECT_TRUE(Acknowledge());
  }
  const std::vector<std::string> reports = Reports();
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "Report.xml"), 1);
  // The threads are cleaned up before the local parts, the plain HTTP allowance and the settings
  // file are put back. These belong to the whole process and would otherwise reach the next test.
  ShareInfo::CleanUpThreads();
  ShareInfo::SetLocalParts(nullptr);
  fw::ClearPlainHTTPAllowances();
  settings::UseFile("");
}

TEST_F(SaveStageTest, AProjectorsSaveLeavesTheRoomLightLevelAlone) {
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetMonitorType(2);
  ASSERT_EQ(g.GetMonitorType(), 2);
  // A marker the save would overwrite if it recorded the light level, as the good save on the
  // ordinary display does.
  Globals::gT3U_Prefs->SetValue("AmbientLevel", std::string("unset"), true);
  Show();
  SaveAs("Beamer");
  EXPECT_TRUE(fs::exists(ProfileFolder() + "/Beamer.icc"));
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("AmbientLevel"), "unset");
  EXPECT_TRUE(Acknowledge());
}

TEST_F(SaveStageTest, TheTuningOfThePreviousProfileIsCarriedOver) {
  const plugins::Lumtra& g = Globals::gGamma;
  // The round without tuning starts from its own untuned profile, so it also shows that the tuning
  // of the round before does not linger.
  for (const bool tuned : {true, false}) {
    SCOPED_TRACE(tuned);
    ASSERT_EQ(Save(tuned ? "Old" : "Plain"), 0);
    std::string before;
    if (tuned) {
      TavrelTune tune;
      // The tuning starts from the saved profile, is applied to the table and is then stored with
      // its values. The stored text is read back as the reference the new profile must match
      // exactly.
      tune.InitFromProfile(g);
      const std::vector<double> adjustments = {0.9, 0.1, 1.02, 0.98, 1.0};
      tune.AdjustLUT(g, adjustments);
      ASSERT_EQ(tune.TuneValuesSave(g, {90, 40, 55, 45}, adjustments), 0);
      before = TavrelTune::GetXML(g);
      ASSERT_FALSE(before.empty());
    }
    // Confirms the starting point, since the check after the save would prove nothing if the old
    // profile were not in the expected state.
    ASSERT_EQ(TavrelTune::Active(g), tuned);
    Show();
    SaveAs(tuned ? "New" : "New plain");
    EXPECT_EQ(AssignedProfile(), ProfileFolder() + (tuned ? "/New.icc" : "/New plain.icc"));
    EXPECT_EQ(TavrelTune::Active(g), tuned);
    EXPECT_EQ(TavrelTune::GetXML(g), before);
    if (tuned) {
      // The tuned curves are in the display and in the new profile's vcgt.
      std::vector<uint32_t> red, green, blue;
      int64_t size = 0, count = 0;
      ASSERT_EQ(ICCSupport::GetVCGT(g.GetMonitorHandle(), "vcgt", red, green, blue, size, count), 0);
      sim::DisplayState state;
      ASSERT_TRUE(sim::GetDisplayState(g.GetMonitorHandle(), &state));
      ASSERT_EQ(static_cast<size_t>(count), state.red.size());
      const double top = size == 2 ? 65535.0 : 255.0;
      EXPECT_NEAR(red.back() / top, state.red.back(), 1.0 / top);
      EXPECT_LT(state.red.back(), 0.95) << "the brightness factor 0.9 is in the table";
    }
    EXPECT_TRUE(Acknowledge());
  }
}

TEST_F(SaveStageTest, AFailedSaveIsReportedAndChangesNothingElse) {
  const plugins::Lumtra& g = Globals::gGamma;
  // Gives the display a record on disk, so there is something to compare before and after. Sharing
  // and the full calibration flag are switched on for the same reason: a good save would leave a
  // report and clear the flag.
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", g);
  Globals::gNewPrefs->SetValue("shareInformation", true);
  Globals::gFullCalibration = true;
  const struct {
    const char* how;
    const char* code;
    int errors;  // the library reports a failure after the folder itself
  } kCases[] = {{"data home is a file", "8989 (0x231D)", 1}, {"a folder has the file's name", "456 (0x1C8)", 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    if (c.errors == 1) {
      // No folder can be created below a regular file, so this save already fails at the profile
      // folder.
      std::ofstream(folder_ + "/plain") << "x";
      setenv("XDG_DATA_HOME", (folder_ + "/plain").c_str(), 1);
    } else {
      // The environment belongs to the process, so the path set by the first case has to be
      // replaced. A folder called Office.icc then blocks the file, and the failure comes at the
      // writing.
      setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
      fs::create_directories(ProfileFolder() + "/Office.icc");
    }
    const std::vector<std::string> records = engine_test::Names(RecordFolder());
    ASSERT_FALSE(records.empty());
    const std::string record = engine_test::Read(RecordFolder() + "/" + records[0]);
    const std::string utility = engine_test::Read(UtilityFile());
    const std::vector<std::string> reports = Reports();
    const std::string lastCalibrated = DisplayInfo::GetValue(g, "LastCalibrated");
    Show();
    std::vector<std::string> errors;
    for (int i = 0; i < c.errors; ++i)
      fw::testing::QueueModalStep([&errors](fw::Window& w) {
        auto& dialog = dynamic_cast<DisplayErrorDial&>(w);
        // The three labels are joined so that one search covers the message, the place and the
        // code.
        errors.push_back(dialog.msg.Text() + " | " + dialog.where.Text() + " | " + dialog.what.Text());
        fw::testing::Click(dialog.PB_OK1);
      });
    SaveAs("Office");
    ASSERT_EQ(errors.size(), static_cast<size_t>(c.errors));
    // The stage's own report comes last; in the second case the library's dialog precedes it.
    const std::string& ours = errors.back();
    EXPECT_NE(ours.find("Sorry, there was a problem creating the profile."), std::string::npos) << ours;
    EXPECT_NE(ours.find(c.code), std::string::npos) << ours;
    EXPECT_NE(ours.find("ProfileSaveControl SaveProfile"), std::string::npos) << ours;
    EXPECT_EQ(engine_test::Read(RecordFolder() + "/" + records[0]), record);
    EXPECT_EQ(engine_test::Read(UtilityFile()), utility);
    EXPECT_EQ(Reports(), reports);
    EXPECT_EQ(DisplayInfo::GetValue(g, "LastCalibrated"), lastCalibrated);
    EXPECT_TRUE(Globals::gFullCalibration);
    // The display must have no entry at all, not just one that says false.
    EXPECT_TRUE(stage->isProfileSaved.empty());
    EXPECT_EQ(stage->modalControl, nullptr);
    EXPECT_EQ(selections, (std::vector<bool>{false, false})) << "Next stays disabled";
    EXPECT_TRUE(stage->buttonSave().Enabled());
  }
}

TEST_F(SaveStageTest, APressDuringTheSaveStartsNoSecondSave) {
  Show();
  int pressed = 0;
  duringAlert = [&] {
    ++pressed;
    EXPECT_FALSE(stage->buttonSave().Enabled());
    // The button is pressed again while the first save waits in its alert. A second save would
    // raise another alert, and only one answer is queued.
    stage->buttonSave().Press();
  };
  SaveAs("B\xC3\xBCro", 1);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(alertTexts.size(), 1u) << "one save, one alert";
  EXPECT_EQ(ProfileFiles(), std::vector<std::string>{"Bro.icc"});
  EXPECT_TRUE(Acknowledge());
  // The list was not cleared after the showing, so its two false reports stand before the one from
  // the acknowledged save.
  EXPECT_EQ(selections, (std::vector<bool>{false, false, true}));
}

TEST_F(SaveStageTest, AOneClickRunQuitsAfterASaveButNotAfterAnEmptyName) {
  QuitCountingApp& app = OneClick(true);
  Show();
  SaveAs("");
  EXPECT_TRUE(app.quits.empty());
  SaveAs("Quick");
  // The application notes each quit with its exit code and keeps running, so the test can go on to
  // check the file and the notice.
  EXPECT_EQ(app.quits, std::vector<int>{0});
  EXPECT_TRUE(fs::exists(ProfileFolder() + "/Quick.icc"));
  // The written profile is marked and told; the quit comes after.
  EXPECT_EQ(stage->isProfileSaved.count(Globals::gGamma.GetMonitorHandle()), 1u);
  EXPECT_TRUE(Acknowledge());
}

// A one-click run whose save fails stays open with its measurement, the
// stage ready for another try; the save tried again once the fault has gone
// writes the profile and quits. A file-size limit stands for a full disk
// (SIGXFSZ ignored, so writes past it fail). It is set in this process for
// the failing save alone: a forked child cannot paint (the toolkit's
// drawing threads are not in it). A sound disk is the control.
TEST_F(SaveStageTest, AOneClickRunWhoseSaveFailsStaysOpenAndSavesOnASecondTry) {
  enum class Fault { kNone, kFolderInTheWay, kFileSizeLimit };
  for (const Fault fault : {Fault::kNone, Fault::kFolderInTheWay, Fault::kFileSizeLimit}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // A new application for each round, so its list of quits starts empty.
    QuitCountingApp& app = OneClick(true);
    Show();
    const std::string profile = ProfileFolder() + "/Kept.icc";
    if (fault != Fault::kNone) {
      if (fault == Fault::kFolderInTheWay) fs::create_directories(profile);
      rlimit limit{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
      // By default this signal ends the process. Ignored, it lets the write return an error that
      // the save can report.
      void (*const handler)(int) = signal(SIGXFSZ, SIG_IGN);
      if (fault == Fault::kFileSizeLimit) {
        rlimit small = limit;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again below.
        small.rlim_cur = 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      }
      ExpectErrorWindow(2);
      SaveAs("Kept");
      // The fault is mended while the run stands open.
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
      signal(SIGXFSZ, handler);
      EXPECT_FALSE(TakeErrors().empty());
      EXPECT_TRUE(app.quits.empty()) << "the run stays open";
      EXPECT_TRUE(stage->buttonSave().Enabled());
      EXPECT_TRUE(stage->valueName().Enabled());
      // Neither fault may leave a regular file under the profile's name, not even one cut short.
      EXPECT_FALSE(fs::is_regular_file(profile));
      EXPECT_EQ(stage->modalControl, nullptr);
      // The obstacle is an empty folder, which remove() deletes; the second try then finds the
      // name free.
      if (fault == Fault::kFolderInTheWay) fs::remove(profile);
    }
    SaveAs("Kept");
    EXPECT_EQ(app.quits, std::vector<int>{0});
    EXPECT_TRUE(fs::is_regular_file(profile));
    EXPECT_EQ(AssignedProfile(), profile);
    EXPECT_TRUE(Acknowledge());
    // The next round may create a folder at this very path, which would fail with the file still
    // there.
    fs::remove(profile);
  }
}

TEST_F(SaveStageTest, TheSilentOneClickSaveWritesThroughTheSaveStagesRoutine) {
  QuitCountingApp& app = OneClick(false);
  const plugins::Lumtra& g = Globals::gGamma;
  g.Set(plugins::LumtraProperty::mHasRGBSliders, 0);
  g.SetTargetGamma(2.2);
  // Nobody types a name in this run: it comes from the record, and the leading "../" would place
  // the profile above the folder if it were used as it stands.
  DisplayInfo::SetValue(g, "ProfileName", "../Quiet.icc");
  Globals::gFullCalibration = false;
  auto made = std::make_unique<stageCalibrating>(data);
  stageCalibrating& calibrating = *made;
  calibrating.data = data;
  fw::EmbedWithin(std::move(made), *host, "calibrating", 0, 0, 1216, 551);
  data.SetValue(FlowData::kType, fw::Variant(int64_t{1}));
  calibrating.RaiseShown();
  fw::testing::ProcessEvents();
  ASSERT_NE(calibrating.calibrationWindow, nullptr);
  const std::string now = fw::SQLDateTime(fw::Now());
  // The completion is called directly with the stage's window, so the save runs without a
  // measurement being played through first.
  calibrating.onComplete(*calibrating.calibrationWindow);
  EXPECT_EQ(app.quits, std::vector<int>{0});
  EXPECT_EQ(ProfileFiles(), std::vector<std::string>{"Quiet.icc"}) << "the name cannot leave the folder";
  EXPECT_EQ(AssignedProfile(), ProfileFolder() + "/Quiet.icc");
  EXPECT_EQ(DisplayInfo::GetValue(g, "LastCalibrated"), now);
  EXPECT_EQ(DisplayInfo::GetValue(g, "ProfileName"), "Quiet.icc");
  for (const std::string& path : AllProfiles())
    EXPECT_EQ(fs::path(path).parent_path().string(), ProfileFolder()) << path;
}

TEST_F(SaveStageTest, AfterACalibrationFromTheMainWindowTheSavedProfileIsTheDisplays) {
  // The fixture's own window is removed because here the stage comes from the real main window.
  fw::testing::CloseAllWindows();
  host.reset();
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetTargetGamma(2.2);
  g.Set(plugins::LumtraProperty::mLuminanceMode, 0);
  g.Set(plugins::LumtraProperty::mAmbientLight, 0);
  g.Set(plugins::LumtraProperty::mGrayBalanced, 0);
  DisplayInfo::SetValue(g, "DisplayNameUser", "Studio");
  auto main = fw::NewWindow<ombrixMainWindow>();
  main->Show();
  main->bypassLUTsReset = true;
  main->stepTo(4);
  // The slide plus a margin of 100 ms, turned into ticks: a total of 600 ms would give 600 * 60 /
  // 1000 = 36.
  const int64_t slideTicks = (ombrixMainWindow::kSlideMilliseconds + 100) * 60 / 1000;
  MeasuringTest::Wait(slideTicks);
  ombrixCalibrateDialog* w = nullptr;
  for (int i = 0; i < fw::Application::Current()->WindowCount() && !w; ++i)
    w = dynamic_cast<ombrixCalibrateDialog*>(fw::Application::Current()->WindowAt(i));
  ASSERT_NE(w, nullptr);
  // Each round lets the running part end and presses Continue if it is offered. The limit of 400
  // rounds turns a calibration that never completes into a failure instead of an endless test.
  for (int i = 0; i < 400 && !w->isComplete; ++i) {
    while (!w->Ended() && w->TimerRunning()) MeasuringTest::Wait(6);
    // Completion is checked again after the wait, so the press that finishes the dialog is left to
    // the line after the loop.
    if (!w->isComplete && w->progressContainerInstance().CanContinue()) w->progressContainerInstance_ContinuePressed();
    MeasuringTest::Wait(1);
  }
  ASSERT_TRUE(w->isComplete);
  w->progressContainerInstance_ContinuePressed();  // Finish
  MeasuringTest::Wait(slideTicks);
  ASSERT_EQ(main->currentStage(), main->saveStage);
  // The fixture's pointer now leads to the main window's stage, so that Acknowledge works on it.
  // The fixture's callback is not attached to this stage; the window's own flag shows the effect
  // of the save instead.
  stage = main->saveStage;
  EXPECT_EQ(stage->valueName().Text(), "Studio");
  EXPECT_FALSE(main->bypassLUTsReset) << "leaving now would ask";
  stage->buttonSave().Press();
  fw::testing::ProcessEvents();
  ASSERT_TRUE(Acknowledge());
  EXPECT_TRUE(main->bypassLUTsReset);
  EXPECT_EQ(AssignedProfile(), ProfileFolder() + "/Studio.icc");
  EXPECT_EQ(DisplayInfo::GetValue(g, "ProfileName"), "Studio.icc");
  main->Close();
}

}  // namespace
