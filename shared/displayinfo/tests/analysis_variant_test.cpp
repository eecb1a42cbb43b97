// The display-analysis application's copy of the record filling and the
// list look-up: the system's name is stored as it is, and errors are plain
// messages without code, file or place.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/thread.h"
#include "fw/ui_testing.h"
#include "monitorlist/MonitorList.h"
#include "monitorlist_testing/list_fixture.h"
#include "prefs/ApplicationIdentity.h"
#include "records_env.h"
#include "settings/Settings.h"
#include "sim/sim.h"

namespace {

using records_test::RecordsTest;
using AnalysisRecordsTest = RecordsTest;

// With an active display at hand, one UpdateRecord call fills both name values, and nothing is
// written or read back from a file here.
TEST_F(AnalysisRecordsTest, TheSystemsNameIsStoredAsItIs) {
  // The expectations below hold for this application kind alone, so a build with another identity
  // stops here instead of failing on the names.
  ASSERT_EQ(Utils::kApplicationIdentity.kind, Utils::ApplicationKind::Analysis);
  UseDisplays(R"({ "displays": [
    { "id": 1, "connector": "SIM-1", "main": true, "builtIn": true, "name": "Built-in Retina Display",
      "bounds": { "x": 0, "y": 0, "width": 1512, "height": 982 },
      "edid": { "vendor": "APP", "product": 41013, "serial": 1, "name": "Color LCD" } }
  ] })");
  DisplayInfo::UpdateRecord(Display(0));
  // SystemDisplayName takes the product name, "Color LCD", and adds "-" and the list position
  // counted from 1. The localized "Built-in Retina Display" would replace it only if the product
  // name were empty or began with "UNKNOWN".
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayName"), "Color LCD-1");
  EXPECT_EQ(DisplayInfo::GetValue(Display(0), "DisplayNameUser"), "Color LCD-1");
}

TEST_F(AnalysisRecordsTest, ErrorsArePlainMessages) {
  // The tracker is made while the display is still there, so Display(1) remains an object whose
  // display has gone by the time UpdateRecord asks for its ids.
  NewTracker();
  sim::RemoveDisplay(1);
  DisplayInfo::UpdateRecord(Display(1));
  EXPECT_TRUE(fw::testing::TakeModalErrors().empty()) << "no error window";
  std::vector<Shown> shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "GetMonitorVIDPID failed");

  const std::string settingsFile = dir_ + "/settings.json";
  // The stream is a temporary, closed at the end of this statement, so the settings are complete
  // on disk before UseFile names them.
  std::ofstream(settingsFile) << "{\"monitorListKey\": \"" << monitorlist_testing::KeySetting() << "\"}";
  settings::UseFile(settingsFile);
  // The list is enciphered under the key just set but holds no XML, so the look-up gets as far as
  // parsing and fails there: -1 and one message.
  fw::WriteFileAtomically(MonitorList::ListFolder().Child(MonitorList::kListFileName).Path(),
                          monitorlist_testing::EncipherList("no markup"));
  EXPECT_EQ(MonitorList::LookupVIDPID("52D2", "2001"), -1);
  settings::UseFile("");
  shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "XML Exception");
}

// Notes the number of records read so far at each of its turns.
class RecordCountWatcher : public fw::Thread {
 public:
  std::vector<int64_t> seen;
  // The loop ends only through this flag, and it gives up its turn after each sample so that the
  // reading thread can go on.
  bool stop = false;

 protected:
  void Event_Run() override {
    while (!stop) {
      seen.push_back(DisplayInfo::NumRecords());
      fw::Thread::Yield();
    }
  }
};

TEST_F(AnalysisRecordsTest, TheOtherThreadsRunBetweenTheRecordFiles) {
  for (const char* name : {"a_Information.xml", "b_Information.xml", "c_Information.xml"})
    PutFile(name, records_test::RecordFile("<Name>" + std::string(name) + "</Name>"));
  RecordCountWatcher watcher;
  watcher.Run();
  // Waiting for a first sample proves the watcher is running before the read starts; the samples
  // taken until then are dropped, as they say nothing about the read.
  fw::RunModalLoop([&] { return !watcher.seen.empty(); });
  watcher.seen.clear();
  DisplayInfo::ReadDatabase("Morvaleen", "Tavrel X2");
  // The watcher is a local object that its thread still writes to, so the test waits for the
  // thread to end before leaving the scope.
  watcher.stop = true;
  fw::RunModalLoop([&] { return watcher.GetState() == fw::Thread::State::NotRunning; });
  ASSERT_EQ(DisplayInfo::NumRecords(), 3);
  // Counts 1 and 2 exist only while the three files are being read; 0 and 3 could also be seen
  // before or after, so they would prove nothing.
  for (int64_t between : {1, 2})
    EXPECT_NE(std::find(watcher.seen.begin(), watcher.seen.end(), between), watcher.seen.end()) << between;
}

}  // namespace
