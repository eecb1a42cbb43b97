// engine-run through the calibration window on brightness-user.json: a
// luminance calibration pauses at its brightness step, the readings follow
// the scripted user's brightness control every 1.5 s of sim time, the
// panel's button ends the step once a reading is within 4 % of the target,
// and the run ends with result 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_env.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;

TEST_F(EngineTest, EngineRunAdjustsTheBrightnessInTheCalibrationWindow) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "brightness-user.json");
  int exitStatus = -1;
  const std::vector<std::string> lines = tasks_test::RunTool(
      dir, {"--window", "calibrate", "--luminance-mode", "1", "--gray-balanced", "0", "--white-target", "120",
            "--controls", "backlight", "--grab", dir},
      exitStatus);
  EXPECT_EQ(exitStatus, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "result 1");
  int targets = 0, done = 0;
  std::vector<double> readings, times;
  for (const std::string& line : lines) {
    if (line == "class CalibrateGL") continue;
    if (line.starts_with("window Brightness \"Target: 120.0 cd/m^2\"")) ++targets;
    if (line.starts_with("window Brightness done")) ++done;
    const std::string current = "window Brightness \"Current: ";
    if (line.starts_with(current)) {
      readings.push_back(std::atof(line.c_str() + current.size()));
      times.push_back(std::atof(line.c_str() + line.rfind(' ') + 1));
    }
  }
  EXPECT_EQ(targets, 1);
  EXPECT_EQ(done, 1);
  ASSERT_GT(readings.size(), 10u);
  for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.5, 0.05) << i;
  // The user first turns the control up, then down to the target: the step
  // ends on the first reading within 4 %.
  double highest = 0;
  for (double r : readings) highest = std::max(highest, r);
  EXPECT_GT(highest, 150);
  EXPECT_LE(std::fabs(readings.back() - 120), 0.04 * 120);
  for (size_t i = 0; i + 1 < readings.size(); ++i) EXPECT_GT(std::fabs(readings[i] - 120), 0.04 * 120) << i;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/brightness.png"));
}

}  // namespace
