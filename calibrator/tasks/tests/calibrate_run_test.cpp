// Calibration runs end to end on the virtual hardware: the class the choice
// gives, its list run on the headless calibration host, and the room-light
// run's three saved profiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "engine/HeadlessCalibrateHost.h"
#include "globals/Globals.h"
#include "tasks/CalibrateGBL_ARLS.h"
#include "tasks/CalibrateTasks.h"
#include "tasks/CalibrationChoice.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;
using plugins::LumtraProperty;

// The codes of the list up to its 29 that show a patch and read it.
std::vector<Enums::eCS> ListCodes(const CoreSample& task) {
  std::vector<Enums::eCS> codes;
  for (Enums::eCS code : task.mTaskList) {
    codes.push_back(code);
    // The 29 itself is kept and whatever follows it is dropped, so 0,17,29,33 gives 0,17,29. A
    // list with no 29 comes back whole.
    if (code == 29) break;
  }
  return codes;
}

class CalibrateRun : public EngineTest {
 protected:
  void SetUp() override {
    engine_test::World world;
    world.model =
        R"("model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                      "white": [0.3127, 0.3290], "black": 0.25, "peak": 250, "response": { "gamma": 2.2 },
                      "noise": { "sigma": 0.001, "seed": 7 } })";
    StartWorld(world);
  }
  // The settings, the window's choice, the run; the result.
  int64_t Run(int64_t ambient, int64_t luminance, int64_t grayBalanced, std::string& name,
              std::unique_ptr<CoreSample>& task, HeadlessCalibrateHost& host) {
    // The settings must be written before the choice, which follows from them. The caller owns
    // task and host because the tests still read the refusal text, the log and the readings after
    // the run has ended.
    const plugins::Lumtra& gamma = Globals::gGamma;
    gamma.Set(LumtraProperty::mAmbientLight, ambient);
    gamma.Set(LumtraProperty::mLuminanceMode, luminance);
    gamma.Set(LumtraProperty::mGrayBalanced, grayBalanced);
    task = calibration_choice::ChooseCalibrateTask(false, &name);
    return tasks_test::RunPausing(host, *task, 0);
  }
};

TEST_F(CalibrateRun, EveryFamilyRunsToItsEndAndSaves) {
  // The order matters because the profile check below looks for a substring. With CalibrateGBL
  // ahead of CalibrateGB, the profile left by the former would satisfy the check for the latter
  // even if its own save assigned nothing.
  struct Case {
    int64_t luminance, grayBalanced;
    const char* className;
  } cases[] = {{0, 0, "CalibrateG"}, {0, 2, "CalibrateGI"}, {0, 1, "CalibrateGB"}, {1, 1, "CalibrateGBL"},
               {1, 0, "CalibrateGL"}};
  // All cases share one world, so the history grows from case to case and each run is judged by
  // its increase.
  size_t records = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    std::string name;
    std::unique_ptr<CoreSample> task;
    HeadlessCalibrateHost host;
    ASSERT_EQ(Run(0, c.luminance, c.grayBalanced, name, task, host), kRunCompleted) << task->Refusal();
    EXPECT_EQ(name, c.className);
    // An empty log would pass the order loop below, so a minimum number of readings is required
    // first.
    EXPECT_GT(host.Readings(), 20u);
    // Every patch the run read belongs to a code of the list, in its order.
    const std::vector<Enums::eCS> list = ListCodes(*task);
    // The position never moves back and stays on a match, so several patches of one code pass.
    // With the list 0,17,54 the log 0,0,17 passes, but another 0 after the 17 runs the position to
    // the end and fails.
    size_t at = 0;
    for (const HeadlessHost::LogEntry& e : host.log) {
      while (at < list.size() && list[at] != e.code) ++at;
      ASSERT_LT(at, list.size()) << "patch of code " << e.code << " out of order";
    }
    // Counted before Save, so the new record is the run's own work.
    const size_t now = tasks_test::HistoryRecords(HistoryFolder()).size();
    EXPECT_EQ(now, records + 1);
    records = now;
    ASSERT_EQ(Save(c.className), 0);
    EXPECT_NE(AssignedProfile().find(c.className), std::string::npos);
  }
}

TEST_F(CalibrateRun, TheRoomLightRunSavesThreeProfilesAndAssignsTheLowOne) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  // The slash and the colon do not appear in the file names expected below: Desk/Left:1 becomes
  // DeskLeft1.
  DisplayInfo::SetValue(gamma, "DisplayNameUser", "Desk/Left:1");
  Globals::gFullCalibration = true;
  std::string name;
  std::unique_ptr<CoreSample> task;
  HeadlessCalibrateHost host;
  // Nothing here calls Save, so the three profiles must come from the run itself.
  ASSERT_EQ(Run(2, 1, 0, name, task, host), kRunCompleted) << task->Refusal();
  EXPECT_EQ(name, "CalibrateGBL_ARLS");
  const std::vector<std::string> files = ProfileFiles();
  for (const char* file : {"DeskLeft1_high.icc", "DeskLeft1_med.icc", "DeskLeft1_low.icc"})
    EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
  EXPECT_NE(AssignedProfile().find("DeskLeft1_low.icc"), std::string::npos) << AssignedProfile();
  EXPECT_EQ(tasks_test::HistoryRecords(HistoryFolder()).size(), 3u);
  // Set to true above, so the run must have cleared it.
  EXPECT_FALSE(Globals::gFullCalibration);
  const std::string mandix = DisplayInfo::GetValue(gamma, "LastMandix", "");
  const std::string calibrated = DisplayInfo::GetValue(gamma, "LastCalibrated", "");
  // A missing value reads as empty. With this one filled, the comparison below also fails on an
  // empty LastCalibrated, so the equality cannot pass on two missing values.
  EXPECT_FALSE(mandix.empty());
  EXPECT_EQ(DisplayInfo::GetValue(gamma, "LastVorpin", ""), calibrated);
  // This compares text, character by character.
  EXPECT_GE(calibrated, mandix);
  // The last pass aims at the lowest recommendation.
  EXPECT_EQ(gamma.GetTargetWhiteLuminance(), 90);
}

}  // namespace
