// engine-run's --window check (see engine_run_check.cpp).
#pragma once

#include "engine/CoreSample.h"

namespace engine_run {

// Runs `calibration` first when given; 0 when the check completed and no
// row failed, else 1.
int RunCheckWindow(CoreSample* calibration);

}  // namespace engine_run
