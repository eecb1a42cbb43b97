// The display records as the analysis application refreshes them at its
// start, on two virtual displays: the main application's record folder, the
// user's names kept, new records' defaults, broken files set aside, and the
// message boxes titled with the main application's name.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/globals.h"
#include "displayinfo/DisplayInfo.h"
#include "prefs/Utils.h"
#include "records_env.h"
#include "sim/sim.h"

namespace {

// Adds the analysis start-up to the shared record tests. Refresh stands for a new start of the
// application, so calling it twice shows what lasts from one run to the next.
class AnalysisRecords : public records_test::RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    NewTracker();
  }
  // What the analysis start-up does with the records.
  void Refresh() {
    // Emptied first, so that values checked after a refresh are not just those left in memory by
    // the run before.
    DisplayInfo::ClearStore();
    NewTracker();
    DisplayInfo::WriteDatabase("Morvaleen", globals::GetApplicationNameForPXRPrefsFolder());
  }
  bool Has(const std::string& name) const {
    const auto names = FileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_F(AnalysisRecords, RecordsAreTheMainApplicationsAndKeepTheUsersNames) {
  Refresh();
  ASSERT_EQ(FileNames().size(), 2u) << "one record per display in …/Morvaleen/Tavrel X2/DisplayInformation";
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(DisplayInfo::GetValue(Display(d), "FirstCal"), "1");
    EXPECT_EQ(DisplayInfo::GetValue(Display(d), "Gamut"), "-1");
    EXPECT_EQ(DisplayInfo::GetValue(Display(d), "Backlight"), "-1");
    EXPECT_EQ(DisplayInfo::GetValue(Display(d), "DisplayNameUser"), DisplayInfo::GetValue(Display(d), "DisplayName"));
  }
  // Kept to show later that renaming touches the user's name and not the display's own.
  const std::string name0 = DisplayInfo::GetValue(Display(0), "DisplayName");
  DisplayInfo::SetValue(Display(0), "DisplayNameUser", "Left of the desk");
  DisplayInfo::SetValue(Display(0), "Gamut", "3");
  DisplayInfo::SetValue(Display(0), "FirstCal", "0");
  // The changes must be in the file before the next refresh, which clears the store.
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", Display(0));

  Refresh();
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayNameUser"), "Left of the desk");
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayName"), name0);
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "Gamut"), "3");
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "FirstCal"), "0");
  // Never changed above, so it still has the default of a new record.
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "Backlight"), "-1");
  // Still two files: the records were found again and not added a second time.
  EXPECT_EQ(FileNames().size(), 2u);
  EXPECT_FALSE(fw::FolderItem(dir_ + "/config/Morvaleen/Tavrel X2 PXR").Exists());
}

TEST_F(AnalysisRecords, ABrokenRecordReplacesAnOlderBadFile) {
  PutFile("A_B_Information.xml", "<not a record");
  PutFile("A_B_Information.BAD", "older");
  PutFile("x.xml.xml", "<broken");
  Refresh();
  EXPECT_TRUE(Has("A_B_Information.BAD"));
  EXPECT_FALSE(Has("A_B_Information.xml"));
  // The text tells the two files apart: "older" would mean that the earlier bad file had been
  // kept.
  EXPECT_EQ(FileText("A_B_Information.BAD"), "<not a record");
  // The final ".xml" is replaced, so the new name is never read as a record.
  EXPECT_TRUE(Has("x.xml.BAD")) << testing::PrintToString(FileNames());
  const auto shown = TakeMessages();
  ASSERT_FALSE(shown.empty());
  for (const auto& s : shown) {
    EXPECT_EQ(s.title, "Tavrel X2 6.5") << s.text;
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the reader's name.
    EXPECT_EQ(s.text.rfind("DisplayInfo.ReadRecord\n", 0), 0u) << s.text;
  }
}

TEST_F(AnalysisRecords, RecordFilesEndInXmlInAnyCase) {
  // The unknown element Extra is there to show that the reader keeps fields it is not told about.
  PutFile("Monitor.XML", records_test::RecordFile("<DisplayName>Elsewhere</DisplayName><Extra>7</Extra>"));
  PutFile("Monitor.xml.bak", "<garbage");
  // Reads the folder alone, without a refresh, so that the two displays add no records to the
  // count.
  DisplayInfo::ReadDatabase("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
  ASSERT_EQ(DisplayInfo::NumRecords(), 1);
  EXPECT_EQ(DisplayInfo::RecordAt(0).Lookup("Extra", "").StringValue(), "7");
  EXPECT_TRUE(Has("Monitor.xml.bak")) << "skipped, not set aside";
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(AnalysisRecords, WithoutTheNamingDataTheVIDPIDErrorIsAPlainMessage) {
  // With the display gone its identity cannot be read, which brings up the error.
  sim::RemoveDisplay(1);
  DisplayInfo::ClearStore();
  DisplayInfo::UpdateRecord(Display(1));
  const auto shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "GetMonitorVIDPID failed");
  EXPECT_EQ(shown[0].title, "") << "no title";
}

}  // namespace
