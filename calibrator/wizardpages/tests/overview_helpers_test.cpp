// The profile overview's chromaticity helpers: the chart's pixel mapping,
// XYZ to xy, the Adobe RGB coverage count, and the measured primaries read
// from a profile the calibration library wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fw/exceptions.h"

#include "colorsync/icc.h"
#include "globals/Globals.h"
#include "globals/PluginClasses.h"
#include "icc_env.h"
#include "plugin/plugin.h"
#include "wizardpages/CAL_ProfileOverview.h"

namespace {

using Page = CAL_ProfileOverview;

TEST(OverviewHelpers, ScaleXYMapsTheChartFrame) {
  const struct {
    double x, y, column, row;
  } cases[] = {{0.3127, 0.3290, 166.816125, 248.8411111111111}, {0, 0.9, 39, 16}, {0.8, 0, 366, 383}};
  for (const auto& c : cases) {
    const XYZColor p = Page::ScaleXY({c.x, c.y});
    EXPECT_DOUBLE_EQ(p.X, c.column) << c.x;
    EXPECT_DOUBLE_EQ(p.Y, c.row) << c.y;
    EXPECT_EQ(p.Z, 0);
  }
}

TEST(OverviewHelpers, XYZToxyDividesBySumAndGivesNaNForBlack) {
  const Page::xyColor d65 = Page::XYZToxy({95.047, 100.0, 108.883});
  EXPECT_NEAR(d65.x, 0.3127, 1e-4);
  EXPECT_NEAR(d65.y, 0.3290, 1e-4);
  const XYZColor same = Page::ConvertXYZColor2XY({95.047, 100.0, 108.883});
  EXPECT_EQ(same.X, d65.x);
  EXPECT_EQ(same.Y, d65.y);
  EXPECT_EQ(same.Z, 0);
  const Page::xyColor black = Page::XYZToxy({0, 0, 0});
  EXPECT_TRUE(std::isnan(black.x));
  EXPECT_TRUE(std::isnan(black.y));
}

// XYZ of luminance 1 with the chromaticity (x, y).
XYZColor FromXY(double x, double y) { return {x / y, 1.0, (1 - x - y) / y}; }

TEST(OverviewHelpers, AdobeRGBCoverageCountsTheGrid) {
  const struct {
    const char* name;
    XYZColor r, g, b;
    int64_t percent;
  } cases[] = {
      {"Adobe RGB", FromXY(0.64, 0.33), FromXY(0.21, 0.71), FromXY(0.15, 0.06), 100},
      {"sRGB", FromXY(0.64, 0.33), FromXY(0.30, 0.60), FromXY(0.15, 0.06), 74},
      {"P3", FromXY(0.68, 0.32), FromXY(0.265, 0.69), FromXY(0.15, 0.06), 88},
      {"P3 clockwise", FromXY(0.68, 0.32), FromXY(0.15, 0.06), FromXY(0.265, 0.69), 0},
      // Black primaries give NaN, no test is negative: all counted as covered.
      {"NaN", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(Page::CalcPercentOfAdobeRGBXXX(c.r, c.g, c.b), c.percent) << c.name;
}

// A virtual display with measured primaries and white, and its profile as
// the calibration library saves it.
std::string SaveMeasuredProfile(icc_test::World& world, plugins::Lumtra& display) {
  display = world.Display(1);
  EXPECT_FALSE(display.IsNil());
  using Colours = plugin::Proxy<void(plugin::Object*, const plugins::XYZColor*, const plugins::XYZColor*,
                                     const plugins::XYZColor*)>;
  Colours phosphors =
      Colours::Method("Lumtra", "SetPhosphors         ( red as XYZColor, grn as XYZColor, blu as XYZColor )");
  auto setWhite = plugin::Proxy<void(plugin::Object*, const plugins::XYZColor*)>::Method(
      "Lumtra", "SetUncorrectedWhite( color as XYZColor )");
  const plugins::XYZColor r{41.2, 21.3, 1.9}, g{35.76, 71.52, 11.9}, b{18.05, 7.22, 95.05}, w{95.05, 100, 108.9};
  phosphors(display.object(), &r, &g, &b);
  setWhite(display.object(), &w);
  EXPECT_EQ(plugins::SaveProfileToDisk(display, "Measured", "", 1, true), 0);
  return world.profileFolder() + "/Measured.icc";
}

TEST(OverviewHelpers, GetRGBWReadsTheMeasuredPrimariesOfALibraryProfile) {
  icc_test::World world({{1, 256, ""}});
  plugins::Lumtra display;
  const std::string measured = SaveMeasuredProfile(world, display);
  XYZColor red, green, blue, white;
  ASSERT_EQ(Page::GetRGBW(fw::FolderItem(measured), red, green, blue, white), 0);
  EXPECT_DOUBLE_EQ(red.X, 41.2);
  EXPECT_DOUBLE_EQ(green.Y, 71.52);
  EXPECT_DOUBLE_EQ(blue.Z, 95.05);
  EXPECT_DOUBLE_EQ(white.Y, 100);

  // A profile without the tag: a nonzero status, the colours as they were.
  const std::string plain = icc_test::Install(icc_test::NamedDisplayProfile("Plain"), 1, "Plain");
  XYZColor kept{1, 2, 3}, g2, b2, w2;
  EXPECT_NE(Page::GetRGBW(fw::FolderItem(plain), kept, g2, b2, w2), 0);
  EXPECT_EQ(kept.X, 1);
  EXPECT_EQ(kept.Z, 3);
}

TEST(OverviewHelpers, GetRGBWXXXClosesTheTargetAndComparesTheBlues) {
  icc_test::World world({{1, 256, ""}});
  plugins::Lumtra display;
  const std::string measured = SaveMeasuredProfile(world, display);
  Globals::gGamma = display;
  XYZColor r, g, b{5, 6, 7}, w;
  EXPECT_NE(Page::GetRGBWXXX(fw::FolderItem(world.profileFolder() + "/Missing.icc"), r, g, b, w), 0);
  EXPECT_EQ(b.X, 5) << "not read: as it came";
  XYZColor r2, g2, b2, w2;
  const int64_t status = Page::GetRGBWXXX(fw::FolderItem(measured), r2, g2, b2, w2);
  Globals::gGamma = plugins::Lumtra();
  const std::vector<std::string> messages = world.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "measuredBlue 018.050 007.220 095.050\nprofileBlue      005.000 006.000 007.000\n");
  // Opened and read: the private block is there (else 88), but the
  // profile of a display that measured no ramps holds no counts in it.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(b2.Z, 0);
  EXPECT_EQ(messages[1], "measuredBlue 018.050 007.220 095.050\nprofileBlue      000.000 000.000 000.000\n");
  EXPECT_THROW(Page::GetRGBWXXX(fw::FolderItem(measured), r2, g2, b2, w2), fw::NilObjectException);
}

}  // namespace
