/*
 * Checks the Lab distance between two xyY colours, and how binding the locus function behaves when
 * the calibration library is absent. Both overloads of CalculateDeltaE must agree exactly.
 */
#include <gtest/gtest.h>

#include "colour/conversions.h"
#include "colour/difference.h"
#include "plugin/plugin.h"

namespace {

using namespace ColorSpaces;

TEST(DeltaE, Examples) {
  XYZColor white{0.9642, 1.0, 0.8249};
  struct Case {
    Types::xyYColor first, second;
    double deltaE;
  } cases[] = {
      {{0.3457, 0.3585, 100.0}, {0.3457, 0.3585, 50.0}, 23.93},
      {{0.3127, 0.329, 100.0}, {0.3457, 0.3585, 100.0}, 19.54},
      {{0.3127, 0.329, 20.0}, {0.3127, 0.329, 20.0}, 0.0},
  };
  // The first pair shares the chromaticity of the white, so only lightness differs: 100 − 76.07 =
  // 23.93. Swapping the colours must give the identical number.
  for (const Case& c : cases) {
    double byRecord = CalculateDeltaE(c.first, c.second, white);
    EXPECT_NEAR(byRecord, c.deltaE, 0.005);
    EXPECT_EQ(CalculateDeltaE(c.second, c.first, white), byRecord);
    EXPECT_EQ(CalculateDeltaE(c.first.x, c.first.y, c.first.Y, c.second.x, c.second.y,
                              c.second.Y, white.X, white.Y, white.Z),
              byRecord);
  }
}

TEST(DeltaE, LuminanceDifferenceIsLightness) {
  XYZColor white{0.9642, 1.0, 0.8249};
  Types::LabColor half = xyY2Lab({0.3457, 0.3585, 50.0}, white);
  EXPECT_NEAR(half.L, 76.07, 0.005);
}

// Without the calibration library loaded the locus white cannot be had: the
// bind fails with the declaration it looked for, and a later call tries again.
TEST(DeltaABUnbound, Kelvin2XYZNamesTheDeclaration) {
  // With the library loaded by another test the bind would succeed, so there would be no failure
  // to check.
  if (plugin::FindGlobal(
          "Kelvin2XYZ( kelvin As Integer, ByRef X As Double, ByRef Y As Double, ByRef Z As Double )"))
    GTEST_SKIP() << "the calibration library is loaded in this process";
  // The second round shows that a failed bind is not remembered as done: it has to raise again
  // with the same declaration.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      BindKelvin2XYZ();
      ADD_FAILURE() << "bound without the calibration library";
    } catch (const plugin::BindError& e) {
      EXPECT_NE(std::string(e.what()).find("Kelvin2XYZ( kelvin As Integer, ByRef X As Double"),
                std::string::npos)
          << e.what();
    }
  }
  XYZColor white{0.9642, 1.0, 0.8249};
  // CalculateDeltaAB needs the same function, so it passes the bind error on instead of returning
  // a number.
  EXPECT_THROW(CalculateDeltaAB({0.3, 0.3, 0.3}, white), plugin::BindError);
}

}  // namespace
