// The colour differences of a display's white and mid-grey from their
// targets after a check, against D50: both whites at the measured white's
// luminance (so the white difference is one of chromaticity only), both
// greys at Y 1. The information window and the check results window show
// them.
#pragma once

#include <cstdint>

#include "globals/PluginClasses.h"

struct CheckDeltas {
  double white = 0;
  double grey = 0;
  // GetTargetGray's answer: 1 when the target's grey is neutral.
  int64_t greyNeutral = 0;
};

CheckDeltas ComputeCheckDeltas(const plugins::Lumtra& display);
