// The classic interface's measuring windows: calibration, pre-calibration,
// profiling and check, each in a header of its own.
#pragma once

#include "classicmeasuring/CalibrateDialog.h"
#include "classicmeasuring/PreCalDialog.h"
#include "classicmeasuring/ProfileDialog.h"
#include "classicmeasuring/ValidateDialog.h"
