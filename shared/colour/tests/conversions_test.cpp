/*
 * Compares the colour-space conversions and the double-to-integer helpers with fixed expected
 * numbers. Most tests feed one colour or value through a single function, and tables of cases run
 * the same check over several inputs. The edge cases pin down what each conversion does with
 * black, a zero y, a white without luminance and not-a-number, because the functions differ there:
 * some return zeros, others not-a-number or infinity. Exact comparisons are used where a value
 * must pass through unchanged or two routes must agree bit for bit, tolerances where rounding is
 * expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colour/conversions.h"
#include "colour/integer.h"

namespace {

using namespace ColorSpaces;

XYZColor D50() {
  XYZColor w;
  cmsD50_XYZ(w);
  return w;
}

// The three components add up to 1, so the colour is its own chromaticity: x = 0.3127 and y =
// 0.329 give Z = 0.3583.
XYZColor FromChromaticity(double x, double y) { return {x, y, 1.0 - x - y}; }

TEST(ColourTemperature, Examples) {
  struct Case {
    XYZColor colour;
    std::int64_t kelvin;
  } cases[] = {
      {{0.0, 0.0, 0.0}, 9207},                // guards make it the chromaticity (0, 1)
      {FromChromaticity(0.3127, 0.329), 6501},  // 6501.85, truncated
      {FromChromaticity(0.3457, 0.3585), 4991},
      {{1.0, 1.0, 1.0}, 5435},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XYZ2Kelvin(c.colour), c.kelvin) << c.colour.X << " " << c.colour.Y;
}

TEST(ColourTemperature, UndefinedTemperatureIsZero) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  // Not-a-number in one component carries through the formula, and the integer result is 0 rather
  // than an arbitrary number, so 0 stands for "no temperature".
  EXPECT_EQ(XYZ2Kelvin({nan, 1.0, 1.0}), 0);
}

// Before the truncation the temperature shows where the formula has none:
// x = 1.5 with y = 0 zeroes the UCS denominator.
TEST(ColourTemperature, TheUntruncatedValueIsNotFiniteWhereTheFormulaHasNone) {
  // The denominator −2x + 12y + 3 is −3 + 0 + 3 = 0 here, so the division has no finite result;
  // the truncating variant below turns that into 0.
  EXPECT_FALSE(std::isfinite(XYZ2KelvinValue({1.5, 0.0, -0.5})));
  EXPECT_EQ(XYZ2Kelvin({1.5, 0.0, -0.5}), 0);
  EXPECT_NEAR(XYZ2KelvinValue(FromChromaticity(0.3127, 0.329)), 6501.85, 0.01);
}

TEST(IntegerConversion, NotANumberIsZeroAndValuesSaturate) {
  struct Case {
    double value;
    std::int64_t trunc, round;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
      {2.5, 2, 3},
      {-2.5, -2, -3},
      {2.4999, 2, 2},
      {1e300, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()},
      {-1e300, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max(),
       std::numeric_limits<std::int64_t>::max()},
  };
  // Truncation drops the fraction towards zero, and rounding sends halves away from zero: 2.5
  // gives 2 and 3, −2.5 gives −2 and −3. Values too large for 64 bits stop at the nearest limit
  // instead of wrapping.
  for (const Case& c : cases) {
    EXPECT_EQ(colour::TruncToInt64(c.value), c.trunc) << c.value;
    EXPECT_EQ(colour::RoundToInt64(c.value), c.round) << c.value;
  }
}

TEST(IntegerConversion, CheckedGivesNothingOutsideTheRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The last value is 2^63, one more than the largest 64-bit integer. That largest integer has no
  // exact double and rounds up to 2^63, so a range check written as "not above the maximum" would
  // wrongly let this value in.
  for (double outside : {nan, inf, -inf, 1e300, -1e300, 9223372036854775808.0})
    EXPECT_FALSE(colour::CheckedTruncToInt64(outside).has_value()) << outside;
  EXPECT_EQ(colour::CheckedTruncToInt64(-2.9), -2);
  EXPECT_EQ(colour::CheckedTruncToInt64(6485.7), 6485);
}

TEST(Lab, WhiteAndScale) {
  XYZColor white = D50();
  // The colour is on a scale of 0 to 100 and the white on a scale of 0 to 1. The colour is divided
  // by 100 first, so 96.42 / 100 meets the white's 0.9642 and L is 116 · 1 − 16 = 100.
  Types::LabColor lab = XYZ2Lab({96.42, 100.0, 82.49}, white);
  EXPECT_NEAR(lab.L, 100.0, 1e-9);
  EXPECT_NEAR(lab.a, 0.0, 1e-9);
  EXPECT_NEAR(lab.b, 0.0, 1e-9);
  // A colour already on the 0 to 1 scale is divided by 100 as well: Y becomes 0.01 and L is 116 ·
  // 0.2154 − 16 = 8.99. Callers must pass colours scaled to 100.
  EXPECT_NEAR(XYZ2Lab({0.9642, 1.0, 0.8249}, white).L, 8.99, 0.005);
}

TEST(Lab, ThresholdBranches) {
  // f takes the linear branch at the threshold itself, L* the cube root.
  EXPECT_DOUBLE_EQ(f(0.008856), 0.2068927064827586);
  // 0.8855999999999999 / 100 is exactly the threshold.
  XYZColor colour{0.0, 0.8855999999999999, 0.0};
  // The division has to land on the threshold to the last bit; otherwise the checks below would
  // test an ordinary value and not the choice of branch, so the test stops here if it does not.
  ASSERT_EQ(colour.Y / 100.0, 0.008856);
  EXPECT_DOUBLE_EQ(XYZ2Lab(colour, {1.0, 1.0, 1.0}).L,
                   116.0 * std::pow(0.008856, 0.3333333333333333) - 16.0);
  EXPECT_NEAR(XYZ2Lab(colour, {1.0, 1.0, 1.0}).L, 7.9996, 1e-4);
}

TEST(LabLuv, WhiteWithoutLuminanceIsTakenAsOne) {
  XYZColor colour{40.0, 50.0, 30.0};
  // Same X and Z as D50 but Y = 0. Since only Y differs, exact equality with the D50 results shows
  // that the zero was replaced by 1 and nothing else changed.
  XYZColor dark{0.9642, 0.0, 0.8249};
  XYZColor d50 = D50();
  Types::LabColor a = XYZ2Lab(colour, dark), b = XYZ2Lab(colour, d50);
  EXPECT_EQ(a.L, b.L);
  EXPECT_EQ(a.a, b.a);
  EXPECT_EQ(a.b, b.b);
  Types::LuvColor c = XYZ2Luv(colour, dark), d = XYZ2Luv(colour, d50);
  EXPECT_EQ(c.L, d.L);
  EXPECT_EQ(c.u, d.u);
  EXPECT_EQ(c.v, d.v);
}

TEST(Luv, BlackIsZero) {
  // Black makes the u and v denominators zero. The equality checks fail on not-a-number, so they
  // also prove that 0 / 0 does not reach the result.
  Types::LuvColor luv = XYZ2Luv({0.0, 0.0, 0.0}, D50());
  EXPECT_EQ(luv.L, 0.0);
  EXPECT_EQ(luv.u, 0.0);
  EXPECT_EQ(luv.v, 0.0);
}

TEST(Chromaticity, BlackAndZeroY) {
  Types::xyYColor xyY = XYZ2xyY({0.0, 0.0, 0.0});
  EXPECT_EQ(xyY.x, 0.0);
  EXPECT_EQ(xyY.y, 0.0);
  EXPECT_EQ(xyY.Y, 0.0);
  XYZColor black{0.0, 0.0, 0.0};
  XYZNormalize(black);
  EXPECT_EQ(black.X, 0.0);
  EXPECT_EQ(black.Y, 0.0);
  EXPECT_EQ(black.Z, 0.0);
  // With y = 0 the division is left out, as if the divisor were 1: X = 0.3 · 10 = 3 and Z = (1 −
  // 0.3 − 0) · 10 = 7.
  XYZColor c = xyY2XYZ({0.3, 0.0, 10.0});
  EXPECT_DOUBLE_EQ(c.X, 3.0);
  EXPECT_DOUBLE_EQ(c.Y, 10.0);
  EXPECT_DOUBLE_EQ(c.Z, 7.0);
}

TEST(Chromaticity, NormalizeSumsToOne) {
  XYZColor c{2.0, 3.0, 5.0};
  // Works in place: the sum is 10, and each component is divided by it.
  XYZNormalize(c);
  EXPECT_DOUBLE_EQ(c.X, 0.2);
  EXPECT_DOUBLE_EQ(c.Y, 0.3);
  EXPECT_DOUBLE_EQ(c.Z, 0.5);
}

TEST(UV, MeasuredPlaneDiffersFromCie) {
  // This is the same white as the chromaticity (0.3127, 0.329) below, yet both coordinates come
  // out about 1.185 times larger than those of xy2uv. Points from the two functions must not be
  // mixed in one diagram.
  Types::uvColor measured = XYZ2uv({0.95047, 1.0, 1.08883});
  EXPECT_NEAR(measured.u, 0.2344, 5e-5);
  EXPECT_NEAR(measured.v, 0.5550, 5e-5);
  Types::uvColor cie = xy2uv({0.3127, 0.329});
  EXPECT_NEAR(cie.u, 0.1978, 5e-5);
  EXPECT_NEAR(cie.v, 0.4683, 5e-5);
  // Black has no coordinates here and gives not-a-number, unlike XYZ2xyY, which returns zeros.
  EXPECT_TRUE(std::isnan(XYZ2uv({0.0, 0.0, 0.0}).u));
}

TEST(FootLamberts, FromLuminance) {
  // The result depends on Y alone; X and Z are given odd values to show that they do not count.
  EXPECT_DOUBLE_EQ(XYZ2FootLamberts({5.0, 100.0, 7.0}), 29.19695774711896);
}

TEST(Whites, DaylightDesignations) {
  struct Case {
    std::int64_t designation;
    double x, y;
  } cases[] = {{50, 0.3457, 0.3585}, {55, 0.3325, 0.3476}, {65, 0.3127, 0.329},
               {75, 0.299, 0.315},   {60, 0.333, 0.333},   {0, 0.333, 0.333}};
  // Designations other than 50, 55, 65 and 75 fall back to (0.333, 0.333) without an error. The
  // results are chromaticities that add up to 1, not XYZ values relative to Y = 1.
  for (const Case& c : cases) {
    XYZColor w;
    DValueToXYZ(c.designation, w);
    EXPECT_EQ(w.X, c.x) << c.designation;
    EXPECT_EQ(w.Y, c.y) << c.designation;
    // Subtracting x first and then y repeats the rounding of the conversion, which exact equality
    // needs.
    EXPECT_EQ(w.Z, 1.0 - c.x - c.y) << c.designation;
  }
  XYZColor w;
  DValueToXYZ(60, w);
  EXPECT_DOUBLE_EQ(w.Z, 0.334);
  // This white is scaled to Y = 1, so it is not interchangeable with what DValueToXYZ gives for
  // designation 50.
  XYZColor d50 = D50();
  EXPECT_EQ(d50.X, 0.9642);
  EXPECT_EQ(d50.Y, 1.0);
  EXPECT_EQ(d50.Z, 0.8249);
}

TEST(LCMSHelpers, PrimariesWhiteAndXYZ) {
  LCMS::cmsCIExyYTRIPLE p;
  LCMS::cms_sRGB_Primaries(p);
  EXPECT_EQ(p.Red.x, 0.64);
  EXPECT_EQ(p.Green.Y, 0.715158);
  EXPECT_EQ(p.Blue.y, 0.06);
  LCMS::cmsCIExyY white;
  LCMS::cms_sRGB_White(white);
  EXPECT_EQ(white.x, 0.313);
  EXPECT_EQ(white.y, 0.329);
  EXPECT_EQ(white.Y, 1.0);
  LCMS::cmsCIEXYZ xyz;
  // X = 0.25 / 0.5 · 2 = 1 and Z = (1 − 0.25 − 0.5) / 0.5 · 2 = 1.
  LCMS::cmsxyY2XYZ(xyz, {0.25, 0.5, 2.0});
  EXPECT_DOUBLE_EQ(xyz.X, 1.0);
  EXPECT_DOUBLE_EQ(xyz.Y, 2.0);
  EXPECT_DOUBLE_EQ(xyz.Z, 1.0);
  // There is no guard for y = 0 in this helper: X becomes infinite, whereas xyY2XYZ stays finite
  // for the same kind of input.
  LCMS::cmsxyY2XYZ(xyz, {0.25, 0.0, 2.0});
  EXPECT_TRUE(std::isinf(xyz.X));
}

}  // namespace
