// The records the main application's start-up writes and binds, on the
// ready two-display description, and across restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "displayinfo/DisplayInfo.h"
#include "displays/displays.h"
#include "colorsync/device_profiles.h"
#include "fw/date.h"
#include "fw/format.h"
#include "fw/ui_testing.h"
#include "globals/DisplayErrorDial.h"
#include "globals/Globals.h"
#include "records_env.h"
#include "sim/sim.h"
#include "test_profiles.h"

namespace {

using plugins::LumtraProperty;
using records_test::RecordFile;
using records_test::RecordsTest;

// The name is made of the computer name, the system's display name and a fixed ending. Expected
// lists name kPanel before kSim27 because FileNames answers in name order.
const std::string kPanel = "studio_Tavrel Panel-1_Information.xml";
const std::string kSim27 = "studio_Tavrel Sim 27-2_Information.xml";

// The file a fresh start writes for a virtual display of the ready
// description: its record filled at `filled` and written at `written`. The
// file is named after the system's name; the record's name has the make of
// the vendor code "TVR" in front, which the manufacturer names do not hold.
std::string FreshRecord(const plugins::Lumtra& gamma, const std::string& systemName, int width, int height, int top,
                        int left, const std::string& pid, const fw::Date& filled, const fw::Date& written) {
  const std::string name = "TVR " + systemName;
  // The text is compared as a whole, so the order of the elements and each default are part of the
  // expectation: a key added to, dropped from or moved within a fresh record must change here too.
  // DateTime carries the time of writing, DateCreated and TimeCreated the time of filling.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DisplayInformation DisplayName=\"" + systemName +
         "\"><Record DateTime=\"" + fw::ShortDate(written) + " " + fw::ShortTime(written) +
         "\"><FirstCal>1</FirstCal><Gamut>-1</Gamut><Backlight>-1</Backlight><Version>1</Version>"
         "<DateCreated>" + fw::ShortDate(filled) + "</DateCreated><TimeCreated>" + fw::ShortTime(filled) +
         "</TimeCreated>"
         "<ComputerName>studio</ComputerName><DisplayName>" + name + "</DisplayName><DisplayNameUser>" + name +
         "</DisplayNameUser><DisplayType>0</DisplayType><DisplayTechnology>0</DisplayTechnology>"
         "<BacklightTechnology>0</BacklightTechnology><UseThisDisplay>1</UseThisDisplay>"
         "<CertifyThisDisplay>0</CertifyThisDisplay><CertificationTarget>" + gamma.GetTargetName() +
         "</CertificationTarget><ProfileName>unknown</ProfileName>"
         "<AmbientEnvironment>-1</AmbientEnvironment><ResolutionHorizontal>" + std::to_string(width) +
         "</ResolutionHorizontal><ResolutionVertical>" + std::to_string(height) +
         "</ResolutionVertical><DesktopLocationTop>" + std::to_string(top) +
         "</DesktopLocationTop><DesktopLocationLeft>" + std::to_string(left) +
         "</DesktopLocationLeft><ColorDepth>8</ColorDepth><HasBrightness>0</HasBrightness>"
         "<HasContrast>0</HasContrast><HasBacklight>0</HasBacklight><HasKelvinPresets>0</HasKelvinPresets>"
         "<HasKelvinSlider>0</HasKelvinSlider><HasRGBSliders>0</HasRGBSliders><GrayBalanced>1</GrayBalanced>"
         "<MacID>Tavrel Test Machine</MacID><UUID>" + displays::UUIDForDisplayID(gamma.GetMonitorHandle()) +
         "</UUID><VID>52D2</VID><PID>" + pid + "</PID></Record></DisplayInformation>";
}

using StartupRecordsTest = RecordsTest;

// True when the text is the fresh record filled at one of the seconds from
// `from` to `to` and written then or at a later one of them. The fill and
// the write each read the clock, and a start on a busy machine can cross a
// second anywhere in it.
::testing::AssertionResult IsFreshRecordBetween(
    const std::string& text, const fw::Date& from, const fw::Date& to,
    const std::function<std::string(const fw::Date& filled, const fw::Date& written)>& record) {
  // Keeps the latest candidate, so that a failure can show one expected text beside the actual
  // one.
  std::string last;
  const int64_t first = fw::SecondsSince1904(from), end = fw::SecondsSince1904(to);
  // Tries each pair in which the write is not earlier than the fill. For a start that spans
  // seconds 10 to 12 these are six: 10 with 10, 11 or 12, 11 with 11 or 12, and 12 with 12.
  for (int64_t filled = first; filled <= end; ++filled) {
    for (int64_t written = filled; written <= end; ++written) {
      last = record(fw::DateFromSecondsSince1904(filled), fw::DateFromSecondsSince1904(written));
      if (text == last) return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << text << "\nis not the fresh record, e.g.\n" << last;
}

TEST_F(StartupRecordsTest, AFreshStartWritesOneExactRecordPerDisplay) {
  // The clock is read on both sides of the start, so both times in the files must lie between
  // these two.
  const fw::Date before = fw::Now();
  StartUp();
  const fw::Date after = fw::Now();
  ASSERT_EQ(FileNames(), (std::vector<std::string>{kPanel, kSim27}));
  // "TVR" is 0x52D2 in EDID bytes 8-9; the products are 8193 and 4097.
  // The target is the library's default for a new display object.
  ASSERT_EQ(Display(0).GetMonitorHandle(), 2u);
  // The panel is first in the list although its handle is 2. FreshRecord takes top before left,
  // hence 200 and then -1512. The PID is the product in hexadecimal: 8193 is 0x2001.
  EXPECT_TRUE(IsFreshRecordBetween(FileText(kPanel), before, after, [&](const fw::Date& filled, const fw::Date& written) {
    return FreshRecord(Display(0), "Tavrel Panel-1", 1512, 982, 200, -1512, "2001", filled, written);
  }));
  EXPECT_TRUE(IsFreshRecordBetween(FileText(kSim27), before, after, [&](const fw::Date& filled, const fw::Date& written) {
    return FreshRecord(Display(1), "Tavrel Sim 27-2", 2560, 1440, 0, 0, "1001", filled, written);
  }));
  EXPECT_EQ(DisplayInfo::NumRecords(), 2);
  // mDI_Index is the display's slot in the record store; it ties the display object to its record.
  EXPECT_EQ(Display(0).Get(LumtraProperty::mDI_Index), 0);
  EXPECT_EQ(Display(1).Get(LumtraProperty::mDI_Index), 1);
  EXPECT_EQ(Display(0).GetMonitorType(), -1) << "a new record resets the older monitor kind";
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(StartupRecordsTest, ARestartRebindsByUuidAndKeepsWhatTheUserChose) {
  StartUp();
  // The three keys differ on purpose: one is free text, the other two also come back as numeric
  // properties of the display object after the restart.
  DisplayInfo::SetValue(Display(0), "DisplayNameUser", "Desk left");
  DisplayInfo::SetValue(Display(0), "HasBacklight", "1");
  DisplayInfo::SetValue(Display(0), "DisplayType", "2");
  // SetValue changes the record in the store; this puts the values into the file that the next
  // start reads.
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", Display(0));
  ShutDown();

  StartUp();
  EXPECT_EQ(FileNames(), (std::vector<std::string>{kPanel, kSim27}));
  EXPECT_EQ(DisplayInfo::NumRecords(), 2);
  // The object must be fetched again after the restart, since StartUp follows a ShutDown that
  // released the old ones.
  plugins::Lumtra panel = Display(0);
  EXPECT_EQ(DisplayInfo::GetValue(panel, "DisplayNameUser"), "Desk left");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "HasBacklight"), "1");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "DisplayName"), "TVR Tavrel Panel-1");
  // The texts "1" and "2" from the file have reached the new display object as numbers, not just
  // the store.
  EXPECT_EQ(panel.Get(LumtraProperty::mHasBacklight), 1);
  EXPECT_EQ(panel.Get(LumtraProperty::mDisplayType), 2);
  EXPECT_EQ(panel.GetMonitorType(), 3) << "a laptop";
  EXPECT_NE(FileText(kPanel).find("<DisplayNameUser>Desk left</DisplayNameUser>"), std::string::npos);
  EXPECT_NE(FileText(kPanel).find("<FirstCal>1</FirstCal>"), std::string::npos);
}

TEST_F(StartupRecordsTest, ARecordWithoutUuidBindsByNameAndGainsOne) {
  // The record has no UUID, and its name, resolution and color depth agree with the panel's: 1512
  // by 982 at depth 8. The name is the system's, without the "TVR " that a fresh record puts in
  // front. The file name does not start with "studio_", so it cannot be what ties the record to
  // this computer's panel.
  PutFile("old_Information.xml",
          RecordFile("<DisplayName>Tavrel Panel-1</DisplayName><ResolutionHorizontal>1512</ResolutionHorizontal>"
                     "<ResolutionVertical>982</ResolutionVertical><ColorDepth>8</ColorDepth>"
                     "<DisplayNameUser>Mine</DisplayNameUser><FirstCal>0</FirstCal><DisplayType>1</DisplayType>"
                     "<DisplayTechnology>2</DisplayTechnology><BacklightTechnology>2</BacklightTechnology>"
                     "<UseThisDisplay>1</UseThisDisplay><CertifyThisDisplay>0</CertifyThisDisplay>"
                     "<HasBrightness>1</HasBrightness><HasContrast>0</HasContrast><HasBacklight>0</HasBacklight>"
                     "<HasKelvinPresets>0</HasKelvinPresets><HasKelvinSlider>0</HasKelvinSlider>"
                     "<HasRGBSliders>0</HasRGBSliders>"));
  StartUp();
  // Slot 0 is the record read from the file, so the panel took it over and got no new one.
  EXPECT_EQ(Display(0).Get(LumtraProperty::mDI_Index), 0);
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "UUID"), displays::UUIDForDisplayID(2));
  // The user's name and the FirstCal of 0 tell the old record from a fresh one, which would hold
  // "TVR Tavrel Panel-1" and 1.
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayNameUser"), "Mine");
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "FirstCal"), "0");
  // Brightness of an LCD desktop display counts as its backlight, and the
  // record now says so.
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "HasBacklight"), "1");
  // The flag moves and is not copied: the file had HasBrightness 1 and HasBacklight 0, and now it
  // is the other way round. Type 1 with technology 2 is what makes the display a desktop LCD.
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "HasBrightness"), "0");
  // The other computer's file stays; this computer's file is new.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"old_Information.xml", kPanel, kSim27}));
  EXPECT_NE(FileText(kPanel).find("<UUID>" + displays::UUIDForDisplayID(2) + "</UUID>"), std::string::npos);
}

TEST_F(StartupRecordsTest, AResolutionChangeWithoutUuidMakesANewRecord) {
  // The name and the depth still agree with the panel, but 1280 by 800 is not its 1512 by 982, and
  // there is no UUID to decide in the record's favor.
  PutFile("old_Information.xml",
          RecordFile("<DisplayName>Tavrel Panel-1</DisplayName><ResolutionHorizontal>1280</ResolutionHorizontal>"
                     "<ResolutionVertical>800</ResolutionVertical><ColorDepth>8</ColorDepth>"
                     "<DisplayNameUser>Mine</DisplayNameUser><FirstCal>0</FirstCal><DisplayType>2</DisplayType>"
                     "<DisplayTechnology>2</DisplayTechnology><BacklightTechnology>2</BacklightTechnology>"
                     "<UseThisDisplay>1</UseThisDisplay><CertifyThisDisplay>0</CertifyThisDisplay>"
                     "<HasBrightness>0</HasBrightness><HasContrast>0</HasContrast><HasBacklight>1</HasBacklight>"
                     "<HasKelvinPresets>0</HasKelvinPresets><HasKelvinSlider>0</HasKelvinSlider>"
                     "<HasRGBSliders>0</HasRGBSliders>"));
  StartUp();
  // The old record stays in the store at slot 0 with no display bound to it. The panel's new
  // record follows at slot 1, and the second display's makes three.
  EXPECT_EQ(DisplayInfo::NumRecords(), 3);
  plugins::Lumtra panel = Display(0);
  EXPECT_EQ(panel.Get(LumtraProperty::mDI_Index), 1);
  // These are the values of a fresh record; had the old one been bound, FirstCal would be 0 and
  // the user's name "Mine".
  EXPECT_EQ(DisplayInfo::GetValue(panel, "FirstCal"), "1");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "Gamut"), "-1");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "Backlight"), "-1");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "DisplayNameUser"), "TVR Tavrel Panel-1");
  EXPECT_EQ(DisplayInfo::GetValue(panel, "ResolutionHorizontal"), "1512");
  EXPECT_EQ(fw::ReadFile(RecordFolderPath() + "/old_Information.xml").value_or("").find("1512"),
            std::string::npos) << "the old record is left alone";
}

TEST_F(StartupRecordsTest, ADisplayBoundByUuidKeepsItsRecordAcrossAResize) {
  StartUp();
  ShutDown();
  // The rectangle is left, top, width, height, and 2 is the panel's handle, not its list position.
  // The size changes between two runs, so the second start finds a record whose resolution no
  // longer fits and only the UUID can bind it.
  sim::ResizeDisplay(2, sim::Rect{-1512, 200, 1280, 800});
  StartUp();
  // Still two records with the panel at slot 0: nothing was appended, unlike in the test before,
  // where the UUID was missing.
  EXPECT_EQ(DisplayInfo::NumRecords(), 2);
  EXPECT_EQ(Display(0).Get(LumtraProperty::mDI_Index), 0);
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "ResolutionHorizontal"), "1280");
  // The test does not write the record itself, so the start brought the file up to the new size.
  EXPECT_NE(FileText(kPanel).find("<ResolutionVertical>800</ResolutionVertical>"), std::string::npos);
}

TEST_F(StartupRecordsTest, AGarbageFileBecomesBadAndStartUpGoesOn) {
  // The text is no XML, and it lies under the very name that the panel's record is going to use.
  PutFile(kPanel, "garbage \x01\x02 <<<");
  StartUp();
  // The unreadable file is kept under the ending .BAD, which frees its name for the fresh record.
  // "B" sorts before "x", so it comes first.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"studio_Tavrel Panel-1_Information.BAD", kPanel, kSim27}));
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "FirstCal"), "1");
  // One message for the one bad file; the second display adds none.
  ASSERT_EQ(TakeMessages().size(), 1u);
}

TEST_F(StartupRecordsTest, ADisplayGoneFromTheSystemIsFilledWithoutVendorAndProduct) {
  // The list must be built before the display is removed: it then still holds an object for a
  // display that the system no longer knows.
  NewTracker();
  // Here 1 is the display's handle, while in the next line it is the list position. Both mean the
  // same display, as the assertion on the handle confirms.
  sim::RemoveDisplay(1);
  plugins::Lumtra gone = Display(1);
  ASSERT_EQ(gone.GetMonitorHandle(), 1u);
  std::string shown;
  // The step must be queued before UpdateRecord, which opens the dialog and goes on once it is
  // closed. The step reads both texts while the dialog is open and then clicks it away. The cast
  // to a reference throws if some other window shows up.
  fw::testing::QueueModalStep([&](fw::Window& w) {
    auto& dialog = dynamic_cast<DisplayErrorDial&>(w);
    shown = dialog.msg.Text() + " | " + dialog.what.Text();
    fw::testing::Click(dialog.PB_OK1);
  });
  DisplayInfo::UpdateRecord(gone);
  EXPECT_EQ(shown, "GetMonitorVIDPID failed | 1 (0x1)");
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty());
  EXPECT_TRUE(TakeMessages().empty());
  // With "none" as the default, a key that was never set can be told from one stored as empty
  // text.
  EXPECT_EQ(DisplayInfo::GetValue(gone, "VID", "none"), "none");
  EXPECT_EQ(DisplayInfo::GetValue(gone, "PID", "none"), "none");
  EXPECT_EQ(DisplayInfo::GetValue(gone, "UUID"), gone.GetDeviceUUIDString()) << "every other key is filled";
  // The width from before the removal is still available.
  EXPECT_EQ(DisplayInfo::GetValue(gone, "ResolutionHorizontal"), "2560");
  EXPECT_EQ(DisplayInfo::GetValue(gone, "DisplayName"), "UNKNOWN-X");
}

TEST_F(StartupRecordsTest, TheCurrentProfilesFileNameWhenTheDisplayHasOne) {
  const std::string path = dir_ + "/Office Panel.icc";
  ASSERT_EQ(colorsync::testing::DisplayProfile().WriteFile(path), colorsync::Status::kOk);
  const colorsync::Status assigned = colorsync::AssignProfile(2, path);
  // Either answer lets the test go on, since the profile's name is expected in the record in both
  // cases.
  ASSERT_TRUE(assigned == colorsync::Status::kOk || assigned == colorsync::Status::kColorServiceRefused);
  StartUp();
  // The record holds the file name alone, without its folder; a display without a profile gets
  // "unknown", as in a fresh record.
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "ProfileName"), "Office Panel.icc");
  EXPECT_EQ(DisplayInfo::GetValue(Display(1), "ProfileName"), "unknown");
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "no look-up failure is reported";
}

// A record's file of its own, beside the named file of another display.
std::string OwnFile(const std::string& systemName, const std::string& uuid) {
  // Differs from the usual name by a space and the UUID after the display's name.
  return "studio_" + systemName + " " + uuid + "_Information.xml";
}

TEST_F(StartupRecordsTest, ARecordWhoseUuidNoLongerMatchesKeepsItsFile) {
  StartUp();
  // A fresh record has no SensorSN, so this key shows later which record a display is bound to.
  DisplayInfo::SetValue(Display(0), "SensorSN", "S-0042");
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", Display(0));
  ShutDown();
  // One character of the UUID damaged: the record no longer binds.
  const std::string uuid = displays::UUIDForDisplayID(2);
  std::string damaged = FileText(kPanel);
  // "<UUID>" is 6 characters long, so this is the position of the UUID's first character.
  const size_t at = damaged.find("<UUID>" + uuid) + 6;
  // Any character but A becomes A, and A becomes B. The text thus changes whatever the UUID is,
  // and the new character is still a hexadecimal digit.
  damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
  PutFile(kPanel, damaged);

  StartUp();
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "FirstCal"), "1") << "a new record";
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "SensorSN", "none"), "none");
  // The usual name is taken by a record that belongs to no present display, so the new record goes
  // to a file with the UUID in its name. Comparing the whole text proves that nothing in the old
  // file was rewritten.
  EXPECT_EQ(FileText(kPanel), damaged) << "the unmatched record keeps its file and its values";
  const std::string own = OwnFile("Tavrel Panel-1", uuid);
  // After the common "Panel-1" a space sorts before an underscore, so the display's own file comes
  // first.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{own, kPanel, kSim27}));
  EXPECT_NE(FileText(own).find("<UUID>" + uuid + "</UUID>"), std::string::npos);
  // A second value, so that the next start shows which of the two files was bound: S-0042 would
  // mean the damaged one.
  DisplayInfo::SetValue(Display(0), "SensorSN", "S-0077");
  DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", Display(0));
  ShutDown();

  // The display keeps to its own file from now on.
  StartUp();
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "SensorSN"), "S-0077");
  EXPECT_EQ(FileNames(), (std::vector<std::string>{own, kPanel, kSim27}));
  EXPECT_EQ(FileText(kPanel), damaged);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(StartupRecordsTest, TwoDisplaysOfOneNameGetTwoFiles) {
  // The same model on the same connector, one unit after the other.
  const auto unit = [](const char* uuid) {
    // Only the UUID differs between the two units. Connector, size, product, serial number and
    // name are the same, so both are called "Tavrel Desk-1" and nothing else can tell them apart.
    return std::string(R"({ "displays": [ { "id": 1, "connector": "SIM-1", "main": true, "uuid": ")") + uuid +
           R"(", "bounds": { "width": 1920, "height": 1080 }, "edid": { "vendor": "TVR", "product": 4097, "serial": 7, "name": "Tavrel Desk" } } ] })";
  };
  const char* first = "11111111-2222-3333-4444-555555555555";
  const char* second = "66666666-7777-8888-9999-AAAAAAAAAAAA";
  for (const auto& [uuid, serial] : {std::pair{first, "S-1"}, std::pair{second, "S-2"}}) {
    UseDisplays(unit(uuid));
    StartUp();
    // The second unit must not take over the first one's record, although name and resolution
    // agree: that record has a UUID, and it is another one.
    EXPECT_EQ(DisplayInfo::GetValue(Display(0), "SensorSN", "none"), "none") << uuid;
    DisplayInfo::SetValue(Display(0), "SensorSN", serial);
    DisplayInfo::WriteRecord("Morvaleen", "Tavrel X2", Display(0));
    ShutDown();
  }
  // The first unit came when the plain name was free; the second found it taken and got the name
  // with its UUID.
  const std::vector<std::string> files = {"studio_Tavrel Desk-1 " + std::string(second) + "_Information.xml",
                                          "studio_Tavrel Desk-1_Information.xml"};
  EXPECT_EQ(FileNames(), files);
  // Each unit comes back to its own record, and no file is added.
  for (const auto& [uuid, serial] : {std::pair{first, "S-1"}, std::pair{second, "S-2"}, std::pair{first, "S-1"}}) {
    UseDisplays(unit(uuid));
    StartUp();
    EXPECT_EQ(DisplayInfo::GetValue(Display(0), "SensorSN"), serial) << uuid;
    ShutDown();
  }
  EXPECT_EQ(FileNames(), files);
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
