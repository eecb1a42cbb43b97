// Three-component vectors and 3×3 matrices in double precision, with the
// products, the Gauss–Jordan inverse and the matrix that turns a display's
// linear RGB into CIE XYZ from the chromaticities of its primaries and white.
// All arithmetic is written here; no colour-management library is called.
// This half carries no chromatic adaptation and no Lab (colour/adaptation.h),
// so a program that only moves points through a display's matrix links just
// this object.
//
// Values are plain: copying one copies every component. Parameters passed by
// value are copies, and results go only through the out-parameters, so an
// out-parameter may be the very object a caller also passes as an input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "colour/types.h"

namespace LCMS {

namespace detail {
// fw::OutOfBoundsException naming the accessor and the index.
[[noreturn]] void ThrowIndexOutOfBounds(const char* accessor, int64_t index);
}  // namespace detail

struct VEC3 {
  std::array<double, 3> values{};
  // Component i, 0 to 2; another index is an out-of-bounds error.
  double& n(int64_t i) {
    if (i < 0 || i > 2) detail::ThrowIndexOutOfBounds("VEC3.n", i);
    return values[static_cast<std::size_t>(i)];
  }
  const double& n(int64_t i) const {
    if (i < 0 || i > 2) detail::ThrowIndexOutOfBounds("VEC3.n", i);
    return values[static_cast<std::size_t>(i)];
  }
};

// Stored by rows: element (i, j) is component j of row i.
struct MAT3 {
  std::array<VEC3, 3> rows{};
  VEC3& v(int64_t i) {
    if (i < 0 || i > 2) detail::ThrowIndexOutOfBounds("MAT3.v", i);
    return rows[static_cast<std::size_t>(i)];
  }
  const VEC3& v(int64_t i) const {
    if (i < 0 || i > 2) detail::ThrowIndexOutOfBounds("MAT3.v", i);
    return rows[static_cast<std::size_t>(i)];
  }
};

void VEC3init(VEC3& r, double a, double b, double c);
// Component by component, so r may be a or b.
void VEC3minus(VEC3& r, const VEC3& a, const VEC3& b);
void VEC3perK(VEC3& r, const VEC3& v, double k);
// r = v·(1/d): one division, then three products.
void VEC3divK(VEC3& r, VEC3 v, double d);
void VEC3swap(VEC3& a, VEC3& b);

void MAT3identity(MAT3& r);
// Element (i, j) of a·b, the three products added left to right.
double ROWCOL(MAT3 a, MAT3 b, int64_t i, int64_t j);
void MAT3per(MAT3& r, MAT3 a, MAT3 b);
void MAT3eval(VEC3& r, MAT3 m, VEC3 v);

// Gauss–Jordan elimination with partial pivoting on a copy of a. The pivot
// of a column is the first row of the largest magnitude at or below the
// diagonal (of equal magnitudes the upper row stays). True with b = a⁻¹;
// false at the first pivot that is exactly zero or not a finite number, and
// false when the inverse itself comes out with an infinite or not-a-number
// element (a tiny pivot of a nearly singular matrix); b then holds no
// inverse.
bool MAT3inverse(MAT3 a, MAT3& b);

// The matrix whose columns are the primaries' (x, y, 1 − x − y) scaled so
// that full drive of all three channels gives the white at luminance 1
// (r·(1, 1, 1) = (xn/yn, 1, (1 − xn − yn)/yn)). The Y members of the white
// and the primaries are not used. False, with r untouched, when the
// primaries' chromaticity matrix cannot be inverted, when the white or a
// primary has y = 0 (no luminance to scale by), or when an input is not a
// finite number.
bool cmsBuildRGB2XYZtransferMatrix(MAT3& r, cmsCIExyY white, cmsCIExyYTRIPLE primaries);

}  // namespace LCMS
