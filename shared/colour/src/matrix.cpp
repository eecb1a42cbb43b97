// Vector and matrix arithmetic, the inverse and the RGB-to-XYZ matrix.
// Products are added left to right and no fused multiply-add is allowed
// (the project's compile options), so results repeat bit for bit.
#include "colour/matrix.h"

#include <cmath>
#include <string>

#include "fw/exceptions.h"

namespace LCMS {

void detail::ThrowIndexOutOfBounds(const char* accessor, int64_t index) {
  throw fw::OutOfBoundsException(std::string(accessor) + ": index " + std::to_string(index) + " is outside 0 to 2");
}

void VEC3init(VEC3& r, double a, double b, double c) {
  r.n(0) = a;
  r.n(1) = b;
  r.n(2) = c;
}

void VEC3minus(VEC3& r, const VEC3& a, const VEC3& b) {
  for (int64_t k = 0; k < 3; ++k) r.n(k) = a.n(k) - b.n(k);
}

void VEC3perK(VEC3& r, const VEC3& v, double k) {
  for (int64_t i = 0; i < 3; ++i) r.n(i) = v.n(i) * k;
}

void VEC3divK(VEC3& r, VEC3 v, double d) {
  const double h = 1.0 / d;
  for (int64_t i = 0; i < 3; ++i) r.n(i) = v.n(i) * h;
}

void VEC3swap(VEC3& a, VEC3& b) {
  const VEC3 t = a;
  a = b;
  b = t;
}

void MAT3identity(MAT3& r) {
  VEC3init(r.v(0), 1.0, 0.0, 0.0);
  VEC3init(r.v(1), 0.0, 1.0, 0.0);
  VEC3init(r.v(2), 0.0, 0.0, 1.0);
}

double ROWCOL(MAT3 a, MAT3 b, int64_t i, int64_t j) {
  return a.v(i).n(0) * b.v(0).n(j) + a.v(i).n(1) * b.v(1).n(j) + a.v(i).n(2) * b.v(2).n(j);
}

void MAT3per(MAT3& r, MAT3 a, MAT3 b) {
  MAT3 product;
  for (int64_t i = 0; i < 3; ++i)
    for (int64_t j = 0; j < 3; ++j) product.v(i).n(j) = ROWCOL(a, b, i, j);
  for (int64_t i = 0; i < 3; ++i) r.v(i) = product.v(i);
}

void MAT3eval(VEC3& r, MAT3 m, VEC3 v) {
  for (int64_t i = 0; i < 3; ++i) r.n(i) = m.v(i).n(0) * v.n(0) + m.v(i).n(1) * v.n(1) + m.v(i).n(2) * v.n(2);
}

bool MAT3inverse(MAT3 a, MAT3& b) {
  MAT3identity(b);
  for (int64_t j = 0; j < 3; ++j) {
    int64_t p = j;
    for (int64_t i = j + 1; i < 3; ++i)
      if (std::fabs(a.v(i).n(j)) > std::fabs(a.v(p).n(j))) p = i;
    VEC3swap(a.v(p), a.v(j));
    VEC3swap(b.v(p), b.v(j));
    const double d = a.v(j).n(j);
    // Zero is the singular case; a NaN or infinite pivot (from an input that
    // is not finite) would spread through every row without dividing by
    // zero, and is no inverse either.
    if (d == 0.0 || !std::isfinite(d)) return false;
    VEC3divK(b.v(j), b.v(j), d);
    VEC3divK(a.v(j), a.v(j), d);
    for (int64_t i = 0; i < 3; ++i) {
      if (i == j) continue;
      const double f = a.v(i).n(j);
      VEC3 scaled;
      VEC3perK(scaled, b.v(j), f);
      VEC3minus(b.v(i), b.v(i), scaled);
      VEC3perK(scaled, a.v(j), f);
      VEC3minus(a.v(i), a.v(i), scaled);
    }
  }
  // A pivot within rounding of zero is accepted, but when its reciprocal
  // overflows (or an input was not finite) the result is no inverse.
  for (int64_t i = 0; i < 3; ++i)
    for (int64_t k = 0; k < 3; ++k)
      if (!std::isfinite(b.v(i).n(k))) return false;
  return true;
}

bool cmsBuildRGB2XYZtransferMatrix(MAT3& r, cmsCIExyY white, cmsCIExyYTRIPLE primaries) {
  const double xn = white.x, yn = white.y;
  const double xr = primaries.Red.x, yr = primaries.Red.y;
  const double xg = primaries.Green.x, yg = primaries.Green.y;
  const double xb = primaries.Blue.x, yb = primaries.Blue.y;
  for (double c : {xn, yn, xr, yr, xg, yg, xb, yb})
    if (!std::isfinite(c)) return false;
  // A chromaticity with y = 0 carries no luminance: the white cannot be
  // scaled to Y = 1 and such a primary adds nothing to Y.
  if (yn == 0.0 || yr == 0.0 || yg == 0.0 || yb == 0.0) return false;

  MAT3 primariesMatrix;
  VEC3init(primariesMatrix.v(0), xr, xg, xb);
  VEC3init(primariesMatrix.v(1), yr, yg, yb);
  VEC3init(primariesMatrix.v(2), 1.0 - xr - yr, 1.0 - xg - yg, 1.0 - xb - yb);
  MAT3 inverse;
  if (!MAT3inverse(primariesMatrix, inverse)) return false;

  VEC3 whiteVector;
  VEC3init(whiteVector, xn / yn, yn / yn, (1.0 - xn - yn) / yn);
  VEC3 c;
  MAT3eval(c, inverse, whiteVector);

  MAT3 result;
  VEC3init(result.v(0), c.n(0) * xr, c.n(1) * xg, c.n(2) * xb);
  VEC3init(result.v(1), c.n(0) * yr, c.n(1) * yg, c.n(2) * yb);
  VEC3init(result.v(2), c.n(0) * (1.0 - xr - yr), c.n(1) * (1.0 - xg - yg), c.n(2) * (1.0 - xb - yb));
  for (int64_t i = 0; i < 3; ++i)
    for (int64_t k = 0; k < 3; ++k)
      if (!std::isfinite(result.v(i).n(k))) return false;
  r = result;
  return true;
}

}  // namespace LCMS
