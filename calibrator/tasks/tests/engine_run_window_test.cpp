// engine-run through the calibration window: the window chooses the class,
// the patches are the headless run's, every window event is printed, and a
// PNG is written per state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_env.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;

// The lines of the patches read ("CODE r,g,b X Y Z") without their readings.
std::vector<std::string> Patches(const std::vector<std::string>& lines) {
  std::vector<std::string> patches;
  for (const std::string& line : lines) {
    const size_t space = line.find(' ');
    if (line.empty() || space == std::string::npos || line.find_first_not_of("0123456789") != space ||
        line.ends_with(" -"))
      continue;
    patches.push_back(line.substr(0, line.find(' ', space + 1)));
  }
  return patches;
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(EngineTest, EngineRunThroughTheCalibrationWindowEndsAtFinish) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "one-display.json");
  int exitStatus = -1;
  const std::vector<std::string> lines =
      tasks_test::RunTool(dir, {"--window", "calibrate", "--gray-balanced", "0", "--grab", dir}, exitStatus);
  EXPECT_EQ(exitStatus, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "result 1");
  EXPECT_EQ(Count(lines, "class CalibrateG"), 1);
  EXPECT_EQ(Count(lines, "window Opening 0,0,1920,1080"), 1);
  EXPECT_EQ(Count(lines, "window Completed \"Measuring Completed\" \"Finish\""), 2);
  EXPECT_EQ(Count(lines, "window CalibrationCompleted"), 1);
  EXPECT_EQ(Count(lines, "window CalibrationCanceled"), 0);
  for (const char* png : {"placement.png", "measuring.png", "completed.png"})
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/" + png)) << png;

  // The same class on the headless host shows the same patches.
  std::filesystem::remove_all(dir + "/config");
  std::filesystem::remove_all(dir + "/data");
  const std::vector<std::string> headless =
      tasks_test::RunTool(dir, {"--newer", "--class", "CalibrateG"}, exitStatus);
  ASSERT_FALSE(headless.empty());
  EXPECT_EQ(headless.back(), "result 1");
  const std::vector<std::string> shown = Patches(lines);
  EXPECT_GT(shown.size(), 20u);
  EXPECT_EQ(shown, Patches(headless));
}

TEST_F(EngineTest, EngineRunRefusesAnUnknownWindow) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "one-display.json");
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--window", "nonsense"}, {"--window", "calibrate", "--class", "CalibrateG"},
        {"--grab", dir, "--class", "CalibrateG"}}) {
    int exitStatus = -1;
    tasks_test::RunTool(dir, options, exitStatus);
    EXPECT_EQ(exitStatus, 1) << options[0] << " " << options[1];
  }
}

}  // namespace
