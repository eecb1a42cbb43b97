// engine-run's run through the classic profiling window (--window classic-profile).
#pragma once

#include <ostream>

namespace engine_run {

// Runs the classic profiling window offscreen on the display being worked
// on, from its start to Finish; prints one line per patch ("CODE r,g,b X Y
// Z", or "CODE r,g,b failed STATUS") and "result RESULT". 0 when the
// profiling completed (result 1), else 1.
int RunClassicProfileWindow(std::ostream& out);

}  // namespace engine_run
