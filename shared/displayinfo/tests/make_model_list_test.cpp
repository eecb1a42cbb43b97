// End to end on the ready two-display description: the records of a fresh
// start take make and model from an enciphered fixture list, as the welcome
// stage sets them, and display-records shows what the list says.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "displayinfo/DisplayInfo.h"
#include "fw/files.h"
#include "monitorlist/MonitorList.h"
#include "monitorlist_testing/list_fixture.h"
#include "records_env.h"
#include "settings/Settings.h"

namespace {

using records_test::RecordsTest;

// Drives make and model from an enciphered list file into the display records and into the output
// of the display-records program. SetUp writes a settings file holding the list key and then the
// list itself, so both tests start with a list that can be looked up by EDID vendor and product.
// The first test passes each lookup result to SetMakeModel and reads the written record files. The
// second runs the program as a child process and hands it the settings path inside the display
// description.
class MakeModelListTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    settingsFile_ = dir_ + "/settings.json";
    std::ofstream(settingsFile_) << "{\"monitorListKey\": \"" << monitorlist_testing::KeySetting() << "\"}";
    // The list rows give vendor and product in hexadecimal: "2001" is 8193 and "1001" is 4097.
    settings::UseFile(settingsFile_);
    // The products of the ready description: the panel 8193, the monitor 4097.
    fw::WriteFileAtomically(MonitorList::ListFolder().Child(MonitorList::kListFileName).Path(),
                            monitorlist_testing::EncipherList(monitorlist_testing::ListText(
                                {{"52D2", "2001", "Tavrel", "Panel 14", "LCD", "2"},
                                 {"52D2", "1001", "Tavrel", "Tavrel Sim 27 Pro", "LCD", "3"}})));
  }
  void TearDown() override {
    settings::UseFile("");
    RecordsTest::TearDown();
  }
  // Kept as a member because the second test also writes this path into its description.
  std::string settingsFile_;
};

TEST_F(MakeModelListTest, RecordsOfTwoVirtualDisplaysTakeMakeAndModelFromTheList) {
  // Records must exist first: SetMakeModel changes nothing for a display that is not bound to one.
  StartUp();
  for (int position : {0, 1}) {
    const plugins::Lumtra display = Display(position);
    std::string make, model;
    // The assertion is fatal, so a failed lookup never passes empty strings on to SetMakeModel.
    ASSERT_NE(MonitorList::GetMonitorMakeModel(display.GetMonitorHandle(), make, model), -1) << position;
    DisplayInfo::SetMakeModel(display, make, model);
  }
  // File names keep the system's display name and position, so they do not change when the model
  // does.
  const std::string panel = FileText("studio_Tavrel Panel-1_Information.xml");
  const std::string monitor = FileText("studio_Tavrel Sim 27-2_Information.xml");
  EXPECT_NE(panel.find("<Manufacturer>Tavrel</Manufacturer><Model>Panel 14</Model>"), std::string::npos) << panel;
  EXPECT_NE(panel.find("<DisplayNameUser>Tavrel Panel 14-1</DisplayNameUser>"), std::string::npos) << panel;
  EXPECT_NE(monitor.find("<Model>Tavrel Sim 27 Pro</Model>"), std::string::npos) << monitor;
  // The model already holds "Tavrel", so the make is not put in front a second time.
  EXPECT_NE(monitor.find("<DisplayNameUser>Tavrel Sim 27 Pro-2</DisplayNameUser>"), std::string::npos) << monitor;
  EXPECT_EQ(MonitorList::SensorMode(Display(0)), 2);
  EXPECT_EQ(MonitorList::SensorMode(Display(1)), 3);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MakeModelListTest, DisplayRecordsShowsWhatTheListSays) {
  std::string description = fw::ReadFile(records_test::TwoDisplaysDescription()).value_or("");
  // A description that could not be read is empty and stops here; the insert below needs the brace
  // at position 0.
  ASSERT_EQ(description.find('{'), 0u);
  description.insert(1, "\"settings\": \"" + settingsFile_ + "\",");
  UseDisplays(description);
  StartUp();
  std::string output;
  FILE* pipe = popen(DISPLAY_RECORDS " 2>/dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // The pipe is read to its end before closing; 0 means the program exited normally with status 0.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_NE(output.find("  make-and-model list: Tavrel / Panel 14, sensor mode 2\n"), std::string::npos) << output;
  EXPECT_NE(output.find("  make-and-model list: Tavrel / Tavrel Sim 27 Pro, sensor mode 3\n"), std::string::npos)
      << output;
}

}  // namespace
