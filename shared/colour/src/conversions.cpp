#include "colour/conversions.h"

#include <cmath>

#include "colour/integer.h"

namespace ColorSpaces {
namespace {

constexpr double kThreshold = 0.008856;
constexpr double kSlope = 7.787;
constexpr double kOffset = 0.13793103448275862;  // 16 / 116
constexpr double kCubeRoot = 0.3333333333333333;
constexpr double kLowSlope = 903.3;
constexpr double kWhiteScale = 100.0;
constexpr double kCandelaPerFootLambert = 3.425014375337362;

double SumOrOne(const XYZColor& c) {
  double s = c.X + c.Y + c.Z;
  return s == 0.0 ? 1.0 : s;
}

// The reference white on the scale where its Y is 100. Lab guards a zero X
// in addition; Luv does not.
struct ScaledWhite {
  double Xn, Yn, Zn;
};
ScaledWhite ScaleWhite(const XYZColor& white) {
  double Yw = white.Y == 0.0 ? 1.0 : white.Y;
  return {white.X / Yw * kWhiteScale, kWhiteScale, white.Z / Yw * kWhiteScale};
}

// L* from Y / Yn: the cube-root branch includes the threshold itself.
double Lightness(double r) {
  return r >= kThreshold ? 116.0 * std::pow(r, kCubeRoot) - 16.0 : kLowSlope * r;
}

}  // namespace

Types::xyYColor XYZ2xyY(const XYZColor& colour) {
  double s = SumOrOne(colour);
  return {colour.X / s, colour.Y / s, colour.Y};
}

void XYZNormalize(XYZColor& colour) {
  double s = SumOrOne(colour);
  colour.X = colour.X / s;
  colour.Y = colour.Y / s;
  colour.Z = colour.Z / s;
}

XYZColor xyY2XYZ(Types::xyYColor colour) {
  double z = 1.0 - colour.x - colour.y;
  double y = colour.y == 0.0 ? 1.0 : colour.y;
  return {colour.x / y * colour.Y, colour.Y, z / y * colour.Y};
}

Types::uvColor xy2uv(Types::xyColor c) {
  double d = -2.0 * c.x + 12.0 * c.y + 3.0;
  return {4.0 * c.x / d, 9.0 * c.y / d};
}

// The denominator is X + 12Y + 3Z, not the CIE's X + 15Y + 3Z, so this plane
// is not CIE 1976 u′v′ and differs from xy2uv for the same chromaticity. It is
// kept as it is on purpose: the technology check of a measurement run judges
// the NTSC coverage of a display's measured primaries in this plane, and its
// normal and wide gamut thresholds were set against these values.
Types::uvColor XYZ2uv(XYZColor c) {
  double d = c.X + 12.0 * c.Y + 3.0 * c.Z;
  return {4.0 * c.X / d, 9.0 * c.Y / d};
}

double f(double t) { return t > kThreshold ? std::pow(t, kCubeRoot) : kSlope * t + kOffset; }

Types::LabColor XYZ2Lab(const XYZColor& colour, const XYZColor& white) {
  ScaledWhite w = ScaleWhite(white);
  if (w.Xn == 0.0) w.Xn = 1.0;
  double L = Lightness(colour.Y / w.Yn);
  double a = 500.0 * (f(colour.X / w.Xn) - f(colour.Y / w.Yn));
  double b = 200.0 * (f(colour.Y / w.Yn) - f(colour.Z / w.Zn));
  return {L, a, b};
}

Types::LabColor xyY2Lab(Types::xyYColor colour, const XYZColor& white) {
  return XYZ2Lab(xyY2XYZ(colour), white);
}

Types::LuvColor XYZ2Luv(const XYZColor& colour, const XYZColor& white) {
  ScaledWhite w = ScaleWhite(white);
  double dn = w.Xn + 15.0 * w.Yn + 3.0 * w.Zn;
  double un = 4.0 * w.Xn / dn;
  double vn = 9.0 * w.Yn / dn;
  double L = Lightness(colour.Y / w.Yn);
  XYZColor c = colour;
  if (c.X == 0.0 && c.Y == 0.0 && c.Z == 0.0) c.X = 1.0;
  double d = c.X + 15.0 * c.Y + 3.0 * c.Z;
  double u = 4.0 * c.X / d;
  double v = 9.0 * c.Y / d;
  return {L, 13.0 * L * (u - un), 13.0 * L * (v - vn)};
}

std::int64_t XYZ2Kelvin(const XYZColor& colour) { return colour::TruncToInt64(XYZ2KelvinValue(colour)); }

double XYZ2KelvinValue(const XYZColor& colour) {
  double s = SumOrOne(colour);
  double x = colour.X / s;
  double y = colour.Y / s;
  if (x == 0.0 && y == 0.0) y = 1.0;
  return xy2KelvinValue({x, y});
}

double xy2KelvinValue(Types::xyColor chromaticity) {
  const double x = chromaticity.x, y = chromaticity.y;
  // CIE 1960 UCS.
  double d = -2.0 * x + 12.0 * y + 3.0;
  double u = 4.0 * x / d;
  double v = 6.0 * y / d;
  double n = (u - 0.286) / (0.245 - v);
  return 129.0 * std::pow(n, 4.0) - 613.0 * std::pow(n, 3.0) + 1975.0 * std::pow(n, 2.0) + 1376.0 * n + 2300.0;
}

double XYZ2FootLamberts(const XYZColor& colour) { return colour.Y / kCandelaPerFootLambert; }

void cmsD50_XYZ(XYZColor& white) {
  white.X = 0.9642;
  white.Y = 1.0;
  white.Z = 0.8249;
}

void cmsD65_XYZ(XYZColor& white) {
  white.X = 0.95047;
  white.Y = 1.0;
  white.Z = 1.08883;
}

void DValueToXYZ(std::int64_t designation, XYZColor& white) {
  double x = 0.333, y = 0.333;
  switch (designation) {
    case 50: x = 0.3457; y = 0.3585; break;
    case 55: x = 0.3325; y = 0.3476; break;
    case 65: x = 0.3127; y = 0.329; break;
    case 75: x = 0.299; y = 0.315; break;
    default: break;
  }
  white.X = x;
  white.Y = y;
  white.Z = 1.0 - x - y;
}

}  // namespace ColorSpaces

namespace LCMS {

void cmsxyY2XYZ(cmsCIEXYZ& result, cmsCIExyY colour) {
  result.X = colour.x / colour.y * colour.Y;
  result.Y = colour.Y;
  result.Z = (1.0 - colour.x - colour.y) / colour.y * colour.Y;
}

void cms_sRGB_Primaries(cmsCIExyYTRIPLE& result) {
  result.Red = {0.64, 0.33, 0.212656};
  result.Green = {0.3, 0.6, 0.715158};
  result.Blue = {0.15, 0.06, 0.072186};
}

void cms_sRGB_White(cmsCIExyY& result) { result = {0.313, 0.329, 1.0}; }

}  // namespace LCMS
