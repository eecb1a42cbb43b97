// What the task-variant tests share beyond the engine tests' world: runs on
// the headless calibration host that continue after some seconds of sim
// time, the history records written so far, and a reading of the grey or
// white on screen.
#pragma once

#include <string>
#include <vector>

#include "engine/HeadlessCalibrateHost.h"
#include "engine_env.h"
#include "globals/PluginClasses.h"

namespace tasks_test {

using XYZ = plugins::XYZColor;

// Binds the task to the host and runs it to its end; at every pause the
// code Continue will run is noted in `paused` (when given) and Continue is
// pressed after `seconds` of sim time. The result.
int64_t RunPausing(HeadlessCalibrateHost& host, CoreSample& task, double seconds,
                   std::vector<Enums::eCS>* paused = nullptr);

// The history records of the display, in the order written, as their XML
// texts.
std::vector<std::string> HistoryRecords(const std::string& folder);

// The chromaticity distance |x − xt| + |y − yt| parts of a reading from the
// calibration object's target white.
struct Distance {
  double dx = 0, dy = 0, Y = 0;
};
Distance FromTarget(const XYZ& reading);

// engine-run in `dir` (its XDG folders there) on the description.json of
// that folder, with the options; its standard output as lines, and its exit
// status (-1 when it could not run).
std::vector<std::string> RunTool(const std::string& dir, const std::vector<std::string>& options, int& exitStatus);
// A folder for the tool below `folder` holding the ready sim description of
// that name as description.json.
std::string PrepareToolFolder(const std::string& folder, const std::string& description);

// A model whose channels differ in response, so that greys leave the white's
// chromaticity.
constexpr const char* kTintedModel =
    R"("model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                  "white": [0.3127, 0.3290], "black": 0.25, "peak": 160,
                  "response": { "red": { "gamma": 2.5 }, "green": { "gamma": 2.2 }, "blue": { "gamma": 1.9 } } })";

// A model without noise: readings are exactly the model's.
constexpr const char* kQuietModel =
    R"("model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                  "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 2.2 } })";

}  // namespace tasks_test
