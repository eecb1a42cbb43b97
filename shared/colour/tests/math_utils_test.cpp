/*
 * Checks the MathUtils helpers and the CIEDE2000 difference against fixed values and independent
 * calculations. Colour temperature is compared with McCamy's formula and the colour difference
 * with Little CMS, so an error would have to occur in both to go unnoticed. The rest covers
 * chromaticity, a gamma estimate from ramps built by Ramp, and packed RGB colours. Results without
 * a meaning differ by function: 0 for a temperature, not-a-number for chromaticity and gamma,
 * white for a colour.
 */
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <limits>
#include <vector>

#include "colour/cie2000.h"
#include "colour/math_utils.h"
#include "fw/exceptions.h"

namespace {

// Undoes the projection to chromaticity: the component sum is Y / y, which x and z then multiply.
// y must not be 0.
XYZColor FromxyY(double x, double y, double Y = 100.0) { return {x * Y / y, Y, (1.0 - x - y) * Y / y}; }

TEST(MathUtils, ColorTemperatureByRobertsonTruncated) {
  const MathUtils m;
  const struct {
    const char* what;
    XYZColor c;
    std::int64_t kelvin;
  } cases[] = {
      {"D65", {95.047, 100, 108.883}, 6502},
      {"D50", {96.422, 100, 82.521}, 5001},
      {"A", {109.85, 100, 35.585}, 2855},
      {"beyond 100,000 K", FromxyY(0.241, 0.236), 212695},
      {"near 100,000 K", FromxyY(0.2427, 0.2381), 97506},
      {"near 3077 K", FromxyY(0.4311, 0.4045), 3104},  // 3104.06 by the published table
      {"black", {0, 0, 0}, 0},
      {"all below 1e-8", {9e-9, 9e-9, 9e-9}, 0},
      {"sRGB red", {41.24, 21.26, 1.93}, 0},
      {"sRGB blue", {18.05, 7.22, 95.05}, 0},
  };
  // Zero means that no temperature was found, as for black, for components that are all tiny and
  // for strongly saturated colours far from the locus.
  for (const auto& c : cases) EXPECT_EQ(m.ColorTemperature(c.c), c.kelvin) << c.what;
}

TEST(MathUtils, ColorTemperatureAgreesWithMcCamysApproximation) {
  // An independent check near the locus: McCamy's cubic in x and y.
  const MathUtils m;
  for (const auto& [x, y] : {std::pair{0.4311, 0.4045}, std::pair{0.3127, 0.3290}, std::pair{0.3457, 0.3585},
                             std::pair{0.4476, 0.4074}, std::pair{0.2800, 0.2900}}) {
    // For (0.3127, 0.3290), n = 0.1348 and the cubic gives about 6505 K. McCamy's formula is
    // itself an approximation, hence the tolerance of 2 percent.
    const double n = (x - 0.3320) / (0.1858 - y);
    const double mccamy = 449 * n * n * n + 3525 * n * n + 6823.3 * n + 5520.33;
    EXPECT_NEAR(static_cast<double>(m.ColorTemperature(FromxyY(x, y))), mccamy, 0.02 * mccamy) << x << ", " << y;
  }
}

TEST(MathUtils, ColorTemperatureThatCannotBeRepresentedIsZero) {
  const MathUtils m;
  // On the infinite-temperature line of row 0, bracketed at row 1: the
  // reciprocal temperature is 0 and the temperature infinite.
  const double u = 0.18006, v = 0.26352;
  // Solves u = 4X / d and v = 6Y / d with d = X + 15Y + 3Z for X and Z: d is 22.769, X is 1.025
  // and Z is 2.248. This puts the colour on the wanted line.
  const double Y = 1.0, d = 6.0 * Y / v, X = u * d / 4.0, Z = (d - X - 15.0 * Y) / 3.0;
  EXPECT_EQ(m.ColorTemperature({X, Y, Z}), 0);
  EXPECT_EQ(m.ColorTemperature({std::numeric_limits<double>::quiet_NaN(), 1, 1}), 0);
}

TEST(MathUtils, XYZToxy) {
  const MathUtils m;
  const Types::xyColor w = m.XYZToxy({95.047, 100, 108.883});
  EXPECT_NEAR(w.x, 0.3127266, 5e-8);
  EXPECT_NEAR(w.y, 0.3290231, 5e-8);
  // Black divides 0 by 0 and has no guard here, so callers have to expect not-a-number.
  const Types::xyColor z = m.XYZToxy({0, 0, 0});
  EXPECT_TRUE(std::isnan(z.x));
  EXPECT_TRUE(std::isnan(z.y));
}

std::vector<double> Ramp(int count, double gamma, double scale = 1.0, double offset = 0.0) {
  std::vector<double> s;
  // Sample j is offset + scale · (j / (count − 1))^gamma. A count of 1 would divide 0 by 0, so at
  // least two samples are needed.
  for (int j = 0; j < count; ++j) s.push_back(offset + scale * std::pow(j / double(count - 1), gamma));
  return s;
}

TEST(MathUtils, CalcGammaOnAnEightBitRamp) {
  const MathUtils m;
  EXPECT_NEAR(m.CalcGamma(Ramp(256, 2.2)), 2.2, 1e-12);
  // With 256 samples every position is a whole 8-bit level. With 11 the positions fall between
  // levels, 0.1 · 255 = 25.5 for instance, and that rounding moves the estimate from 2.2 to
  // 2.1887.
  EXPECT_NEAR(m.CalcGamma(Ramp(11, 2.2)), 2.1887, 5e-5);  // levels quantised to 8 bits
  // Samples are taken relative to their own lowest and highest value, so a shift or a positive
  // factor must not change the gamma.
  for (const auto& [scale, offset] : {std::pair{1.0, 7.5}, std::pair{40.0, 0.0}, std::pair{0.01, -3.0}}) {
    EXPECT_NEAR(m.CalcGamma(Ramp(11, 2.2, scale, offset)), m.CalcGamma(Ramp(11, 2.2)), 1e-10) << scale << " " << offset;
  }
  // Equal samples, or a single one, leave no range to divide by; an empty list raises instead.
  EXPECT_TRUE(std::isnan(m.CalcGamma({3, 3, 3})));
  EXPECT_TRUE(std::isnan(m.CalcGamma({3})));
  EXPECT_THROW(m.CalcGamma({}), fw::OutOfBoundsException);
}

TEST(MathUtils, ColorFromxy) {
  const MathUtils m;
  const struct {
    double x, y;
    std::int64_t colour;
  } cases[] = {
      {0.4, 0.4, 0xFFB049}, {0.25, 0.2, 0x8760FF}, {0.5, 0.35, 0xFF3D27},
      {0.1, 0.8, 0xFFFFFF}, {0.7, 0.25, 0xFFFFFF},  // outside the sRGB gamut
      {0.3, 0.0, 0xFFFFFF},                         // y 0: nothing finite, white
  };
  // Red is in the highest of the three bytes and blue in the lowest: 0xFFB049 is 255, 176, 73.
  // White also stands for colours that cannot be shown, so 0xFFFFFF alone does not prove a white
  // input.
  for (const auto& c : cases) EXPECT_EQ(m.ColorFromxy(c.x, c.y), c.colour) << c.x << ", " << c.y;
  const std::int64_t white = m.ColorFromxy(0.3127, 0.3290);
  // 254 leaves room for one step of rounding in each channel.
  EXPECT_GE(white >> 16, 254);
  EXPECT_GE((white >> 8) & 255, 254);
  EXPECT_GE(white & 255, 254);
}

TEST(MathUtils, DeltaE2000) {
  EXPECT_NEAR(CIE2000::DeltaE2000(50, 2.6772, -79.7751, 50, 0, -82.7485), 2.0425, 5e-5);
  EXPECT_EQ(CIE2000::DeltaE2000(61, -12, 30, 61, -12, 30), 0.0);
  const struct {
    double L1, a1, b1, L2, a2, b2;
  } pairs[] = {
      {50, 2.6772, -79.7751, 50, 0, -82.7485}, {50, 2.5, 0, 50, 0, -2.5},  {50, -1, 2, 50, 0, 0},
      {60.2574, -34.0099, 36.2677, 60.4626, -34.1751, 39.4387},            {22.7233, 20.0904, -46.694, 23.0331, 14.973, -42.5619},
      {90.8027, -2.0831, 1.441, 91.1528, -1.6435, 0.0447},                 {0, 0, 0, 100, 0, 0},
  };
  for (const auto& p : pairs) {
    const double forward = CIE2000::DeltaE2000(p.L1, p.a1, p.b1, p.L2, p.a2, p.b2);
    EXPECT_NEAR(CIE2000::DeltaE2000(p.L2, p.a2, p.b2, p.L1, p.a1, p.b1), forward, 1e-12) << "symmetry";
    const cmsCIELab one{p.L1, p.a1, p.b1}, two{p.L2, p.a2, p.b2};
    // The three ones are the weights for lightness, chroma and hue; only with all of them at 1 do
    // the two calculations correspond.
    EXPECT_NEAR(forward, cmsCIE2000DeltaE(&one, &two, 1, 1, 1), 1e-4) << p.L1 << " " << p.a1 << " " << p.b1;
  }
}

}  // namespace
