// engine-run's run through the classic check window (--window classic-check).
#pragma once

#include <ostream>

namespace engine_run {

// Runs the classic check window offscreen on the display being worked on,
// from its start to Finish, with Continue pressed whenever the check waits;
// prints "check RESULT". 0 when the check completed (result 1), else 1.
int RunClassicCheckWindow(std::ostream& out);

}  // namespace engine_run
