/*
 * Computes what percentage of a reference triangle is covered by three measured primaries, in the
 * xy plane and in the u′v′ plane. Reference tables double as measured input through Of, so the
 * expected percentages follow from known triangles. Only the overlap counts, which caps the result
 * at 100. Input that forms no triangle gives 0 quietly, while an unknown reference index gives 0
 * and shows a message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "colour/conversions.h"
#include "colour/gamut_coverage.h"
#include "colour/reference_spaces.h"
#include "fw/services.h"

namespace {

using namespace ColorSpaces;

struct Primaries {
  XYZColor red, green, blue;
};

// Measured primaries with the chromaticities (and luminances) of a reference.
Primaries Of(void (*table)(std::vector<Types::xyYColor>&)) {
  // Sized before the call, because the table function fills red, green and blue into places 0, 1
  // and 2.
  std::vector<Types::xyYColor> t(3);
  table(t);
  return {xyY2XYZ(t[0]), xyY2XYZ(t[1]), xyY2XYZ(t[2])};
}

TEST(GamutCoverage, SRGBAgainstEveryReferenceInXY) {
  Primaries srgb = Of(GetColorspaceSRGB_xyY);
  // References are numbered from 1, hence the index − 1 below. Number 2 is sRGB itself and gives
  // 100.
  const std::int64_t expected[] = {74, 100, 68, 74, 53, 50, 28, 30};
  for (std::int64_t index = 1; index <= 8; ++index)
    EXPECT_EQ(PercentOfColorspace_xy(index, srgb.red, srgb.green, srgb.blue),
              expected[index - 1])
        << index;
}

TEST(GamutCoverage, AgainstNTSCInUV) {
  struct Case {
    const char* name;
    Primaries measured;
    std::int64_t index, percent;
  } cases[] = {
      {"sRGB", Of(GetColorspaceSRGB_xyY), 3, 71},
      {"P3", Of(GetColorspaceP3_xyY), 3, 77},
      {"AdobeRGB", Of(GetColorspaceAdobeRGB_xyY), 3, 82},
      {"NTSC", Of(GetColorspaceNTSC_xyY), 3, 86},
      {"sRGB", Of(GetColorspaceSRGB_xyY), 2, 86},
  };
  // Percentages of the two planes cannot be compared: sRGB against reference 2 is 86 here and 100
  // in xy.
  for (const Case& c : cases)
    EXPECT_EQ(PercentOfColorspace(c.index, c.measured.red, c.measured.green, c.measured.blue),
              c.percent)
        << c.name << " against " << c.index;
}

TEST(GamutCoverage, ContainingOutsideAndClockwise) {
  Primaries ap0 = Of(GetColorspaceACESAP0_xyY);
  Primaries srgb = Of(GetColorspaceSRGB_xyY);
  // Monochromatic-ish primaries far from the sRGB triangle: a thin sliver in
  // the deep red corner.
  XYZColor r1 = xyY2XYZ({0.72, 0.27, 1.0}), r2 = xyY2XYZ({0.73, 0.26, 1.0}),
           r3 = xyY2XYZ({0.72, 0.26, 1.0});
  struct Case {
    const char* name;
    std::int64_t index;
    XYZColor red, green, blue;
    std::int64_t percent;
  } cases[] = {
      {"AP0 contains sRGB", 2, ap0.red, ap0.green, ap0.blue, 100},
      {"outside sRGB", 2, r3, r2, r1, 0},
      {"clockwise", 2, srgb.green, srgb.red, srgb.blue, 0},
  };
  // Primaries have to run counter-clockwise, as red, green, blue do. Exchanging red and green
  // turns the same triangle round and gives 0, although its area is unchanged.
  for (const Case& c : cases)
    EXPECT_EQ(PercentOfColorspace_xy(c.index, c.red, c.green, c.blue), c.percent) << c.name;
}

TEST(GamutCoverage, RepeatedCallsAgree) {
  Primaries p3 = Of(GetColorspaceP3_xyY);
  std::int64_t first = PercentOfColorspace(5, p3.red, p3.green, p3.blue);
  // A second call with the same input must not be affected by anything the first one left behind.
  EXPECT_EQ(PercentOfColorspace(5, p3.red, p3.green, p3.blue), first);
}

TEST(GamutCoverage, NoTriangleCoversNothing) {
  double nan = std::numeric_limits<double>::quiet_NaN();
  // Its chromaticity is (1/3, 1/3), as for the other two greys in the case below, so the three
  // corners fall on one point and the area is 0.
  XYZColor grey{0.3, 0.3, 0.3};
  XYZColor black{0.0, 0.0, 0.0};
  XYZColor farOff{1.0, -1.0, 1e-9};  // the sum is almost zero: x, y beyond 10^8
  Primaries srgb = Of(GetColorspaceSRGB_xyY);
  struct Case {
    const char* name;
    XYZColor red, green, blue;
  } cases[] = {
      {"one chromaticity", grey, {0.6, 0.6, 0.6}, {3.0, 3.0, 3.0}},
      {"three black", black, black, black},
      {"not a number", {nan, 1.0, 1.0}, srgb.green, srgb.blue},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PercentOfColorspace_xy(2, c.red, c.green, c.blue), 0) << c.name;
    EXPECT_EQ(PercentOfColorspace(2, c.red, c.green, c.blue), 0) << c.name;
  }
  // The sum is 10^-9, so x is about 10^9 and y about −10^9: finite, but far outside any range the
  // area calculation can use.
  EXPECT_EQ(PercentOfColorspace_xy(2, farOff, srgb.green, srgb.blue), 0);
  // In the u′v′ plane a single black primary has no chromaticity at all.
  EXPECT_EQ(PercentOfColorspace(2, black, srgb.green, srgb.blue), 0);
}

TEST(GamutCoverage, UnknownIndexShowsItsMessage) {
  Primaries srgb = Of(GetColorspaceSRGB_xyY);
  // Valid references are 1 to 8; these values lie just below, just above and well below.
  for (std::int64_t index : {std::int64_t{0}, std::int64_t{9}, std::int64_t{-3}}) {
    // Installed anew for each index so that the transcript starts empty, and removed at the end of
    // the round so that later tests do not see it.
    auto scripted = fw::ScriptedServices::Install();
    EXPECT_EQ(PercentOfColorspace_xy(index, srgb.red, srgb.green, srgb.blue), 0);
    EXPECT_EQ(PercentOfColorspace(index, srgb.red, srgb.green, srgb.blue), 0);
    std::vector<std::string> shown;
    for (const fw::TranscriptEntry& e : scripted->Transcript())
      shown.push_back(e.kind + ": " + e.text);
    // Both functions show the same text, without naming the xy variant, and each call shows it
    // once.
    EXPECT_EQ(shown, (std::vector<std::string>{"message: ColorSpaces.PercentOfColorspace unknown",
                                               "message: ColorSpaces.PercentOfColorspace unknown"}));
    fw::ScriptedServices::Uninstall();
  }
}

}  // namespace
