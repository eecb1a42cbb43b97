// The world the toolkit's, the main window's and the line chart's paint
// benchmarks run in: the test world (test_world/world.h) on two virtual
// displays of 1440 x 900, the second, right of the first, at scale 2, with
// the program's offscreen application under the benchmark's name. Made on
// the first call, it lasts as long as the program.
#pragma once

#include <string>

#include "test_world/world.h"

namespace toolkit_bench {

inline void UseBenchWorld(const std::string& applicationName) {
  static test_world::World world({.description = R"({
  "displays": [
    { "id": 1, "main": true, "connector": "SIM-1", "bounds": { "x": 0, "y": 0, "width": 1440, "height": 900 } },
    { "id": 2, "connector": "SIM-2", "scale": 2, "bounds": { "x": 1440, "y": 0, "width": 1440, "height": 900 } }
  ]
})",
                                  .applicationName = applicationName,
                                  .services = false});
}

}  // namespace toolkit_bench
