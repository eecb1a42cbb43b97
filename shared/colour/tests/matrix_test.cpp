// Vectors, matrices, the inverse and the RGB-to-XYZ matrix.
#include "colour/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "fw/exceptions.h"

namespace {

using LCMS::MAT3;
using LCMS::VEC3;

MAT3 Rows(std::array<double, 3> r0, std::array<double, 3> r1, std::array<double, 3> r2) {
  MAT3 m;
  m.rows[0].values = r0;
  m.rows[1].values = r1;
  m.rows[2].values = r2;
  return m;
}

MAT3 Identity() {
  MAT3 m;
  LCMS::MAT3identity(m);
  return m;
}

// For results that carry rounding; a not-a-number element fails this check, since no distance to
// it is within the tolerance.
void ExpectRowsNear(const MAT3& m, const MAT3& expected, double tolerance, const char* what) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.v(i).n(j), expected.v(i).n(j), tolerance) << what << " (" << i << "," << j << ")";
}

void ExpectRowsEqual(const MAT3& m, const MAT3& expected, const char* what) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Not-a-number never equals itself, so a plain comparison would report an untouched matrix
      // as changed. This is what lets the inverse test below check its not-a-number input.
      if (std::isnan(expected.v(i).n(j))) {
        EXPECT_TRUE(std::isnan(m.v(i).n(j))) << what << " (" << i << "," << j << ")";
      } else {
        EXPECT_EQ(m.v(i).n(j), expected.v(i).n(j)) << what << " (" << i << "," << j << ")";
      }
    }
}

TEST(Matrix, AccessorsRefuseIndicesOutsideTheThreeComponents) {
  VEC3 v;
  MAT3 m;
  // Valid indices are 0 to 2. They are checked for the vector, for the matrix rows and for the row
  // given to ROWCOL.
  for (int64_t index : {-1, 3, 1000}) {
    EXPECT_THROW(v.n(index), fw::OutOfBoundsException) << index;
    EXPECT_THROW(m.v(index), fw::OutOfBoundsException) << index;
    EXPECT_THROW(LCMS::ROWCOL(m, m, index, 0), fw::OutOfBoundsException) << index;
  }
}

TEST(Matrix, VectorOperationsAllowTheResultToBeAnInput) {
  VEC3 a, b;
  LCMS::VEC3init(a, 1, 2, 3);
  LCMS::VEC3init(b, 0.5, 4, -1);
  // From here on the result is also an operand: (1 − 0.5, 2 − 4, 3 + 1) = (0.5, −2, 4). Each later
  // step continues from the values the previous one left in a.
  LCMS::VEC3minus(a, a, b);
  EXPECT_EQ(a.values, (std::array<double, 3>{0.5, -2, 4}));
  LCMS::VEC3perK(a, a, 2);
  EXPECT_EQ(a.values, (std::array<double, 3>{1, -4, 8}));
  LCMS::VEC3divK(a, a, 4);
  EXPECT_EQ(a.values, (std::array<double, 3>{0.25, -1, 2}));
  LCMS::VEC3swap(a, b);
  EXPECT_EQ(a.values, (std::array<double, 3>{0.5, 4, -1}));
  EXPECT_EQ(b.values, (std::array<double, 3>{0.25, -1, 2}));
  // One reciprocal, three products: 1/3 is rounded once, then multiplied.
  VEC3 third;
  LCMS::VEC3init(third, 1, 2, 3);
  LCMS::VEC3divK(third, third, 3);
  // The expected values are formed by the same operations, so that exact comparison holds.
  const double h = 1.0 / 3.0;
  EXPECT_EQ(third.values, (std::array<double, 3>{1 * h, 2 * h, 3 * h}));
}

TEST(Matrix, ProductsWithTheIdentityAndWithThemselves) {
  const MAT3 a = Rows({1, 2, 3}, {4, 5, 6}, {7, 8, 10});
  MAT3 r;
  LCMS::MAT3per(r, a, Identity());
  ExpectRowsEqual(r, a, "a·I");
  VEC3 v;
  LCMS::VEC3init(v, 3, -2, 0.5);
  VEC3 same = v;
  LCMS::MAT3eval(same, Identity(), same);
  EXPECT_EQ(same.values, v.values);
  // Each output component needs all three inputs, so v may be overwritten only after the products
  // are done. The first component is 3 − 4 + 1.5 = 0.5.
  LCMS::MAT3eval(v, a, v);
  EXPECT_EQ(v.values, (std::array<double, 3>{0.5, 5, 10}));
  // Row 2 of the first matrix times column 1 of the second: 14 + 40 + 80 = 134, the same element
  // as in a² below.
  EXPECT_EQ(LCMS::ROWCOL(a, a, 2, 1), 7 * 2 + 8 * 5 + 10 * 8);
  // r·r into r itself.
  r = a;
  // Both operands and the result are one matrix here; writing elements directly into r would spoil
  // rows still to be read.
  LCMS::MAT3per(r, r, r);
  ExpectRowsEqual(r, Rows({30, 36, 45}, {66, 81, 102}, {109, 134, 169}), "a²");
}

TEST(MatrixInverse, Cases) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    MAT3 a;
    bool ok;
  } cases[] = {
      {"identity", Identity(), true},
      {"row exchange", Rows({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), true},
      {"general", Rows({2, -1, 0}, {-1, 2, -1}, {0, -1, 2}), true},
      {"tiny non-zero pivot", Rows({1e-300, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
      {"first column zero", Rows({0, 1, 2}, {0, 3, 4}, {0, 5, 7}), false},
      {"dependent rows", Rows({1, 2, 3}, {2, 4, 6}, {1, 1, 1}), false},
      {"not a number", Rows({1, 0, 0}, {0, nan, 0}, {0, 0, 1}), false},
      {"infinite element", Rows({inf, 0, 0}, {0, 1, 0}, {0, 0, 1}), false},
      {"pivot whose reciprocal overflows", Rows({1e-320, 0, 0}, {0, 1, 0}, {0, 0, 1}), false},
  };
  // Failure depends on the pivot being unusable, not on its being small: 1e-300 has the finite
  // reciprocal 1e300 and succeeds, while the reciprocal of 1e-320 exceeds the largest double and
  // fails. The row exchange case starts with a zero at the top left and only works if rows are
  // swapped.
  for (const Case& c : cases) {
    const MAT3 before = c.a;
    // Filled with nines so that an element the inverse does not write would spoil the product
    // below.
    MAT3 b = Rows({9, 9, 9}, {9, 9, 9}, {9, 9, 9});
    EXPECT_EQ(LCMS::MAT3inverse(c.a, b), c.ok) << c.what;
    ExpectRowsEqual(c.a, before, "the input stays");
    // After a failure b holds no inverse, so there is nothing more to check for that case.
    if (!c.ok) continue;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isfinite(b.v(i).n(j))) << c.what;
    MAT3 product;
    LCMS::MAT3per(product, c.a, b);
    ExpectRowsNear(product, Identity(), 1e-15, c.what);
  }
  MAT3 b;
  ASSERT_TRUE(LCMS::MAT3inverse(Rows({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), b));
  ExpectRowsEqual(b, Rows({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), "an exchange is its own inverse");
  ASSERT_FALSE(LCMS::MAT3inverse(Rows({0, 1, 2}, {0, 3, 4}, {0, 5, 7}), b));
  // The result starts as the identity and is worked on step by step, so a failure still overwrites
  // the nines or whatever b held. Callers must look at the returned value before using b.
  ExpectRowsEqual(b, Identity(), "a zero first column fails before any step");
}

TEST(MatrixInverse, OfEqualCandidatesTheUpperRowStaysThePivot) {
  // Column 0 offers 1 and −1. With row 0 as pivot row 1 becomes (1, 1, 0) in
  // b before column 1 (all zero) fails; with row 1 as pivot, row 0 of b
  // would read (0, −1, 0).
  MAT3 b;
  ASSERT_FALSE(LCMS::MAT3inverse(Rows({1, 0, 0}, {-1, 0, 0}, {0, 0, 1}), b));
  // Pivots are compared by magnitude, and a later row replaces the current one only if it is
  // strictly larger, so 1 stays ahead of −1. Adding row 0 to row 1 then gives (0, 1, 0) + (1, 0,
  // 0) = (1, 1, 0) in b.
  ExpectRowsEqual(b, Rows({1, 0, 0}, {1, 1, 0}, {0, 0, 1}), "state reached");
}

LCMS::cmsCIExyYTRIPLE Primaries(double xr, double yr, double xg, double yg, double xb, double yb) {
  // Red, green and blue in that order, each with Y = 1; the matrix scales them to the white
  // itself.
  return {{xr, yr, 1}, {xg, yg, 1}, {xb, yb, 1}};
}

TEST(RGB2XYZ, TheSRGBPrimariesAndD65) {
  MAT3 r;
  ASSERT_TRUE(LCMS::cmsBuildRGB2XYZtransferMatrix(r, {0.3127, 0.3290, 1}, Primaries(0.64, 0.33, 0.30, 0.60, 0.15, 0.06)));
  ExpectRowsNear(r, Rows({0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}), 5e-5, "sRGB");
  VEC3 ones, white;
  LCMS::VEC3init(ones, 1, 1, 1);
  // Full red, green and blue together must give the white, scaled to Y = 1: X = 0.3127 / 0.3290 =
  // 0.9505. This is the condition that fixes how strongly each primary counts.
  LCMS::MAT3eval(white, r, ones);
  EXPECT_NEAR(white.n(0), 0.3127 / 0.3290, 1e-15);
  EXPECT_NEAR(white.n(1), 1.0, 1e-15);
  EXPECT_NEAR(white.n(2), (1 - 0.3127 - 0.3290) / 0.3290, 1e-15);
}

TEST(RGB2XYZ, InputsWithoutAMatrixLeaveTheResultUntouched) {
  const LCMS::cmsCIExyY d65{0.3127, 0.3290, 1};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    LCMS::cmsCIExyY white;
    LCMS::cmsCIExyYTRIPLE primaries;
  } cases[] = {
      {"two primaries alike", d65, Primaries(0.64, 0.33, 0.64, 0.33, 0.15, 0.06)},
      {"white of y = 0", {0.3127, 0.0, 1}, Primaries(0.64, 0.33, 0.30, 0.60, 0.15, 0.06)},
      {"primary of y = 0", d65, Primaries(0.64, 0.33, 0.30, 0.60, 0.15, 0.0)},
      {"not a number", {nan, 0.3290, 1}, Primaries(0.64, 0.33, 0.30, 0.60, 0.15, 0.06)},
  };
  for (const Case& c : cases) {
    // The sevens must survive a refusal. This is stricter than MAT3inverse, which leaves a
    // half-worked result behind, so a caller here may keep using its previous matrix.
    MAT3 r = Rows({7, 7, 7}, {7, 7, 7}, {7, 7, 7});
    EXPECT_FALSE(LCMS::cmsBuildRGB2XYZtransferMatrix(r, c.white, c.primaries)) << c.what;
    ExpectRowsEqual(r, Rows({7, 7, 7}, {7, 7, 7}, {7, 7, 7}), c.what);
  }
  // Three primaries on one line: no matrix, or (when rounding leaves a tiny
  // pivot) a finite one.
  MAT3 r;
  // All three points lie on the line x = y, where the exact matrix is singular. Since 0.1, 0.2 and
  // 0.3 are not exact doubles, either outcome is accepted, but a reported success must not contain
  // infinities.
  if (LCMS::cmsBuildRGB2XYZtransferMatrix(r, d65, Primaries(0.1, 0.1, 0.2, 0.2, 0.3, 0.3))) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isfinite(r.v(i).n(j)));
  }
}

}  // namespace
