// Small conversions the engine's steps share.
#pragma once

#include <string>

#include "colour/types.h"
#include "globals/PluginClasses.h"

namespace engine_support {

// A reading as the colour maths take it, and back.
inline ::XYZColor Colour(const plugins::XYZColor& c) { return ::XYZColor{c.X, c.Y, c.Z}; }
inline plugins::XYZColor ToReading(const ::XYZColor& c) { return plugins::XYZColor{c.X, c.Y, c.Z}; }

}  // namespace engine_support
