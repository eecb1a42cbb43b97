// The maintenance window on a virtual display with its own preference and
// data folders: the dated names it sets items aside under (never replacing
// one), the folders it hands the file manager, the profile folders'
// failure, and its look.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "colorsync/folders.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/clock.h"
#include "fw/date.h"
#include "fw/events.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "infowindows/Utility.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "test_world/world.h"

namespace {

namespace fs = std::filesystem;

// Runs each test on a one-display world with a frozen clock, and looks up the preference folder
// once the world is up. The dated names below are literals, so they hold only while that clock
// stands at the moment set here.
class MaintenanceTest : public test_world::WorldTest {
 protected:
  test_world::Options WorldOptions() const override { return {.description = "one-display.json", .runningApp = true}; }
  void SetUp() override {
    WorldTest::SetUp();
    // Local 2024-05-01 10:20:30, standing still.
    fw::Date moment;
    // A fatal assertion: if parsing fails, SetUp returns before the clock and prefs_ are set.
    ASSERT_TRUE(fw::ParseSQLDateTime("2024-05-01 10:20:30", moment));
    // A clock that doesn't advance lets two clicks fall in the same second, which the name
    // collision below depends on.
    fw::SetClockSource(std::make_shared<fw::DrivenClock>(0, moment.secondsSince1970));
    prefs_ = PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder())
                 .Path();
  }
  // Undoes SetUp in reverse: windows go first, while clock and world still exist, and the base
  // class comes last.
  void TearDown() override {
    fw::testing::CloseAllWindows();
    fw::SetClockSource(nullptr);
    // application_ doubles as a flag: it is non-empty only after a test has replaced the
    // application folders.
    if (!application_.empty()) fw::SetApplicationFolders("", "");
    WorldTest::TearDown();
  }
  // The stream is a temporary, so the file is flushed and closed before Put returns and a
  // following click finds it complete. An existing file is overwritten; a missing parent folder is
  // not created.
  static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Collects the texts of the world's "reveal" entries, in the order they are listed. Nothing is
  // cleared, so a test that clicks twice sees both results together.
  std::vector<std::string> Revealed() const {
    std::vector<std::string> paths;
    for (const fw::TranscriptEntry& e : world_->Entries("reveal")) paths.push_back(e.text);
    return paths;
  }

  std::string prefs_;
  std::string application_;
};

TEST_F(MaintenanceTest, OpensWithEmptyLinesTheApplicationsTitleAndItsControls) {
  // Set before the window is made, so that the window can pick up this very picture; the check
  // below compares identity, not pixels.
  world_->app().icon = fw::Picture(64, 64);
  auto w = fw::NewWindow<Utility>();
  EXPECT_EQ(w->Title(), Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion());
  EXPECT_EQ(w->m_Info.Text(), "");
  EXPECT_EQ(w->m_Status.Text(), "");
  EXPECT_EQ(w->Width(), 540);
  EXPECT_EQ(w->Height(), 294);
  EXPECT_FALSE(w->Resizable());
  EXPECT_TRUE(w->IsMaintenanceWindow());
  EXPECT_TRUE(w->Canvas1.Backdrop().SameObject(world_->app().icon)) << "the program's icon";
  for (fw::PushButton* b : {&w->m_OpenAppFolder, &w->m_OpenPrefFolder, &w->m_OpenColorFolder, &w->m_DeletePrefs,
                            &w->m_DeleteDisplayInfo})
    EXPECT_EQ(b->Caption(), b == &w->m_DeletePrefs || b == &w->m_DeleteDisplayInfo ? "Delete" : "Open");
  EXPECT_EQ(w->ScreenTitle.Text(), "open folder containing application");
  EXPECT_EQ(w->StaticText4.Text(), "open folder containing profiles");
  EXPECT_EQ(w->StaticText5.Text(), "delete the preferences file");
  EXPECT_EQ(w->StaticText6.Text(), "delete the display information");
  // Each row's explanation stands to the right of its button, the rows in order.
  const fw::PushButton* rows[] = {&w->m_OpenAppFolder, &w->m_OpenPrefFolder, &w->m_OpenColorFolder,
                                  &w->m_DeletePrefs, &w->m_DeleteDisplayInfo};
  const fw::Label* texts[] = {&w->ScreenTitle, &w->StaticText3, &w->StaticText4, &w->StaticText5, &w->StaticText6};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(rows[i]->Width(), 80);
    EXPECT_GT(texts[i]->Left(), rows[i]->Left() + rows[i]->Width());
    // The label may sit up to 3 units above or below its button's top.
    EXPECT_LT(std::abs(texts[i]->Top() - rows[i]->Top()), 4);
    if (i > 0) {
      // Strictly greater, so neighbouring buttons neither overlap nor touch.
      EXPECT_GT(rows[i]->Top(), rows[i - 1]->Top() + rows[i - 1]->Height());
    }
  }
  EXPECT_GT(w->m_DoneButton.Left(), w->m_Status.Left());
  EXPECT_GT(w->m_Status.Top(), w->m_Info.Top());
}

TEST_F(MaintenanceTest, DeletePreferencesGivesTheFileADatedNameAndNeverReplacesOne) {
  Put(prefs_ + "/Preferences.xml", "first");
  auto w = fw::NewWindow<Utility>();
  fw::testing::Click(w->m_DeletePrefs);
  EXPECT_EQ(w->m_Status.Text(), "0");
  EXPECT_EQ(w->m_Info.Text(), "Delete " + prefs_ + "/Preferences.xml");
  // Compares the whole listing, so this also proves that the original name is gone.
  EXPECT_EQ(test_world::FileNames(prefs_), (std::vector<std::string>{"Preferences.xml 2024-05-01 102030"}));

  // A new file, set aside again in the same second: the name is taken.
  Put(prefs_ + "/Preferences.xml", "second");
  fw::testing::Click(w->m_DeletePrefs);
  // The failure code's value is left open; it must only differ from "0" and from "*".
  EXPECT_NE(w->m_Status.Text(), "0");
  EXPECT_NE(w->m_Status.Text(), "*");
  EXPECT_EQ(w->m_Info.Text(), "Delete " + prefs_ + "/Preferences.xml");
  // Both contents are checked: the earlier copy is not overwritten, and the refused file stays
  // where it was.
  EXPECT_EQ(test_world::ReadText(prefs_ + "/Preferences.xml 2024-05-01 102030"), "first");
  EXPECT_EQ(test_world::ReadText(prefs_ + "/Preferences.xml"), "second");

  // No file at all: only the code tells.
  fs::remove(prefs_ + "/Preferences.xml");
  fw::testing::Click(w->m_DeletePrefs);
  EXPECT_NE(w->m_Status.Text(), "0");
}

TEST_F(MaintenanceTest, DeleteRecordsMovesTheWholeFolderUnderItsDatedName) {
  const std::string records = prefs_ + "/" + DisplayInfo::RecordFolderName();
  // Pins the folder name on disk, since the other checks take it from the same function and would
  // follow a change unnoticed.
  ASSERT_EQ(DisplayInfo::RecordFolderName(), "DisplayInformation");
  fs::create_directories(records);
  Put(records + "/studio_Display_Information.xml", "<record/>");
  auto w = fw::NewWindow<Utility>();
  fw::testing::Click(w->m_DeleteDisplayInfo);
  EXPECT_EQ(w->m_Status.Text(), "0");
  EXPECT_EQ(w->m_Info.Text(), "Delete " + records);
  EXPECT_FALSE(fs::exists(records));
  // Only the folder gains the date; the record inside keeps its own name.
  EXPECT_EQ(test_world::FileNames(records + " 2024-05-01 102030"),
            (std::vector<std::string>{"studio_Display_Information.xml"}));
}

TEST_F(MaintenanceTest, OpenRowsHandTheFileManagerExactlyTheFolders) {
  // A program folder whose path holds a blank, a quote and a ";".
  application_ = world().Folder() + "/Apps; it's \"here\"/bin";
  fs::create_directories(application_);
  fw::SetApplicationFolders(application_, application_ + "/../share/tavrel");
  auto w = fw::NewWindow<Utility>();
  fw::testing::Click(w->m_OpenAppFolder);
  EXPECT_EQ(w->m_Status.Text(), "0");
  EXPECT_EQ(w->m_Info.Text(), "*");
  fw::testing::Click(w->m_OpenPrefFolder);
  EXPECT_EQ(w->m_Status.Text(), "0");
  // The expected path goes through FolderItem too, so both sides have the same form. Exact
  // equality also rules out a third reveal.
  EXPECT_EQ(Revealed(), (std::vector<std::string>{fw::FolderItem(application_).Path(), prefs_}));
}

TEST_F(MaintenanceTest, ProfileRowsStopAtAMissingComputerFolderWithItsMessage) {
  const std::string local = colorsync::ProfileFolder(colorsync::Domain::kLocal);
  const std::string user = colorsync::ProfileFolder(colorsync::Domain::kUser);
  // The user's folder exists, so an empty reveal list further down can't be blamed on its absence.
  fs::create_directories(user);
  auto w = fw::NewWindow<Utility>();
  // Which half runs depends on whether the computer's profile folder exists where the test runs.
  if (fs::is_directory(local)) {
    // An installed system: both folders, the computer's first.
    fw::testing::Click(w->m_OpenColorFolder);
    EXPECT_EQ(w->m_Status.Text(), "0");
    EXPECT_EQ(Revealed(), (std::vector<std::string>{local, user}));
    return;
  }
  std::string message;
  // Registered before the click that raises the error; message is captured by reference and filled
  // while that window is answered.
  test_world::AnswerErrorWindow([&](DisplayErrorDial& d) { message = d.msg.Text(); });
  fw::testing::Click(w->m_OpenColorFolder);
  EXPECT_EQ(message, "Couldn't locate the ColorSync profiles folder");
  // 4294967295 is 2^32 - 1, the unsigned 32-bit reading of -1.
  EXPECT_EQ(w->m_Status.Text(), "4294967295");
  EXPECT_TRUE(Revealed().empty()) << "the user's folder is not opened";
}

TEST_F(MaintenanceTest, DoneAndTheCloseBoxEndTheModalWindow) {
  for (const bool done : {true, false}) {
    auto w = fw::NewWindow<Utility>();
    // Queued first because ShowModal returns only once the window has ended, so the step must
    // already be waiting. The reference cast throws if another window type is shown.
    fw::testing::QueueModalStep([&](fw::Window& shown) {
      if (done) fw::testing::Click(dynamic_cast<Utility&>(shown).m_DoneButton);
      else fw::testing::CloseAsUser(shown);
    });
    w->ShowModal();
    // Ending the modal state hides the window, but w still holds it, so it is closed explicitly
    // before the next round.
    EXPECT_FALSE(w->Visible()) << done;
    w->Close();
  }
}

}  // namespace
