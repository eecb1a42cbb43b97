// Colour arithmetic shared by the library: chromaticity, CIELAB, CIEDE2000,
// colour temperature and daylight whites, 16.16 fixed-point XYZ and the
// library-wide RGB <-> XYZ transform.
#pragma once

#include <cstdint>

#include "ColorTypes.h"

xyYColor XYZ2xyY(const xyzColor& c);
// XYZ on the scale where the white has Y = 100, against D50.
LabColor XYZ2Lab(const xyzColor& c);

// Sets the current RGB-to-XYZ transform and its inverse from the three
// primaries and the white (only their chromaticities count); returns 0. A set
// that gives no matrix leaves the transform as it was.
int16_t InitializeRGBXYZTransforms(const xyzColor& red, const xyzColor& green, const xyzColor& blue,
                                   const xyzColor& white);
xyzColor RGB2XYZ(const rgbColor& c);
rgbColor XYZ2RGB(const xyzColor& c);
// Both matrices back to zeros (as at load).
void ResetRGBXYZTransforms();

// White of a colour temperature on the CIE daylight locus, Y = 1.
xyzColor Kelvin2XYZ(int16_t kelvin);
// The chromaticity triple (x, y, 1 - x - y) of daylight D50, D55, D65, D75;
// (0.333, 0.333, 0.334) for other numbers.
xyzColor DValueToXYZ(int16_t d);

double CalculateDeltaE2000_Lab(const LabColor& a, const LabColor& b);
// Two colours as chromaticity x, y and luminance Y; each is taken as the
// triple (x, y, 1 - x - y) on the Lab scale. The luminances are not used.
double CalculateDeltaE2000(const xyYColor& a, const xyYColor& b);

int32_t X2Fix(double x);
double Fix2X(int32_t f);
CMFixedXYZColor X2FixedXYZ(const xyzColor& c);
xyzColor FixedXYZ2X(const CMFixedXYZColor& f);
