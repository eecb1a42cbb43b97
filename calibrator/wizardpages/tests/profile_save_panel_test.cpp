// The save panel of the profile name page, in its page, on one virtual
// display with temporary data and preference folders and the application
// object running: the name field's rules, the proposal, the save with all it
// writes (profile, assignment, table, record, utility file, report), the
// tuning carried over and failures that change nothing. Then the pop-up of
// the installed profiles this system made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "colorsync/folders.h"
#include "colorsync/icc.h"
#include "dialogs/AlertDialog.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/application.h"
#include "fw/controls.h"
#include "fw/events.h"
#include "fw/format.h"
#include "fw/http.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "icc/ICCSupport.h"
#include "online_test/LocalHTTPServer.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/T3U_Prefs.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "report/ShareInfoRecord.h"
#include "report/ShareInfoStorage.h"
#include "reportlocal/ShareInfoLocal.h"
#include "settings/Settings.h"
#include "sim/sim.h"
#include "stages/stageSaveProfile.h"
#include "tune/TavrelTune.h"
#include "wizard_env.h"
#include "wizardpages/CAL_ProfileName.h"
#include "wizardpages/RegisterPages.h"
#include "wizardtargets/Popups.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that can't be opened gives an empty string, so a file that is
// absent both before and after a step compares as equal.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds a complete name page on which each test performs a save. What a save changes is spread
// over globals, the profile folder and the preference files, so the tests compare states from
// before and after rather than rely on the panel alone.
class ProfileSavePanelTest : public wizard_test::WizardTest {
 protected:
  // The preferences, measured colours and display record are put in place before the wizard opens,
  // since the page draws its proposal from the record and a save builds the profile from the
  // measurements.
  void SetUp() override {
    WizardTest::SetUp();
    wizardpages::RegisterPages();
    mainApp_ = std::make_unique<App>();
    SetRunningShell(&shell_);
    Globals::gT3U_Prefs = std::make_shared<T3U_Prefs>("Morvaleen", "TavrelUtility", "Preferences.xml");
    // Measured primaries and white, from which a profile can be made.
    const plugins::Lumtra& g = Globals::gGamma;
    // The primaries add up to nearly the white set below, as for a real display: their Y values
    // 21.3 + 71.52 + 7.22 make 100.04 against 100.
    g.SetPhosphors({41.2, 21.3, 1.9}, {35.76, 71.52, 11.9}, {18.05, 7.22, 95.05});
    g.SetUncorrectedWhite({95.05, 100, 108.9});
    // The colon is deliberate: the name field refuses it, so the proposal has to come out as
    // "OfficeLeft".
    DisplayInfo::SetValue(g, "DisplayNameUser", "Office:Left");
    DisplayInfo::WriteRecord("Morvaleen", Utils::GetApplicationNameForPrefsFolder(), g);
    // The libraries report their errors through the application's
    // callback object, as in the application.
    Globals::gRBA.Register(RB_Access::New());
    Open();
    wizard_->Show();
    fw::testing::Activate(*wizard_);
    wizard_->sheet.SetValue(2);
    page_ = dynamic_cast<CAL_ProfileName*>(wizard_->sheet.CurrentPage());
    ASSERT_NE(page_, nullptr);
    // Entering the page puts the proposal into the field and sets the Save button. Tests call it
    // again whenever they need the page as if it had just been reached.
    page_->OnSetActive();
    // Replaces the page's handler by one that counts and then calls it. Without the forwarded call
    // the page would never learn of the save and would not change to its saved layout.
    page_->ProfileSaveControl1.OnSave = [this](ProfileSaveControl& panel) {
      ++saves_;
      page_->ProfileSaveControl1_OnSave(panel);
    };
  }
  void TearDown() override {
    // Steps left in the queue go first, so that none of them acts on a window while the windows
    // are being closed.
    fw::testing::DropModalSteps();
    fw::testing::CloseAllWindows();
    Globals::gT3U_Prefs.reset();
    // The base fixture's application becomes the running one again before the App object is
    // destroyed, so the running application never refers to a deleted object.
    SetRunningApp(&app_);
    mainApp_.reset();
    WizardTest::TearDown();
  }

  ProfileSaveControl& Panel() { return page_->ProfileSaveControl1; }
  fw::TextField& Field() { return Panel().m_ProfileName; }
  std::string ProfileFolder() const { return colorsync::ProfileFolder(colorsync::Domain::kUser); }
  static std::string UtilityFile() {
    return PreferencesUtils::GetFolderItemForPreferencesFile("Morvaleen", "TavrelUtility", "Preferences.xml").Path();
  }
  static std::string RecordFolder() {
    return DisplayInfo::RecordFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder()).Path();
  }
  // The record files' bytes, by name.
  static std::vector<std::string> Records() {
    std::vector<std::string> out;
    // A missing folder counts as no records. The list is sorted because a directory is read in no
    // fixed order, and two snapshots must compare as equal when nothing has changed.
    if (!fs::is_directory(RecordFolder())) return out;
    for (const auto& e : fs::directory_iterator(RecordFolder()))
      out.push_back(e.path().filename().string() + "=" + ReadAll(e.path()));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string AssignedProfile() {
    std::string path;
    Globals::gGamma.GetProfilePath(path);
    return path;
  }
  // Answers the alerts and error windows the next save shows, keeping
  // their texts.
  void AnswerWindows(int count = 3) {
    // More steps are queued than a save is expected to need. An unexpected second window is then
    // recorded and closed too, so the test fails on the count of messages and does not wait for an
    // answer.
    for (int i = 0; i < count; ++i)
      fw::testing::QueueModalStep([this](fw::Window& w) {
        if (auto* alert = dynamic_cast<AlertDialog*>(&w)) {
          alerts_.push_back(alert->AlertText().Text());
          fw::testing::Click(alert->OKButton());
        } else if (auto* error = dynamic_cast<DisplayErrorDial*>(&w)) {
          // The three texts are joined with " | ", so that a test can check where one ends and the
          // next begins, as in "Office.icc<<< | CMSSupport".
          errors_.push_back(error->msg.Text() + " | " + error->where.Text() + " | " + error->what.Text());
          fw::testing::Click(error->PB_OK1);
        }
      });
  }
  // The answers must be queued before the click, because the windows open while the click is still
  // being handled. Those not used are dropped afterwards, or they would answer the windows of a
  // later step.
  void SaveAs(const std::string& name) {
    AnswerWindows();
    Field().SetText(name);
    fw::testing::Click(Panel().SaveButton);
    fw::testing::DropModalSteps();
  }

  std::unique_ptr<App> mainApp_;
  CAL_ProfileName* page_ = nullptr;
  // Counts the panel's OnSave calls, which come only after a profile has been saved; a refused or
  // failed save leaves it unchanged.
  int saves_ = 0;
  // This list and errors_ grow with each save until a test clears them.
  std::vector<std::string> alerts_;
  std::vector<std::string> errors_;
};

// ---------------------------------------------------------------- the name field

TEST_F(ProfileSavePanelTest, RefusedCharactersGoWithOneBeepPerKindAndTheCaretAtTheEnd) {
  EXPECT_EQ(Panel().Width(), 503);
  EXPECT_EQ(Panel().Height(), 60);
  EXPECT_EQ(Field().Text(), "OfficeLeft") << "the proposal loses the colon";
  // Twelve characters are refused, and each is also tried alone in the rows added below.
  const std::string refused = "\\/:*?\"<>|\t\n\r";
  struct Row {
    std::string typed, kept;
    size_t beeps;
  };
  // Beeps go by kind, not by character: "a/b/c:d" loses two slashes and one colon and beeps twice.
  // The last row shows that letters outside ASCII are accepted here; they are dropped only when
  // the profile is saved.
  std::vector<Row> rows = {{"Office:Left", "OfficeLeft", 1},
                           {"a/b/c:d", "abcd", 2},
                           {"tab\tand\nline\tfeed", "tabandlinefeed", 2},
                           {"B\xC3\xBCro \xE2\x80\x93 2", "B\xC3\xBCro \xE2\x80\x93 2", 0}};
  for (const char c : refused) rows.push_back({std::string("Office") + c + "Left", "OfficeLeft", 1});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    // The field is emptied before the beeps are counted, so the difference belongs to this row's
    // text alone.
    Field().SetText("");
    const size_t before = Beeps();
    Field().SetText(row.typed);
    EXPECT_EQ(Field().Text(), row.kept);
    EXPECT_EQ(Beeps() - before, row.beeps);
    // The caret is checked only where something was removed, since only then does the field move
    // it to the end.
    if (row.beeps > 0) {
      EXPECT_EQ(Field().CaretPosition(), static_cast<int>(fw::CharacterCount(row.kept)));
    }
  }
  // Typing a letter in the middle leaves the caret where it is; a typed
  // colon is removed with the caret at the end.
  Field().SetFocus();
  Field().SetText("Offce");
  Field().SetCaretPosition(3);
  fw::testing::Type(*wizard_, "i");
  EXPECT_EQ(Field().Text(), "Office");
  EXPECT_EQ(Field().CaretPosition(), 4);
  Field().SetCaretPosition(2);
  const size_t before = Beeps();
  fw::testing::Type(*wizard_, ":");
  EXPECT_EQ(Field().Text(), "Office");
  EXPECT_EQ(Field().CaretPosition(), 6);
  EXPECT_EQ(Beeps() - before, 1u);
}

TEST_F(ProfileSavePanelTest, TheProposalIsTheRecordsNameOrInAOneClickRunWithAPromptTheLastProfile) {
  const plugins::Lumtra& g = Globals::gGamma;
  // The proposal drops the extension even in capitals: "Last One.ICM" becomes "Last One".
  DisplayInfo::SetValue(g, "ProfileName", "Last One.ICM");
  const struct {
    bool tapwise, prompt;
    const char* proposal;
  } kCases[] = {{false, false, "OfficeLeft"}, {true, false, "OfficeLeft"}, {true, true, "Last One"}};
  // The last profile's name is proposed only when both switches are on; with tapwise alone it is
  // still the display's name. The text typed before each entry shows that the proposal replaces
  // what the field held.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.proposal);
    shell_.tapwise = c.tapwise;
    shell_.promptForName = c.prompt;
    Field().SetText("typed before");
    page_->OnSetActive();
    EXPECT_EQ(Field().Text(), c.proposal);
    EXPECT_TRUE(Panel().SaveButton.Enabled());
    EXPECT_TRUE(Field().HasFocus());
  }
}

// ---------------------------------------------------------------- the save

TEST_F(ProfileSavePanelTest, ReturnSavesAssignsStampsAndHandsOnTheRoomLight) {
  const plugins::Lumtra& g = Globals::gGamma;
  g.SetTargetGamma(2.2);
  // With this flag set the save also stamps LastMandix and names the mode, and then clears the
  // flag.
  Globals::gFullCalibration = true;
  // A marker value that no save would write, so any new level is noticed.
  Globals::gT3U_Prefs->SetValue("AmbientLevel", std::string("unset"), true);
  const std::string now = fw::SQLDateTime(fw::Now());
  Field().SetFocus();
  AnswerWindows();
  fw::testing::PressKey(*wizard_, "\r");
  fw::testing::DropModalSteps();
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(Field().Text(), "OfficeLeft") << "the field never receives the Return";

  const std::string path = ProfileFolder() + "/OfficeLeft.icc";
  colorsync::Profile profile;
  ASSERT_EQ(colorsync::Profile::ReadFile(path, &profile), colorsync::Status::kOk);
  const std::vector<uint8_t>* mv02 = profile.Tag(colorsync::MakeSignature("MV02"));
  ASSERT_NE(mv02, nullptr);
  const std::vector<uint8_t> written = ICCSupport::MV02_Write1(g);
  ASSERT_GT(mv02->size(), 8u);
  // Both blocks are compared from byte 8 on, since ICC tag data starts with a four-byte type and
  // four reserved bytes. The size checks before it keep begin() + 8 inside the vectors.
  ASSERT_GT(written.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(mv02->begin() + 8, mv02->end()), std::vector<uint8_t>(written.begin() + 8, written.end()));
  EXPECT_EQ(AssignedProfile(), path);

  // The display's table is the profile's vcgt.
  std::vector<uint32_t> red, green, blue;
  int64_t size = 0, count = 0;
  ASSERT_EQ(ICCSupport::GetVCGT(g.GetMonitorHandle(), "vcgt", red, green, blue, size, count), 0);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(g.GetMonitorHandle(), &state));
  ASSERT_EQ(static_cast<size_t>(count), state.green.size());
  // The table holds whole numbers of one or two bytes while the display reports fractions up to 1.
  // Each entry is therefore divided by 255 or 65535, and one step of the table is allowed as the
  // difference.
  const double top = size == 2 ? 65535.0 : 255.0;
  for (size_t i = 0; i < state.green.size(); ++i) EXPECT_NEAR(green[i] / top, state.green[i], 1.0 / top) << i;

  // The stamps, in memory and on disk.
  for (const char* key : {"LastCalibrated", "LastVorpin", "LastMandix"}) EXPECT_EQ(DisplayInfo::GetValue(g, key), now) << key;
  EXPECT_EQ(DisplayInfo::GetValue(g, "CalibrationMode"), "Mandix");
  EXPECT_EQ(DisplayInfo::GetValue(g, "ProfileName"), "OfficeLeft.icc");
  EXPECT_FALSE(Globals::gFullCalibration);
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find("<LastVorpin>" + now + "</LastVorpin>"), std::string::npos) << records[0];
  EXPECT_NE(records[0].find("Mandix"), std::string::npos);
  EXPECT_NE(Globals::gT3U_Prefs->GetValue("AmbientLevel"), "unset");
  EXPECT_NE(ReadAll(UtilityFile()).find("AmbientLevel"), std::string::npos);

  // The page: saved layout, the panel still enabled, so that a second save
  // under another name runs the same steps; coming back disables the panel
  // and keeps the saved name.
  EXPECT_TRUE(CAL_ProfileName::isProfileSaved.at(g.GetMonitorHandle()));
  EXPECT_TRUE(page_->CongratulationsRectangle.Visible());
  EXPECT_TRUE(wizard_->next.Enabled());
  ASSERT_TRUE(Panel().SaveButton.Enabled());
  SaveAs("OfficeLeft2");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(saves_, 2);
  EXPECT_TRUE(fs::exists(ProfileFolder() + "/OfficeLeft2.icc"));
  EXPECT_TRUE(fs::exists(path)) << "the first profile stays";
  EXPECT_EQ(AssignedProfile(), ProfileFolder() + "/OfficeLeft2.icc");
  EXPECT_TRUE(CAL_ProfileName::isProfileSaved.at(g.GetMonitorHandle()));
  EXPECT_TRUE(page_->CongratulationsRectangle.Visible());
  EXPECT_TRUE(Panel().SaveButton.Enabled());
  // The display is renamed so that a new proposal would read differently; the field must still
  // show the name that was saved.
  DisplayInfo::SetValue(g, "DisplayNameUser", "Renamed");
  page_->OnSetActive();
  EXPECT_EQ(Field().Text(), "OfficeLeft2");
  EXPECT_FALSE(Panel().SaveButton.Enabled());
  Field().SetFocus();
  fw::testing::PressKey(*wizard_, "\r");
  EXPECT_EQ(saves_, 2) << "Return pushes a disabled Save: nothing";
}

TEST_F(ProfileSavePanelTest, WideCharactersAreDroppedWithTheirAlertAndALongNameIsCutWhereSeen) {
  const size_t beeps = Beeps();
  // The name is "Büro" in UTF-8. The field accepts it, and the save removes the two bytes of the
  // ü, which leaves "Bro" for both the file and the field.
  SaveAs("B\xC3\xBCro");
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].find("Some characters from your entry were removed"), 0u) << alerts_[0];
  EXPECT_EQ(Field().Text(), "Bro");
  EXPECT_TRUE(fs::is_regular_file(ProfileFolder() + "/Bro.icc"));
  EXPECT_EQ(saves_, 1);
  EXPECT_EQ(Beeps(), beeps);

  // Nothing left: the other alert, an empty field, a beep, no profile.
  CAL_ProfileName::isProfileSaved.clear();
  // With the saved mark cleared, entering the page enables the panel again. Otherwise Save would
  // be disabled and the click would do nothing.
  page_->OnSetActive();
  alerts_.clear();
  SaveAs("\xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].find("All of the characters in your entry were removed"), 0u) << alerts_[0];
  EXPECT_EQ(Field().Text(), "");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(saves_, 1);
  EXPECT_TRUE(Panel().SaveButton.Enabled());

  // 300 bytes: the file name with ".icc" fits 255 bytes, cut between
  // characters, and the field shows the name saved.
  alerts_.clear();
  std::string longName = "N";
  while (longName.size() < 300) longName += "x";
  // The 255 bytes allowed for a file name less the four of ".icc" leave 251 for the name. A cut
  // name brings no alert, only the shorter text in the field.
  SaveAs(longName);
  EXPECT_TRUE(alerts_.empty());
  EXPECT_EQ(Field().Text(), longName.substr(0, 251));
  EXPECT_TRUE(fs::is_regular_file(ProfileFolder() + "/" + longName.substr(0, 251) + ".icc"));
  EXPECT_EQ(saves_, 2);
}

TEST_F(ProfileSavePanelTest, OneReportGoesOutWithSharingOnAndNoneWithItOff) {
  online_test::LocalHTTPServer server;
  server.Script("/shareinfo/", online_test::Answer{200, ""});
  const std::string folder = world().Folder();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the settings are read from it.
  std::ofstream(folder + "/settings.json") << R"({"reportService": ")" << server.Base() << R"("})";
  settings::UseFile(folder + "/settings.json");
  fw::AllowPlainHTTP(server.Base());
  ShareInfoLocal::Install();
  auto waitForUploads = [] {
    // Uploads run in threads of their own, so the requests may be counted only once each thread
    // has stopped. With no upload started the condition holds at once.
    fw::RunModalLoop([] {
      for (const auto& u : ShareInfo::Storage().mRunningUploads)
        if (u->GetState() != fw::Thread::State::NotRunning) return false;
      return true;
    });
  };
  for (const bool share : {false, true}) {
    SCOPED_TRACE(share);
    Globals::gNewPrefs->SetValue("shareInformation", share);
    CAL_ProfileName::isProfileSaved.clear();
    page_->OnSetActive();
    // The count is taken anew in each pass, so the pass with sharing on expects exactly one
    // request more.
    const size_t requests = server.Requests().size();
    SaveAs(share ? "Shared" : "Private");
    waitForUploads();
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(server.Requests().size(), requests + (share ? 1 : 0));
  }
  // The upload threads are finished before the parts they may use are removed. The other calls
  // undo settings that hold for the whole process and would otherwise reach the next test.
  ShareInfo::CleanUpThreads();
  ShareInfo::SetLocalParts(nullptr);
  fw::ClearPlainHTTPAllowances();
  settings::UseFile("");
}

TEST_F(ProfileSavePanelTest, AProjectorsSaveLeavesTheRoomLightLevelAlone) {
  // With this monitor type the save must leave AmbientLevel as it is, whereas the first save test
  // expects the same marker to be replaced.
  Globals::gGamma.SetMonitorType(2);
  Globals::gT3U_Prefs->SetValue("AmbientLevel", std::string("unset"), true);
  Globals::gFullCalibration = false;
  DisplayInfo::SetValue(Globals::gGamma, "LastMandix", "kept");
  SaveAs("Beamer");
  EXPECT_TRUE(fs::is_regular_file(ProfileFolder() + "/Beamer.icc"));
  EXPECT_EQ(Globals::gT3U_Prefs->GetValue("AmbientLevel"), "unset");
  EXPECT_EQ(DisplayInfo::GetValue(Globals::gGamma, "LastMandix"), "kept") << "no full calibration";
  // The general stamp is set by every successful save; only LastMandix depends on the full
  // calibration flag.
  EXPECT_FALSE(DisplayInfo::GetValue(Globals::gGamma, "LastCalibrated").empty());
}

TEST_F(ProfileSavePanelTest, TheTuningOfTheOldProfileIsCarriedIntoTheNewOne) {
  const plugins::Lumtra& g = Globals::gGamma;
  // The stage writes and assigns the old profile directly, so no panel save has happened yet and
  // the tuning below is stored in "Old".
  ASSERT_EQ(stageSaveProfile::WriteProfile("Old"), 0);
  TavrelTune tune;
  tune.InitFromProfile(g);
  const std::vector<double> adjustments = {0.9, 0.1, 1.02, 0.98, 1.0};
  tune.AdjustLUT(g, adjustments);
  ASSERT_EQ(tune.TuneValuesSave(g, {90, 40, 55, 45}, adjustments), 0);
  const std::string before = TavrelTune::GetXML(g);
  // An empty text here would let the comparison after the save succeed with no tuning at all.
  ASSERT_FALSE(before.empty());
  SaveAs("New");
  ASSERT_EQ(AssignedProfile(), ProfileFolder() + "/New.icc");
  EXPECT_TRUE(TavrelTune::Active(g));
  EXPECT_EQ(TavrelTune::GetXML(g), before);
  std::vector<uint32_t> red, green, blue;
  int64_t size = 0, count = 0;
  ASSERT_EQ(ICCSupport::GetVCGT(g.GetMonitorHandle(), "vcgt", red, green, blue, size, count), 0);
  sim::DisplayState state;
  ASSERT_TRUE(sim::GetDisplayState(g.GetMonitorHandle(), &state));
  // The lengths are checked before back() is used, so that the same last entry is compared on both
  // sides.
  ASSERT_EQ(static_cast<size_t>(count), state.red.size());
  const double top = size == 2 ? 65535.0 : 255.0;
  EXPECT_NEAR(red.back() / top, state.red.back(), 1.0 / top);
  EXPECT_LT(state.red.back(), 0.95) << "the brightness factor 0.9 is in the table";
}

TEST_F(ProfileSavePanelTest, AFailedSaveShowsOneMessageAndChangesNothingElse) {
  Globals::gNewPrefs->SetValue("shareInformation", true);
  Globals::gFullCalibration = true;
  Globals::gT3U_Prefs->SetValue("AmbientLevel", std::string("kept"), true);
  const struct {
    const char* how;
    bool ours;  // the one message is the panel's, not the library's
    const char* code;
  } kCases[] = {
      // The library returns the folder's failure without a word: the panel
      // says it.
      {"a file where the profile folder belongs", true, "8989 (0x231D)"},
      // The library has shown its own message: no second one.
      {"a folder with the profile's name", false, "456 (0x1C8)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    // Removes whatever the previous case left, be it a file or a folder. The parent is then
    // created again, since opening a file for writing creates no folders.
    fs::remove_all(ProfileFolder());
    fs::create_directories(fs::path(ProfileFolder()).parent_path());
    if (c.ours)
      std::ofstream(ProfileFolder()) << "not a folder";
    else
      fs::create_directories(ProfileFolder() + "/Office.icc");
    // These snapshots are taken after the obstacle is in place and just before the save, so any
    // difference afterwards comes from the save.
    const std::vector<std::string> records = Records();
    const std::string utility = ReadAll(UtilityFile());
    const std::string reports = ShareInfo::ReportFolder().Path();
    // The existence test has to come first, because is_empty throws for a path that does not
    // exist.
    const bool hadReports = fs::exists(reports) && !fs::is_empty(reports);
    errors_.clear();
    SaveAs("Office");
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].find("Sorry, there was a problem creating the profile."), 0u) << errors_[0];
    // The text after the first separator shows who reported the failure: the panel itself or the
    // library.
    if (c.ours) {
      EXPECT_NE(errors_[0].find("ProfileSaveControl SaveProfile"), std::string::npos) << errors_[0];
    } else {
      EXPECT_NE(errors_[0].find("Office.icc<<< | CMSSupport"), std::string::npos) << errors_[0];
    }
    EXPECT_NE(errors_[0].find(c.code), std::string::npos) << errors_[0];
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(ReadAll(UtilityFile()), utility);
    EXPECT_EQ(fs::exists(reports) && !fs::is_empty(reports), hadReports) << "no report";
    // The flag has to survive the failure, so that a later successful save still counts as a full
    // calibration.
    EXPECT_TRUE(Globals::gFullCalibration);
    EXPECT_EQ(saves_, 0);
    EXPECT_TRUE(CAL_ProfileName::isProfileSaved.empty());
    EXPECT_EQ(Field().Text(), "Office");
    EXPECT_TRUE(Panel().SaveButton.Enabled());
    EXPECT_FALSE(wizard_->next.Enabled());
    // Asks for a regular file and not merely for existence, because in the second case a folder of
    // this name is there from the start.
    EXPECT_FALSE(fs::is_regular_file(ProfileFolder() + "/Office.icc"));
  }
}

// ---------------------------------------------------------------- the pop-up of our profiles

using DisplayProfilePopupTest = ProfileSavePanelTest;

TEST_F(DisplayProfilePopupTest, ListsOnlyThisSystemsProfilesWithTheCurrentOneChosen) {
  ASSERT_EQ(stageSaveProfile::WriteProfile("Ours"), 0);
  const std::string ours = ProfileFolder() + "/Ours.icc";
  ASSERT_EQ(AssignedProfile(), ours);
  colorsync::Profile foreign;
  ASSERT_EQ(colorsync::Profile::ReadFile(ours, &foreign), colorsync::Status::kOk);
  // The copy differs from our profile only by the missing MV02 tag, so that tag alone decides
  // whether a readable profile is listed.
  ASSERT_TRUE(foreign.RemoveTag(colorsync::MakeSignature("MV02")));
  ASSERT_EQ(foreign.WriteFile(ProfileFolder() + "/Foreign.icc"), colorsync::Status::kOk);
  const std::string bytes = ReadAll(ours);
  // The first half of our profile stands for a damaged file; it must be passed over without
  // disturbing the rest of the list.
  std::ofstream(ProfileFolder() + "/Cut.icc", std::ios::binary) << bytes.substr(0, bytes.size() / 2);

  fw::BevelButton& button = page_->Add<fw::BevelButton>("button", 0, 0, 200, 22);
  std::vector<fw::FolderItem> files;
  for (const bool selectCurrent : {true, false}) {
    SCOPED_TRACE(selectCurrent);
    // The first pass leaves row 0 chosen, so the choice is cleared before the pass that must not
    // select anything.
    button.SetMenuValue(-1);
    Popups::DisplayProfilePopup_Setup(button, selectCurrent, files);
    ASSERT_EQ(button.MenuRowCount(), 1);
    EXPECT_EQ(button.MenuRowText(0), "Ours");
    // The same vector is passed in both times, so a size of 1 in the second pass shows that the
    // setup replaces the old entries and does not add to them. Row k of the menu belongs to entry
    // k.
    ASSERT_EQ(files.size(), static_cast<size_t>(button.MenuRowCount()));
    EXPECT_EQ(files[0].Path(), ours);
    EXPECT_EQ(button.MenuValue(), selectCurrent ? 0 : -1);
  }
}

}  // namespace
