/*
 * Converts colours between XYZ, chromaticity, CIELAB, RGB and fixed point, and measures colour
 * differences through Little CMS. The RGB conversions share one pair of matrices:
 * InitializeRGBXYZTransforms fills both, RGB2XYZ and XYZ2RGB read one each, and
 * ResetRGBXYZTransforms clears them. The other conversions keep no state and need no set-up call.
 */
#include "ColorConversions.h"

#include <lcms2.h>

#include <cmath>

#include "Matrix3.h"

namespace {

// The current transform; zeros until a display sets it.
MAT3 gRGB2XYZ{};
MAT3 gXYZ2RGB{};

constexpr double kXn = 96.42, kYn = 100.0, kZn = 82.49;

// The two branches meet at the threshold: at u = 0.008856 both give about 0.2069, so Lab values do
// not jump there.
double LabF(double u) { return u > 0.008856 ? std::cbrt(u) : 7.787 * u + 16.0 / 116.0; }

VEC3 Apply(const MAT3& m, double a, double b, double c) {
  VEC3 in, out;
  VEC3init(&in, a, b, c);
  MAT3eval(&out, &m, &in);
  return out;
}

}  // namespace

xyYColor XYZ2xyY(const xyzColor& c) {
  // The sum must not be zero. For {96.42, 100, 82.49} it is 278.91, giving x = 0.3457 and y =
  // 0.3585.
  double sum = c.X + c.Y + c.Z;
  return xyYColor{c.X / sum, c.Y / sum, c.Y};
}

LabColor XYZ2Lab(const xyzColor& c) {
  double t = c.Y / 100.0;
  LabColor lab;
  lab.L = t >= 0.008856 ? 116.0 * std::cbrt(t) - 16.0 : 903.3 * t;
  double fy = LabF(c.Y / kYn);
  lab.a = 500.0 * (LabF(c.X / kXn) - fy);
  lab.b = 200.0 * (fy - LabF(c.Z / kZn));
  return lab;
}

int16_t InitializeRGBXYZTransforms(const xyzColor& red, const xyzColor& green, const xyzColor& blue,
                                   const xyzColor& white) {
  xyYColor w = XYZ2xyY(white);
  const xyzColor* p[3] = {&red, &green, &blue};
  double primaries[3][2];
  for (int i = 0; i < 3; ++i) {
    xyYColor c = XYZ2xyY(*p[i]);
    primaries[i][0] = c.x;
    primaries[i][1] = c.y;
  }
  // The inverse is taken only after a new forward matrix was built, so a rejected set leaves two
  // matrices that still belong together.
  if (BuildRGB2XYZMatrix(&gRGB2XYZ, w.x, w.y, primaries)) MAT3inverse(&gRGB2XYZ, &gXYZ2RGB);
  return 0;
}

xyzColor RGB2XYZ(const rgbColor& c) {
  VEC3 v = Apply(gRGB2XYZ, c.R, c.G, c.B);
  return xyzColor{v.n[0], v.n[1], v.n[2]};
}

rgbColor XYZ2RGB(const xyzColor& c) {
  VEC3 v = Apply(gXYZ2RGB, c.X, c.Y, c.Z);
  return rgbColor{v.n[0], v.n[1], v.n[2]};
}

void ResetRGBXYZTransforms() {
  gRGB2XYZ = MAT3{};
  gXYZ2RGB = MAT3{};
}

xyzColor Kelvin2XYZ(int16_t kelvin) {
  double t = kelvin;
  double x = t < 7000.0 ? -4.607e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063
                        : -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.23704;
  // At 6500 K, x is about 0.3128 and y about 0.3292, which scaled to Y = 1 gives X = 0.950 and Z =
  // 1.088.
  double y = -3.0 * x * x + 2.87 * x - 0.275;
  return xyzColor{x / y, 1.0, (1.0 - x - y) / y};
}

xyzColor DValueToXYZ(int16_t d) {
  double x = 0.333, y = 0.333;
  switch (d) {
    case 50: x = 0.3457, y = 0.3585; break;
    case 55: x = 0.3325, y = 0.3476; break;
    case 65: x = 0.3127, y = 0.329; break;
    case 75: x = 0.299, y = 0.315; break;
    default: break;
  }
  return xyzColor{x, y, 1.0 - x - y};
}

double CalculateDeltaE2000_Lab(const LabColor& a, const LabColor& b) {
  cmsCIELab la{a.L, a.a, a.b}, lb{b.L, b.a, b.b};
  return cmsCIE2000DeltaE(&la, &lb, 1.0, 1.0, 1.0);
}

double CalculateDeltaE2000(const xyYColor& a, const xyYColor& b) {
  LabColor la = XYZ2Lab(xyzColor{a.x, a.y, 1.0 - a.x - a.y});
  LabColor lb = XYZ2Lab(xyzColor{b.x, b.y, 1.0 - b.x - b.y});
  return CalculateDeltaE2000_Lab(la, lb);
}

int32_t X2Fix(double x) {
  double scaled = x * 65536.0;
  // NaN would slip past both range checks, so it is handled first. The clamps come before the
  // cast: 1.5 becomes 98304, while 40000.0 scales past the 32-bit range and becomes INT32_MAX.
  if (std::isnan(scaled)) return 0;
  if (scaled >= 2147483647.0) return INT32_MAX;
  if (scaled <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(std::lround(scaled));
}

double Fix2X(int32_t f) { return f / 65536.0; }

CMFixedXYZColor X2FixedXYZ(const xyzColor& c) { return CMFixedXYZColor{X2Fix(c.X), X2Fix(c.Y), X2Fix(c.Z)}; }

xyzColor FixedXYZ2X(const CMFixedXYZColor& f) { return xyzColor{Fix2X(f.X), Fix2X(f.Y), Fix2X(f.Z)}; }
