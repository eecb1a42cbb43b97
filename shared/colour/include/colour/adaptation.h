// Chromatic adaptation (Bradford), CIE 1976 L*a*b* to and from XYZ against a
// white given by the caller, XYZ to xyY and the D50 white, on the vectors
// and matrices of colour/matrix.h. Every routine is a pure function written
// here; divisions follow IEEE arithmetic (a zero white component or a zero
// sum gives an infinity or a NaN, not an error).
#pragma once

#include "colour/matrix.h"

namespace LCMS {

// r = K⁻¹ · diag(d/s) · K, with s and d the cone responses K·source and
// K·destination of the two whites.
void ComputeChromaticAdaptation(MAT3& r, double sourceX, double sourceY, double sourceZ, double destX, double destY,
                                double destZ, MAT3 cone);
// The same with the Bradford cone-response matrix.
void cmsAdaptationMatrix(MAT3& r, double sourceX, double sourceY, double sourceZ, double destX, double destY,
                         double destZ);
// (X′, Y′, Z′) = Bradford(source white → destination white) · (X, Y, Z).
void cmsAdaptToIlluminant(double X, double Y, double Z, double sourceX, double sourceY, double sourceZ, double destX,
                          double destY, double destZ, double& outX, double& outY, double& outZ);

// The Lab companding function: linear up to and including 216/24389, the
// cube root above.
double cmsf(double t);
// Its inverse: linear up to and including 6/29 (a result at or below 0
// becomes 0), the cube above.
double cmsf_1(double t);

void cmsXYZ2Lab(double X, double Y, double Z, double& L, double& a, double& b, double whiteX, double whiteY,
                double whiteZ);
void cmsLab2XYZ(double L, double a, double b, double& X, double& Y, double& Z, double whiteX, double whiteY,
                double whiteZ);
// x = X/s, y = Y/s with s = X + Y + Z, and Y itself.
void cmsXYZ2xyY(cmsCIExyY& r, cmsCIEXYZ c);
void cmsCIEXYZinit(cmsCIEXYZ& r, double X, double Y, double Z);
// (0.9642, 1.0, 0.8249), the profile-connection white of ICC profiles.
void cmsD50_XYZ(double& X, double& Y, double& Z);

}  // namespace LCMS
