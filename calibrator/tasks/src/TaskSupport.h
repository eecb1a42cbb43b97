// A small conversion the task variants share.
#pragma once

#include "colour/conversions.h"
#include "globals/PluginClasses.h"

namespace task_support {

// Chromaticity and luminance of a reading.
inline Types::xyYColor Chromaticity(const plugins::XYZColor& c) { return ColorSpaces::XYZ2xyY({c.X, c.Y, c.Z}); }

}  // namespace task_support
