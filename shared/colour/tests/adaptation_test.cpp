// Bradford adaptation, Lab, xyY and the fixed whites; where Little CMS 2 has
// the same function it serves as an independent check.
#include "colour/adaptation.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>

#include "colour/conversions.h"

namespace {

constexpr double kD65[3] = {0.95047, 1.0, 1.08883};
constexpr double kD50[3] = {0.9642, 1.0, 0.8249};

// The expected matrix has four decimals, so the tolerance is half a unit of the last one.
TEST(Adaptation, BradfordFromD65ToD50) {
  LCMS::MAT3 m;
  LCMS::cmsAdaptationMatrix(m, kD65[0], kD65[1], kD65[2], kD50[0], kD50[1], kD50[2]);
  const double expected[3][3] = {{1.0478, 0.0229, -0.0502}, {0.0296, 0.9905, -0.0171}, {-0.0092, 0.0151, 0.7518}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.v(i).n(j), expected[i][j], 5e-5) << i << "," << j;

  // Adapting the source white itself must give the destination white, whatever the rounding of the
  // matrix above.
  double x, y, z;
  LCMS::cmsAdaptToIlluminant(kD65[0], kD65[1], kD65[2], kD65[0], kD65[1], kD65[2], kD50[0], kD50[1], kD50[2], x, y, z);
  EXPECT_NEAR(x, kD50[0], 1e-12);
  EXPECT_NEAR(y, kD50[1], 1e-12);
  EXPECT_NEAR(z, kD50[2], 1e-12);

  // With equal whites the scaling is 1 and the matrix times its inverse must leave the identity.
  LCMS::cmsAdaptationMatrix(m, kD50[0], kD50[1], kD50[2], kD50[0], kD50[1], kD50[2]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m.v(i).n(j), i == j ? 1.0 : 0.0, 1e-14) << "to itself";
}

// At 216/24389 the linear branch gives 0.068966 + 0.137931 = 0.206897, which is 6/29, the cube
// root of the same value. A mistyped constant would open a step here.
TEST(Lab, CompandingBranchesMeetAtTheirThresholds) {
  EXPECT_NEAR(LCMS::cmsf(216.0 / 24389.0), 6.0 / 29.0, 1e-16);
  EXPECT_NEAR(LCMS::cmsf_1(6.0 / 29.0), 216.0 / 24389.0, 1e-18);
  EXPECT_DOUBLE_EQ(LCMS::cmsf(216.0 / 24389.0), 7.787037037037037 * (216.0 / 24389.0) + 0.13793103448275862)
      << "the threshold takes the linear branch";
  EXPECT_DOUBLE_EQ(LCMS::cmsf(0.5), std::pow(0.5, 1.0 / 3.0));
  EXPECT_DOUBLE_EQ(LCMS::cmsf_1(0.5), 0.125);
  // The linear inverse would be negative here, as 0.1 lies below 4/29, about 0.138.
  EXPECT_EQ(LCMS::cmsf_1(0.1), 0.0) << "below 4/29 the inverse is clamped to 0";
}

TEST(Lab, WhiteBlackAndRoundTrips) {
  double L, a, b;
  LCMS::cmsXYZ2Lab(kD50[0], kD50[1], kD50[2], L, a, b, kD50[0], kD50[1], kD50[2]);
  EXPECT_NEAR(L, 100.0, 1e-12);
  EXPECT_NEAR(a, 0.0, 1e-12);
  EXPECT_NEAR(b, 0.0, 1e-12);
  // Black checks the linear branch's offset: it must cancel exactly against the 16 subtracted in
  // L.
  LCMS::cmsXYZ2Lab(0, 0, 0, L, a, b, kD50[0], kD50[1], kD50[2]);
  EXPECT_NEAR(L, 0.0, 1e-12);
  EXPECT_NEAR(a, 0.0, 1e-12);
  EXPECT_NEAR(b, 0.0, 1e-12);
  double X, Y, Z;
  LCMS::cmsLab2XYZ(0, 0, 0, X, Y, Z, kD50[0], kD50[1], kD50[2]);
  EXPECT_EQ(X, 0.0);
  EXPECT_EQ(Y, 0.0);
  EXPECT_EQ(Z, 0.0);
  // L = 5 gives fy = 21/116, about 0.181, and b = 200 takes 1 off it for fz, about -0.819. Only Z
  // therefore falls under the clamp, while X and Y stay positive.
  LCMS::cmsLab2XYZ(5, 0, 200, X, Y, Z, kD50[0], kD50[1], kD50[2]);
  EXPECT_EQ(Z, 0.0) << "the clamp of the inverse";
  EXPECT_GT(X, 0.0);
  EXPECT_GT(Y, 0.0);

  // The second colour is dark enough for the linear branch in all three channels; the others use
  // the cube root. None reaches the clamp, which could not be undone.
  const double colours[][3] = {{0.2, 0.3, 0.1}, {0.001, 0.002, 0.003}, {0.9, 0.95, 0.7}, {0.5, 0.2, 0.9}};
  for (const auto& c : colours) {
    LCMS::cmsXYZ2Lab(c[0], c[1], c[2], L, a, b, kD65[0], kD65[1], kD65[2]);
    LCMS::cmsLab2XYZ(L, a, b, X, Y, Z, kD65[0], kD65[1], kD65[2]);
    EXPECT_NEAR(X, c[0], 1e-13);
    EXPECT_NEAR(Y, c[1], 1e-13);
    EXPECT_NEAR(Z, c[2], 1e-13);
  }
}

TEST(Chromaticity, XYZ2xyYAndTheWhites) {
  LCMS::cmsCIEXYZ c;
  // The components add up to 1, so x and y must equal X and Y.
  LCMS::cmsCIEXYZinit(c, 0.2, 0.3, 0.5);
  LCMS::cmsCIExyY r;
  LCMS::cmsXYZ2xyY(r, c);
  EXPECT_DOUBLE_EQ(r.x, 0.2);
  EXPECT_DOUBLE_EQ(r.y, 0.3);
  EXPECT_EQ(r.Y, 0.3);
  // Black has no chromaticity: 0/0 leaves x and y as NaN, and callers must expect that, while Y is
  // still copied.
  LCMS::cmsCIEXYZinit(c, 0, 0, 0);
  LCMS::cmsXYZ2xyY(r, c);
  EXPECT_TRUE(std::isnan(r.x));
  EXPECT_TRUE(std::isnan(r.y));
  EXPECT_EQ(r.Y, 0.0);

  double X, Y, Z;
  LCMS::cmsD50_XYZ(X, Y, Z);
  EXPECT_EQ(X, 0.9642);
  EXPECT_EQ(Y, 1.0);
  EXPECT_EQ(Z, 0.8249);
  XYZColor d65;
  ColorSpaces::cmsD65_XYZ(d65);
  EXPECT_EQ(d65.X, 0.95047);
  EXPECT_EQ(d65.Y, 1.0);
  EXPECT_EQ(d65.Z, 1.08883);
}

// --- against Little CMS 2 -------------------------------------------------------------------

constexpr double kColours[][3] = {
    {0.9642, 1.0, 0.8249}, {0.4124, 0.2126, 0.0193}, {0.05, 0.04, 0.2}, {0.3, 0.6, 0.1}, {0.001, 0.0011, 0.0009},
    {0.7, 0.5, 0.3},
};

// The global :: names are Little CMS 2's and the LCMS:: names are this project's, so the
// qualifiers must stay. Both sides get the same input, and the tolerances differ because the
// adaptation passes through a matrix inverse and the others do not.
TEST(AgainstLcms2, AdaptationLabAndChromaticity) {
  const cmsCIEXYZ d65{kD65[0], kD65[1], kD65[2]};
  const cmsCIEXYZ d50{kD50[0], kD50[1], kD50[2]};
  for (const auto& c : kColours) {
    const cmsCIEXYZ value{c[0], c[1], c[2]};
    cmsCIEXYZ theirs;
    // The library takes source white, target white, then the value; the project's function takes
    // the value first.
    ASSERT_TRUE(::cmsAdaptToIlluminant(&theirs, &d65, &d50, &value));
    double X, Y, Z;
    LCMS::cmsAdaptToIlluminant(c[0], c[1], c[2], kD65[0], kD65[1], kD65[2], kD50[0], kD50[1], kD50[2], X, Y, Z);
    EXPECT_NEAR(X, theirs.X, 1e-9);
    EXPECT_NEAR(Y, theirs.Y, 1e-9);
    EXPECT_NEAR(Z, theirs.Z, 1e-9);

    cmsCIELab lab;
    ::cmsXYZ2Lab(&d50, &lab, &value);
    double L, a, b;
    LCMS::cmsXYZ2Lab(c[0], c[1], c[2], L, a, b, kD50[0], kD50[1], kD50[2]);
    EXPECT_NEAR(L, lab.L, 1e-10);
    EXPECT_NEAR(a, lab.a, 1e-10);
    EXPECT_NEAR(b, lab.b, 1e-10);

    cmsCIEXYZ back;
    ::cmsLab2XYZ(&d50, &back, &lab);
    // Starts from the library's Lab value, not our own, so an error in the forward conversion
    // cannot hide one in the inverse.
    LCMS::cmsLab2XYZ(lab.L, lab.a, lab.b, X, Y, Z, kD50[0], kD50[1], kD50[2]);
    EXPECT_NEAR(X, back.X, 1e-12);
    EXPECT_NEAR(Y, back.Y, 1e-12);
    EXPECT_NEAR(Z, back.Z, 1e-12);

    ::cmsCIExyY xyY;
    ::cmsXYZ2xyY(&xyY, &value);
    LCMS::cmsCIExyY ours;
    LCMS::cmsXYZ2xyY(ours, {c[0], c[1], c[2]});
    EXPECT_NEAR(ours.x, xyY.x, 1e-15);
    EXPECT_NEAR(ours.y, xyY.y, 1e-15);
    // Y is passed through without arithmetic, so it is compared exactly.
    EXPECT_EQ(ours.Y, xyY.Y);
  }
}

}  // namespace
