// How much of a reference gamut a display covers, from the XYZ of its
// measured red, green and blue primaries.
//
// Both forms count the points of a 0.001 grid over the box of the reference
// and measured vertices: the result is the share (0 to 100, rounded) of the
// grid points inside the reference triangle that also lie inside the measured
// one. Reference index: 1 Adobe RGB (1998), 2 sRGB, 3 NTSC, 4 P3, 5 Rec.2020,
// 6 ACES AP1, 7 ACES AP0, 8 DaVinci Wide Gamut.
//
// An unknown index shows "ColorSpaces.PercentOfColorspace unknown" and answers
// 0. A measured triangle that is no triangle answers 0: no area (three equal
// chromaticities, three black primaries), or a primary whose chromaticity is
// not a finite number within −4 … 4, which no reading of a real colour gives.
#pragma once

#include <cstdint>

#include "colour/types.h"

namespace ColorSpaces {

// In the u′v′ plane: the reference through xy2uv, the measured primaries
// through XYZ2uv.
std::int64_t PercentOfColorspace(std::int64_t index, XYZColor red, XYZColor green, XYZColor blue);
// In the xy plane.
std::int64_t PercentOfColorspace_xy(std::int64_t index, XYZColor red, XYZColor green,
                                    XYZColor blue);

}  // namespace ColorSpaces
