// A luminance calibration end to end on the headless calibration host and
// through engine-run: the run pauses for the user at 50/51, 92/17 and 101/83
// while a scripted user turns the virtual display's brightness, measures the
// maximum luminance once it is stable, iterates white point and luminance,
// and loads the white-point table (74) and the correction with luminance
// (57, one history record).
#include <gtest/gtest.h>

#include <algorithm>

#include "colour/conversions.h"
#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/format.h"
#include "globals/Globals.h"
#include "tasks/CodeListTasks.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;
using plugins::LumtraProperty;
using tasks_test::XYZ;

constexpr const char* kLuminanceList =
    "0,17,54,56,7,10,19,21,98,104,22,23,24,112,50,51,19,105,92,17,89,90,82,106,101,83,25,95,109,58,19,84,78,74,110,"
    "57,18,29,33";
constexpr double kWhiteTarget = 120;
// The scripted user of descriptions/brightness-user.json.
constexpr const char* kUserEvents = R"(, "events": [
    { "at": 30, "display": 1, "action": "controls", "controls": { "brightness": 100 } },
    { "at": 52, "display": 1, "action": "controls", "controls": { "brightness": 92 } },
    { "at": 56, "display": 1, "action": "controls", "controls": { "brightness": 84 } },
    { "at": 60, "display": 1, "action": "controls", "controls": { "brightness": 78 } } ])";

// Notes every call of code 78 and what 74 loaded.
class WatchedRun : public LuminanceCodeListTask {
 public:
  using LuminanceCodeListTask::LuminanceCodeListTask;
  struct Call {
    int64_t done;
    int64_t r, g, b;
    XYZColor white;
  };
  std::vector<Call> calls;
  std::tuple<int64_t, int64_t, int64_t> loadedBy74{-1, -1, -1}, scaleAt74{-1, -1, -1};

  int64_t IterateWPWL(bool refine, int64_t& done) override {
    const int64_t status = LuminanceCodeListTask::IterateWPWL(refine, done);
    Call c{done, 0, 0, 0, mWhitePoint};
    DeviceSupport::GetWhitepointLUT(1, c.r, c.g, c.b);
    calls.push_back(c);
    return status;
  }
  int64_t DownloadCorrectionWPWL(int64_t includeLuminance) override {
    const int64_t status = LuminanceCodeListTask::DownloadCorrectionWPWL(includeLuminance);
    auto& [r, g, b] = loadedBy74;
    DeviceSupport::GetWhitepointLUT(1, r, g, b);
    auto& [sr, sg, sb] = scaleAt74;
    Globals::gGamma.GetWhitePointScale(sr, sg, sb);
    return status;
  }
};

TEST_F(EngineTest, ALuminanceRunPausesForTheUserAndMeetsTheTarget) {
  engine_test::World world;
  world.controls = R"("controls": { "brightness": 80, "contrast": 100, "gains": [100, 100, 100] })";
  world.extra = kUserEvents;
  StartWorld(world);
  Globals::gGamma.Set(LumtraProperty::mHasBrightness, 1);
  Globals::gGamma.SetUserWhiteLuminance(kWhiteTarget);

  WatchedRun task(CodeListTask::ParseCodes(kLuminanceList));
  HeadlessCalibrateHost host;
  std::vector<Enums::eCS> paused;
  ASSERT_EQ(tasks_test::RunPausing(host, task, 20, &paused), 1);
  EXPECT_EQ(paused, (std::vector<Enums::eCS>{51, 17, 83}));

  // The bar followed the user: the maximum output, then down towards the
  // target during the brightness adjustment.
  const auto top = std::max_element(host.levels.begin(), host.levels.end());
  ASSERT_NE(top, host.levels.end());
  EXPECT_GT(*top, 150);
  EXPECT_LT(host.levels.back(), 130);
  ASSERT_GE(host.levels.size(), 10u);
  EXPECT_TRUE(std::is_sorted(host.levels.rbegin(), host.levels.rbegin() + 10));

  const plugins::Lumtra& gamma = Globals::gGamma;
  EXPECT_NEAR(fw::Val(DisplayInfo::GetValue(gamma, "WhiteLumMax", "")), 160, 2);

  // 78 ended within tolerance, after a call that moved nothing, or after 9.
  ASSERT_FALSE(task.calls.empty());
  EXPECT_LE(task.calls.size(), 9u);
  const auto& last = task.calls.back();
  EXPECT_EQ(last.done, 1);
  const tasks_test::Distance d = tasks_test::FromTarget(last.white);
  const bool within = d.dx <= 0.001 && d.dy <= 0.001 && d.Y >= kWhiteTarget && d.Y <= kWhiteTarget + 0.5;
  const bool stuck = task.calls.size() > 1 && task.calls[task.calls.size() - 2].r == last.r &&
                     task.calls[task.calls.size() - 2].g == last.g && task.calls[task.calls.size() - 2].b == last.b;
  EXPECT_TRUE(within || stuck || task.calls.size() == 9) << d.dx << " " << d.dy << " " << d.Y;
  EXPECT_LT(std::fabs(d.Y - kWhiteTarget), 4);

  // 74: the white-point table of the scale 78 left; 57: the correction with
  // that scale and one history record.
  EXPECT_EQ(task.scaleAt74, std::make_tuple(last.r, last.g, last.b));
  EXPECT_EQ(task.loadedBy74, task.scaleAt74);
  const std::vector<std::string> records = tasks_test::HistoryRecords(HistoryFolder());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].find("<W255>"), std::string::npos);
  EXPECT_NE(records[0].find("<RedRamp/>"), std::string::npos);
  int64_t r = 0, g = 0, b = 0;
  ASSERT_EQ(DeviceSupport::GetWhitepointLUT(1, r, g, b), 0);
  EXPECT_NEAR(r, last.r, 1);
  EXPECT_NEAR(g, last.g, 1);
  EXPECT_NEAR(b, last.b, 1);
}

// --- the development tool ---------------------------------------------------------------------

TEST_F(EngineTest, EngineRunWaitsForTheScriptedUser) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "brightness-user.json");
  int exitStatus = -1;
  const std::vector<std::string> lines =
      tasks_test::RunTool(dir, {"--continue-after", "20", "--controls", "brightness", "--white-target", "120", kLuminanceList},
              exitStatus);
  EXPECT_EQ(exitStatus, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "result 1");
  std::vector<std::string> continues;
  std::vector<double> levels;
  for (const std::string& line : lines) {
    if (line.rfind("continue ", 0) == 0) continues.push_back(line.substr(9, line.find(" at ") - 9));
    if (line.rfind("level ", 0) == 0) levels.push_back(fw::Val(line.substr(6)));
  }
  EXPECT_EQ(continues, (std::vector<std::string>{"51", "17", "83"}));
  ASSERT_FALSE(levels.empty());
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 150);
  EXPECT_LT(levels.back(), 130);

  // Without --continue-after every pause gets Continue at once.
  std::filesystem::remove_all(dir + "/config");
  const std::vector<std::string> hasty =
      tasks_test::RunTool(dir, {"--controls", "brightness", "--white-target", "120", kLuminanceList}, exitStatus);
  ASSERT_FALSE(hasty.empty());
  EXPECT_EQ(hasty.back(), "result 1");
}

TEST_F(EngineTest, EngineRunRefusesABadPause) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "brightness-user.json");
  for (const char* bad : {"-1", "ten", "1e9", ""}) {
    int exitStatus = -1;
    tasks_test::RunTool(dir, {"--continue-after", bad, kLuminanceList}, exitStatus);
    EXPECT_EQ(exitStatus, 1) << bad;
  }
}

}  // namespace
