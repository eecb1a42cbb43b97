/*
 * Supports the task-variant tests from outside the code they check: a bound task is run and
 * continued through its pauses, the stored history is cut into records, a reading is set against
 * the target white, and the command-line tool is run in a folder of its own. PrepareToolFolder has
 * to come before RunTool, which passes on the path of the description.json copied there.
 */
#include "tasks_env.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "colour/conversions.h"
#include "globals/Globals.h"
#include "sim_testing/program.h"
#include "sim_testing/sandbox.h"

namespace tasks_test {

int64_t RunPausing(HeadlessCalibrateHost& host, CoreSample& task, double seconds, std::vector<Enums::eCS>* paused) {
  host.Bind(task, 0);
  for (bool ended = host.Run(); !ended;) {
    if (paused) paused->push_back(task.mTask);
    ended = host.ContinueAfter(seconds);
  }
  return host.Result();
}

std::vector<std::string> HistoryRecords(const std::string& folder) {
  std::vector<std::string> records;
  for (const std::string& name : engine_test::Names(folder)) {
    const std::string text = engine_test::Read(folder + "/" + name);
    for (size_t at = text.find("<Record"); at != std::string::npos;) {
      const size_t end = text.find("</Record>", at);
      if (end == std::string::npos) break;
      records.push_back(text.substr(at, end - at));
      // Resuming at the closing tag is enough, since its slash keeps it from matching the opening
      // text. The kept piece ends before that closing tag.
      at = text.find("<Record", end);
    }
  }
  return records;
}

Distance FromTarget(const XYZ& reading) {
  const XYZ white = CoreSample::TargetWhite();
  const Types::xyYColor t = ColorSpaces::XYZ2xyY({white.X, white.Y, white.Z});
  const Types::xyYColor c = ColorSpaces::XYZ2xyY({reading.X, reading.Y, reading.Z});
  return Distance{std::fabs(c.x - t.x), std::fabs(c.y - t.y), c.Y};
}

std::vector<std::string> RunTool(const std::string& dir, const std::vector<std::string>& options, int& exitStatus) {
  const sim_testing::ProgramResult run =
      sim_testing::RunProgram(ENGINE_RUN, options, sim_testing::WorldEnvironment(dir, dir + "/description.json"));
  exitStatus = run.status;
  // A negative status drops any output, so callers should check for an empty list before taking
  // the last line.
  return run.status < 0 ? std::vector<std::string>{} : sim_testing::Lines(run.out);
}

std::string PrepareToolFolder(const std::string& folder, const std::string& description) {
  const std::string dir = folder + "/tool";
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(sim_testing::DescriptionFile(description), dir + "/description.json");
  return dir;
}

}  // namespace tasks_test
