// Bradford adaptation, Lab and xyY on the module's own matrices. The
// companding constants are the exact fractions of CIE 15 written out as
// doubles, so the two branches of f and f⁻¹ meet at their thresholds.
#include "colour/adaptation.h"

#include <cmath>

#include "colour/conversions.h"

namespace LCMS {
namespace {

constexpr double kLabEpsilon = 216.0 / 24389.0;        // (6/29)³
constexpr double kLabSlope = 841.0 / 108.0;            // 1 / (3·(6/29)²)
constexpr double kLabOffset = 4.0 / 29.0;
constexpr double kLabInverseThreshold = 6.0 / 29.0;
constexpr double kLabInverseSlope = 108.0 / 841.0;
constexpr double kOneThird = 1.0 / 3.0;

MAT3 Bradford() {
  MAT3 k;
  VEC3init(k.v(0), 0.8951, 0.2664, -0.1614);
  VEC3init(k.v(1), -0.7502, 1.7135, 0.0367);
  VEC3init(k.v(2), 0.0389, -0.0685, 1.0296);
  return k;
}

}  // namespace

void ComputeChromaticAdaptation(MAT3& r, double sourceX, double sourceY, double sourceZ, double destX, double destY,
                                double destZ, MAT3 cone) {
  MAT3 coneInverse;
  MAT3inverse(cone, coneInverse);  // the cone matrices used here are all invertible
  VEC3 source, dest;
  VEC3init(source, sourceX, sourceY, sourceZ);
  VEC3init(dest, destX, destY, destZ);
  VEC3 s, d;
  MAT3eval(s, cone, source);
  MAT3eval(d, cone, dest);
  MAT3 gain;
  VEC3init(gain.v(0), d.n(0) / s.n(0), 0.0, 0.0);
  VEC3init(gain.v(1), 0.0, d.n(1) / s.n(1), 0.0);
  VEC3init(gain.v(2), 0.0, 0.0, d.n(2) / s.n(2));
  MAT3 t;
  MAT3per(t, gain, cone);
  MAT3per(r, coneInverse, t);
}

void cmsAdaptationMatrix(MAT3& r, double sourceX, double sourceY, double sourceZ, double destX, double destY,
                         double destZ) {
  ComputeChromaticAdaptation(r, sourceX, sourceY, sourceZ, destX, destY, destZ, Bradford());
}

void cmsAdaptToIlluminant(double X, double Y, double Z, double sourceX, double sourceY, double sourceZ, double destX,
                          double destY, double destZ, double& outX, double& outY, double& outZ) {
  MAT3 m;
  cmsAdaptationMatrix(m, sourceX, sourceY, sourceZ, destX, destY, destZ);
  VEC3 colour, adapted;
  VEC3init(colour, X, Y, Z);
  MAT3eval(adapted, m, colour);
  outX = adapted.n(0);
  outY = adapted.n(1);
  outZ = adapted.n(2);
}

double cmsf(double t) { return t <= kLabEpsilon ? kLabSlope * t + kLabOffset : std::pow(t, kOneThird); }

double cmsf_1(double t) {
  if (t <= kLabInverseThreshold) {
    const double r = kLabInverseSlope * (t - kLabOffset);
    return r <= 0.0 ? 0.0 : r;
  }
  return t * t * t;
}

void cmsXYZ2Lab(double X, double Y, double Z, double& L, double& a, double& b, double whiteX, double whiteY,
                double whiteZ) {
  const double fx = cmsf(X / whiteX);
  const double fy = cmsf(Y / whiteY);
  const double fz = cmsf(Z / whiteZ);
  L = 116.0 * fy - 16.0;
  a = 500.0 * (fx - fy);
  b = 200.0 * (fy - fz);
}

void cmsLab2XYZ(double L, double a, double b, double& X, double& Y, double& Z, double whiteX, double whiteY,
                double whiteZ) {
  // Each output is written as soon as it is known: an output that aliases a
  // later input changes nothing, since all inputs are copies.
  const double fy = (L + 16.0) / 116.0;
  X = cmsf_1(fy + 0.002 * a) * whiteX;
  Y = cmsf_1(fy) * whiteY;
  Z = cmsf_1(fy - 0.005 * b) * whiteZ;
}

void cmsXYZ2xyY(cmsCIExyY& r, cmsCIEXYZ c) {
  const double s = c.X + c.Y + c.Z;
  r.x = c.X / s;
  r.y = c.Y / s;
  r.Y = c.Y;
}

void cmsCIEXYZinit(cmsCIEXYZ& r, double X, double Y, double Z) {
  r.X = X;
  r.Y = Y;
  r.Z = Z;
}

void cmsD50_XYZ(double& X, double& Y, double& Z) {
  XYZColor white;
  ColorSpaces::cmsD50_XYZ(white);
  X = white.X;
  Y = white.Y;
  Z = white.Z;
}

}  // namespace LCMS
