// engine-run --window precal on the ready description of a scripted user
// turning the gains: the pre-calibration window's run measures the patches
// of its list, the adjusting readings close in on the 6500 K target, and the
// run ends completed with the white within the tolerance; a time too short
// for the user ends outside it, with status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_env.h"
#include "fw/format.h"
#include "tasks_env.h"

namespace {

using engine_test::EngineTest;

struct ToolRun {
  std::vector<std::string> patches, readings;
  std::vector<std::string> lines;
};

ToolRun Split(const std::vector<std::string>& lines) {
  ToolRun run;
  run.lines = lines;
  for (const std::string& line : lines) {
    if (line.rfind("reading ", 0) == 0) {
      run.readings.push_back(line);
    } else if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
      run.patches.push_back(line.substr(0, line.find(' ', line.find(' ') + 1)));
    }
  }
  return run;
}

TEST_F(EngineTest, EngineRunBringsThePreCalibrationWindowWithinTolerance) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "precal-user.json");
  int exitStatus = -1;
  const ToolRun run = Split(tasks_test::RunTool(dir, {"--window", "precal"}, exitStatus));
  EXPECT_EQ(exitStatus, 0);
  ASSERT_GE(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[run.lines.size() - 2], "CalibrationCompleted");
  EXPECT_EQ(run.lines.back(), "result within");
  ASSERT_GE(run.patches.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(run.patches.begin(), run.patches.begin() + 5),
            (std::vector<std::string>{"19 255,255,255", "21 0,0,0", "22 255,0,0", "23 0,255,0", "24 0,0,255"}));
  ASSERT_GE(run.readings.size(), 3u);
  EXPECT_NE(run.readings.front().find("outside"), std::string::npos);
  EXPECT_NE(run.readings.back().find("within"), std::string::npos);
  // The difference falls as the user turns the gains.
  auto difference = [](const std::string& reading) {
    const size_t dab = reading.find(" Dab");
    return fw::Val(reading.substr(reading.rfind(", ", dab) + 2));
  };
  EXPECT_GT(difference(run.readings.front()), 1.0);
  EXPECT_LT(difference(run.readings.back()), 0.25);

  // Too little time for the user: outside, and the tool says so.
  const ToolRun hasty = Split(tasks_test::RunTool(dir, {"--window", "precal", "--continue-after", "3"}, exitStatus));
  EXPECT_EQ(exitStatus, 1);
  ASSERT_FALSE(hasty.lines.empty());
  EXPECT_EQ(hasty.lines.back(), "result outside");
}

TEST_F(EngineTest, EngineRunKnowsOnlyThePreCalibrationWindow) {
  const std::string dir = tasks_test::PrepareToolFolder(folder_, "precal-user.json");
  int exitStatus = -1;
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--window", "nothing"},
                                             std::vector<std::string>{"--window", "precal", "0,17,29,33"},
                                             std::vector<std::string>{"--window", "precal", "--kelvin", "warm"}}) {
    tasks_test::RunTool(dir, bad, exitStatus);
    EXPECT_EQ(exitStatus, 1) << bad[1];
  }
}

}  // namespace
