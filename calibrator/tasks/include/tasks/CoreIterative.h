// The measurement task with iterative refinement of the calibration curves
// (task code 99). Its members and codes come with the task variants; so far
// it is a task that answers the shared codes alone.
#pragma once

#include "engine/CoreSample.h"

class CoreIterative : public CoreSample {};
