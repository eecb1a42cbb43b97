// The processes this one started that are not reaped yet, ended ones
// (zombies) included: a test's check that nothing it started stays behind.
#pragma once

#include <sys/types.h>

#include <vector>

namespace image_testing {

std::vector<pid_t> ChildProcesses();

}  // namespace image_testing
