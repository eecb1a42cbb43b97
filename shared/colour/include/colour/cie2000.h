// The CIEDE2000 colour difference that the analysis application's colour-accuracy
// test reports for every reference patch.
#pragma once

namespace CIE2000 {

// The CIEDE2000 colour difference of two CIELAB colours with the parametric
// factors kL = kC = kH = 1, unrounded.
double DeltaE2000(double L1, double a1, double b1, double L2, double a2, double b2);

}  // namespace CIE2000
