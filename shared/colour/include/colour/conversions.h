// Colour conversions and colour temperature: free functions on Doubles.
// Where a zero would divide, the guard named at the function replaces it;
// elsewhere the IEEE 754 infinity or not-a-number comes back.
#pragma once

#include <cstdint>

#include "colour/types.h"

namespace ColorSpaces {

// x = X / s, y = Y / s with s = X + Y + Z (0 taken as 1); Y unchanged.
Types::xyYColor XYZ2xyY(const XYZColor& colour);
// Divides X, Y and Z by their sum (0 taken as 1), in place.
void XYZNormalize(XYZColor& colour);
// y = 0 is taken as 1, so (x, 0, Y) becomes (x·Y, Y, (1 − x)·Y).
XYZColor xyY2XYZ(Types::xyYColor colour);
// CIE 1976 u′v′ of a chromaticity.
Types::uvColor xy2uv(Types::xyColor chromaticity);
// The u′v′ plane of measured colours; see the definition for its denominator.
Types::uvColor XYZ2uv(XYZColor colour);
// Companding function of L*a*b*.
double f(double t);
Types::LabColor XYZ2Lab(const XYZColor& colour, const XYZColor& white);
Types::LabColor xyY2Lab(Types::xyYColor colour, const XYZColor& white);
Types::LuvColor XYZ2Luv(const XYZColor& colour, const XYZColor& white);
// Correlated colour temperature in kelvin, truncated toward zero.
std::int64_t XYZ2Kelvin(const XYZColor& colour);
// The same before the truncation: not a number or infinite where the
// chromaticity leaves the formula without a value (a zero denominator).
double XYZ2KelvinValue(const XYZColor& colour);
// The temperature formula itself, on a chromaticity as it is given (no
// guard): the CIE 1960 u, v and a fourth-degree polynomial.
double xy2KelvinValue(Types::xyColor chromaticity);
double XYZ2FootLamberts(const XYZColor& colour);
// The D50 white (0.9642, 1.0, 0.8249).
void cmsD50_XYZ(XYZColor& white);
// The D65 white (0.95047, 1.0, 1.08883), the reference white of the report's
// white-point difference.
void cmsD65_XYZ(XYZColor& white);
// Daylight designation 50, 55, 65 or 75 (anything else: equal energy) as
// (x, y, 1 − x − y).
void DValueToXYZ(std::int64_t designation, XYZColor& white);

}  // namespace ColorSpaces

namespace LCMS {

void cmsxyY2XYZ(cmsCIEXYZ& result, cmsCIExyY colour);
void cms_sRGB_Primaries(cmsCIExyYTRIPLE& result);
void cms_sRGB_White(cmsCIExyY& result);

}  // namespace LCMS
