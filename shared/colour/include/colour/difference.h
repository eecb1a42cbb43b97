// CIE 1976 colour differences.
#pragma once

#include "colour/types.h"

namespace ColorSpaces {

// ΔE*ab of two colours given as x, y, Y against the white (X, Y, Z). The
// colours are read on the scale on which the white's Y is 100.
double CalculateDeltaE(double x1, double y1, double Y1, double x2, double y2, double Y2,
                       double whiteX, double whiteY, double whiteZ);
// The same; an exception while computing is shown in a message box and
// answers −1.
double CalculateDeltaE(Types::xyYColor first, Types::xyYColor second, const XYZColor& white);

// Distance of the colour's chromaticity from the daylight locus at its own
// correlated colour temperature, in ΔE*ab against the white. Needs the
// calibration library's Kelvin2XYZ (see BindKelvin2XYZ).
double CalculateDeltaAB(const XYZColor& colour, const XYZColor& white);

// The calibration library's Kelvin2XYZ: the daylight-locus point (Y = 1) of
// the temperature, which the library reads as a signed 16-bit number; not
// finite for 0.
XYZColor Kelvin2XYZ(long kelvin);

// Binds the calibration library's Kelvin2XYZ global; call once after
// libLumtra.so is loaded. Throws plugin::BindError naming the declaration
// when the library has not registered it. CalculateDeltaAB binds on first use
// when this was not called.
void BindKelvin2XYZ();

}  // namespace ColorSpaces
