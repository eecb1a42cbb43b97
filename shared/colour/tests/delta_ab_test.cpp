/*
 * Measures how far a colour lies from the daylight locus, with the calibration library loaded to
 * supply the locus colour. CalculateDeltaAB goes from the colour to its temperature, from there to
 * the locus point of that temperature, and returns the Lab distance between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "plugin/plugin.h"

namespace {

using namespace ColorSpaces;

class DeltaAB : public ::testing::Test {
 protected:
  // Runs once before the first test. The library must be loaded before the bind, which looks up a
  // function in it; a failed load returns early, so the bind is not tried.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(plugin::LoadPlugin(LUMTRA_LIBRARY, &error)) << error;
    BindKelvin2XYZ();
  }
  XYZColor D50() const {
    XYZColor w;
    cmsD50_XYZ(w);
    return w;
  }
};

TEST_F(DeltaAB, DistanceFromTheDaylightLocus) {
  struct Case {
    XYZColor colour;
    std::int64_t kelvin;
    double deltaAB;
  } cases[] = {
      {{0.3127, 0.329, 0.3583}, 6501, 0.008},
      {{0.3127, 0.339, 0.3483}, 6443, 0.49},  // y up by 0.01, z down by as much
  };
  for (const Case& c : cases) {
    XYZColor normalised = c.colour;
    XYZNormalize(normalised);
    EXPECT_EQ(XYZ2Kelvin(normalised), c.kelvin);
    double d = CalculateDeltaAB(c.colour, D50());
    EXPECT_NEAR(d, c.deltaAB, 0.005) << c.colour.Y;
    // Only the chromaticity counts, so making a colour darker or brighter must not change its
    // distance.
    for (double scale : {0.01, 3.0, 250.0}) {
      XYZColor scaled{c.colour.X * scale, c.colour.Y * scale, c.colour.Z * scale};
      EXPECT_NEAR(CalculateDeltaAB(scaled, D50()), d, 1e-9) << scale;
    }
  }
}

TEST_F(DeltaAB, LeavesItsArgumentsAlone) {
  // The components add up to 100, so normalising in place would show up as 0.3127 and so on.
  XYZColor colour{31.27, 32.9, 35.83};
  XYZColor white = D50();
  CalculateDeltaAB(colour, white);
  EXPECT_EQ(colour.X, 31.27);
  EXPECT_EQ(colour.Y, 32.9);
  EXPECT_EQ(colour.Z, 35.83);
  EXPECT_EQ(white.X, 0.9642);
}

// A bluish colour whose correlated temperature comes out at millions of
// kelvin is measured against the locus at 32767 K, the highest temperature a
// 16-bit value holds, not at a wrapped-around one.
TEST_F(DeltaAB, TemperatureIsClampedToSixteenBits) {
  XYZColor colour{0.2, 0.2, 0.6};
  // Without a temperature above the limit the clamp would not be exercised at all.
  ASSERT_GT(XYZ2Kelvin(colour), 32767);
  auto kelvin2XYZ = plugin::Proxy<void(long, double*, double*, double*)>::Global(
      "Kelvin2XYZ( kelvin As Integer, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )");
  XYZColor locus;
  kelvin2XYZ(32767, &locus.X, &locus.Y, &locus.Z);
  // The test colour already adds up to 1; the locus point has to be brought to the same scale
  // before both go to Lab.
  XYZNormalize(locus);
  XYZColor white = D50();
  Types::LabColor p = XYZ2Lab(colour, white), q = XYZ2Lab(locus, white);
  // The distance includes the difference in L as well as those in a and b.
  double expected = std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) +
                              (p.b - q.b) * (p.b - q.b));
  double d = CalculateDeltaAB(colour, white);
  EXPECT_TRUE(std::isfinite(d));
  EXPECT_NEAR(d, expected, 1e-12);
}

}  // namespace
