// The analysis application's colour maths: colour temperature, chromaticity,
// the gamma of a tone curve and a display colour for a chromaticity. The
// application keeps one instance (globals::gMath); the class has no state.
#pragma once

#include <cstdint>
#include <vector>

#include "colour/types.h"

class MathUtils {
 public:
  // The gamma of luminances taken at equally spaced input levels (index 0 at
  // level 0, the last at level 1): the least-squares slope of ln y against
  // ln x through the origin, the levels quantised to an 8-bit ramp and the
  // luminances normalised to 0..1. Not-a-number when no level qualifies;
  // throws the framework's OutOfBoundsException for an empty array.
  double CalcGamma(const std::vector<double>& samples) const;
  // The colour 0xRRGGBB that draws a chromaticity: its sRGB colour at the
  // brightest, white for a chromaticity outside the sRGB gamut (and for y 0).
  std::int64_t ColorFromxy(double x, double y) const;
  // The correlated colour temperature in kelvins by Robertson's method,
  // truncated; 0 when it cannot be found (black, no isotemperature lines
  // bracket the colour, or a temperature beyond the 64-bit range).
  std::int64_t ColorTemperature(const XYZColor& c) const;
  // x and y of a colour; not-a-number twice for a sum of 0.
  Types::xyColor XYZToxy(const XYZColor& c) const;
};
