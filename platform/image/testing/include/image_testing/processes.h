// The processes a test started: its check that nothing it started stays
// behind.
#pragma once

#include <sys/types.h>

#include <vector>

namespace image_testing {

// The processes this one started that are not reaped yet, ended ones
// (zombies) included.
std::vector<pid_t> ChildProcesses();
// The children of `parent`, ended ones included.
std::vector<pid_t> ChildProcessesOf(pid_t parent);
// The processes of session `session` that have not ended (a picture
// decoder starts a session of its own, whatever becomes of its parent).
std::vector<pid_t> RunningProcessesInSession(pid_t session);

}  // namespace image_testing
