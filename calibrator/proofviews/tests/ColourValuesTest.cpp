// The HSL conversion of 8-bit colours, with its ties, greys and both ends,
// and the two value classes' constructors and Assign.
#include <gtest/gtest.h>

#include "proofviews/ColourValues.h"

namespace {

TEST(ColourValues, RGBToHSLIncludingTiesGreysAndBothEnds) {
  struct Case {
    fw::Color rgb;
    float h, s, l;
  };
  // Expected values are hue in degrees, then saturation and lightness in percent. For (10, 20,
  // 30), lightness is 20/255 or 7.84, saturation 20/40 or 50, and hue 240 - 30 = 210.
  const Case cases[] = {
      {fw::RGB(255, 0, 0), 0, 100, 50},         {fw::RGB(0, 255, 0), 120, 100, 50},
      {fw::RGB(0, 0, 255), 240, 100, 50},       {fw::RGB(255, 255, 0), 60, 100, 50},
      {fw::RGB(0, 255, 255), 180, 100, 50},     {fw::RGB(255, 0, 255), 300, 100, 50},
      {fw::RGB(255, 255, 255), 0, 0, 100},      {fw::RGB(0, 0, 0), 0, 0, 0},
      {fw::RGB(128, 128, 128), 0, 0, 50.196079f}, {fw::RGB(255, 128, 0), 30.117647f, 100, 50},
      {fw::RGB(10, 20, 30), 210, 50, 7.8431373f}, {fw::RGB(200, 100, 50), 20, 60, 49.019608f},
  };
  for (const Case& c : cases) {
    // Starts from non-zero values, so a component that the conversion left unset would show, above
    // all hue and saturation for greys.
    HSLColor hsl(1, 2, 3);
    hsl.ConvertFromRGBColor(c.rgb);
    // The channels are cast to int so that they print as numbers, not characters.
    SCOPED_TRACE(testing::Message() << int(c.rgb.red) << "," << int(c.rgb.green) << "," << int(c.rgb.blue));
    EXPECT_FLOAT_EQ(hsl.H, c.h);
    EXPECT_FLOAT_EQ(hsl.S, c.s);
    EXPECT_FLOAT_EQ(hsl.L, c.l);
  }
}

TEST(ColourValues, ConstructorsAssignAndTheTieRulesOfMaxAndMin) {
  const HSLColor zero;
  EXPECT_EQ(zero.H, 0.0f);
  EXPECT_EQ(zero.S, 0.0f);
  EXPECT_EQ(zero.L, 0.0f);
  HSLColor hsl(1, 2, 3);
  EXPECT_EQ(hsl.H, 1.0f);
  EXPECT_EQ(hsl.S, 2.0f);
  EXPECT_EQ(hsl.L, 3.0f);
  // Assign runs on an object that already holds values, to show that all three are replaced.
  hsl.Assign(10, 20, 30);
  EXPECT_EQ(hsl.H, 10.0f);
  EXPECT_EQ(hsl.S, 20.0f);
  EXPECT_EQ(hsl.L, 30.0f);
  LabColor2 lab;
  EXPECT_EQ(lab.L, 0.0f);
  lab.Assign(10, 20, 30);
  EXPECT_EQ(lab.L, 10.0f);
  EXPECT_EQ(lab.a, 20.0f);
  EXPECT_EQ(lab.b, 30.0f);
  const LabColor2 odd(-5, 300, -300);  // no range is enforced
  EXPECT_EQ(odd.L, -5.0f);
  EXPECT_EQ(odd.a, 300.0f);
  EXPECT_EQ(odd.b, -300.0f);
  const double one = 1, other = 1, zeroD = 0;
  // A tie for largest or smallest returns the shared value. The later calls put the extreme in the
  // first and last positions.
  EXPECT_EQ(HSLColor::fMax(one, other, zeroD), 1.0);
  EXPECT_EQ(HSLColor::fMin(zeroD, 0.0, one), 0.0);
  EXPECT_EQ(HSLColor::fMax(1, 2, 3), 3.0);
  EXPECT_EQ(HSLColor::fMin(3, 2, 1), 1.0);
  EXPECT_EQ(HSLColor::fMax(3, 1, 2), 3.0);
  EXPECT_EQ(HSLColor::fMin(1, 3, 2), 1.0);
}

}  // namespace
