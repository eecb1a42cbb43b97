// makeChartPicture: pixel probes on bars, a 2-pixel line, the plot area's
// picture (and a picture that does not load), the drop shadow, frames of
// empty and non-finite data, and one golden of a report-style table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "charts/xychart.h"
#include "charts_env.h"
#include "fw/files.h"

namespace {

using charts::XYChart;
using charts_env::Hex;
using charts_env::Near;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const fw::Color kWhite = fw::RGB(255, 255, 255);

using charts_env::XYChartTest;

// Cuts the fraction off, which for coordinates from 0 up gives the pixel that contains the point.
fw::Color At(const fw::Picture& p, double x, double y) {
  return p.Pixel(static_cast<int>(x), static_cast<int>(y));
}

TEST_F(XYChartTest, ABarIsFilledWithItsOwnColour) {
  // Both runs go through pixelOf, which follows the swap, so the same probes serve upright and
  // sideways bars.
  for (bool swap : {false, true}) {
    XYChart chart(300, 200);
    chart.setPlotArea(50, 20, 200, 150);
    chart.swapXY(swap);
    chart.yAxis().setDateScale(0, 10);
    chart.addBarLayer({3, 6, 0}, {0xFF0000, 0x0000FF, 0x000000});
    const fw::Picture p = chart.makeChartPicture();
    for (auto [index, value, colour] : {std::tuple{0, 3.0, fw::RGB(255, 0, 0)}, std::tuple{1, 6.0, fw::RGB(0, 0, 255)}}) {
      // Half the value is the middle of the bar, far from its edges: 1.5 for the bar of 3.
      const auto [x, y] = chart.pixelOf(index, value / 2);
      EXPECT_EQ(Hex(At(p, x, y)), Hex(colour)) << "bar " << index << (swap ? " swapped" : "");
      // Half a unit past the end. Upright, ten units take 150 pixels, so the probe is 7.5 pixels
      // clear of the bar.
      const auto [ox, oy] = chart.pixelOf(index, value + 0.5);
      EXPECT_EQ(Hex(At(p, ox, oy)), Hex(kWhite)) << "beyond bar " << index;
    }
  }
}

TEST_F(XYChartTest, ATwoPixelLineCoversItsSegmentTwoPixelsWide) {
  XYChart chart(300, 200);
  chart.setPlotArea(50, 20, 200, 150, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor,
                    charts::kTransparent);
  chart.xAxis().setDateScale(0, 10);
  chart.yAxis().setDateScale(0, 10);
  // Across at y = 5 (pixel 95) and up at x = 5 (pixel 150), with an unequal x array.
  charts::LineLayer& across = chart.addLineLayer({5, 5, 5}, 0x008000);
  // Two x values for three y values: the line runs from pixel 70 to 130 and the third y is
  // dropped.
  across.setXData({1, 4});
  across.setLineWidth(2);
  charts::LineLayer& up = chart.addLineLayer({6, 9}, 0x0000C0);
  // Equal x values make the line vertical. Its y values 6 and 9 lie at pixels 80 and 35.
  up.setXData({5, 5});
  up.setLineWidth(2);
  const fw::Picture p = chart.makeChartPicture();
  // The fixed pixel numbers below rest on this mapping, so the test stops here if it changes.
  ASSERT_EQ(chart.pixelOf(1, 5), (std::pair<double, double>{70, 95}));
  // Stays two pixels inside the ends at 70 and 130. A stroke 2 wide centred on 95 fills rows 94
  // and 95; rows 92 and 97 are checked and not the direct neighbours 93 and 96.
  for (int x = 72; x <= 128; x += 8) {
    EXPECT_EQ(Hex(p.Pixel(x, 94)), Hex(fw::RGB(0, 128, 0))) << x;
    EXPECT_EQ(Hex(p.Pixel(x, 95)), Hex(fw::RGB(0, 128, 0))) << x;
    EXPECT_EQ(Hex(p.Pixel(x, 92)), Hex(kWhite)) << x;
    EXPECT_EQ(Hex(p.Pixel(x, 97)), Hex(kWhite)) << x;
  }
  EXPECT_EQ(Hex(p.Pixel(140, 95)), Hex(kWhite)) << "no third point: the shorter x array ends the line";
  for (int y = 36; y <= 76; y += 8) {
    EXPECT_EQ(Hex(p.Pixel(149, y)), Hex(fw::RGB(0, 0, 192))) << y;
    EXPECT_EQ(Hex(p.Pixel(150, y)), Hex(fw::RGB(0, 0, 192))) << y;
    EXPECT_EQ(Hex(p.Pixel(152, y)), Hex(kWhite)) << y;
  }
}

TEST_F(XYChartTest, EmptyAndNonFiniteDataDrawTheFrameOnly) {
  // No values, values that are all NaN, and NaN with an infinity: none leaves a finite number to
  // scale an axis from, yet the frame must still be drawn.
  for (std::vector<double> data : {std::vector<double>{}, std::vector<double>{kNaN, kNaN},
                                   std::vector<double>{kNaN, std::numeric_limits<double>::infinity()}}) {
    XYChart chart(120, 100);
    chart.setPlotArea(10, 10, 100, 80, charts::kTransparent, charts::kDefaultColor, 0x000000, charts::kTransparent);
    chart.addLineLayer(data, 0xFF0000).setLineWidth(3);
    chart.addBarLayer(data, {0xFF0000, 0xFF0000});
    const fw::Picture p = chart.makeChartPicture();
    EXPECT_EQ(Hex(p.Pixel(10, 50)), Hex(fw::RGB(0, 0, 0))) << "the frame";
    int red = 0;
    // Counts within the frame only, whose own pixels lie at 10 and outside these ranges. The
    // thresholds also catch a red mixed with some white.
    for (int y = 11; y < 89; ++y)
      for (int x = 11; x < 109; ++x) red += p.Pixel(x, y).red > 200 && p.Pixel(x, y).green < 100;
    EXPECT_EQ(red, 0) << data.size() << " values";
  }
}

TEST_F(XYChartTest, ThePlotAreaPictureShowsUnderATransparentPlot) {
  // Centred in a plot of 100 x 60 at (40, 30), a picture of 40 x 20 has its top left corner at (90
  // - 20, 60 - 10) = (70, 50). Column 69 is therefore the first one outside.
  const std::string file = charts_env::WritePicture("backdrop.png", 40, 20, fw::RGB(0, 160, 0));
  for (const std::string& name : {file, file + ".missing", std::string()}) {
    XYChart chart(200, 120);
    // With every colour of the plot transparent, nothing hides the picture, and where none loads
    // the chart's white shows through.
    chart.setPlotArea(40, 30, 100, 60, charts::kTransparent, charts::kTransparent, charts::kTransparent,
                      charts::kTransparent, charts::kTransparent)
        .setBackground(name, charts::kCenter);
    const fw::Picture p = chart.makeChartPicture();
    const bool loads = name == file;
    EXPECT_EQ(Hex(p.Pixel(90, 60)), Hex(loads ? fw::RGB(0, 160, 0) : kWhite)) << "centre, " << name;
    EXPECT_EQ(Hex(p.Pixel(70, 50)), Hex(loads ? fw::RGB(0, 160, 0) : kWhite)) << "the picture's corner";
    EXPECT_EQ(Hex(p.Pixel(69, 60)), Hex(kWhite)) << "left of the centred picture";
  }
}

TEST_F(XYChartTest, TheDropShadowLiesAtItsOffset) {
  XYChart chart(100, 80, charts::kBackgroundColor, charts::kTransparent, 0);
  // The shadow takes its room from the chart's own 100 x 80: the box shrinks to 95 x 75 and the
  // shadow fills the same size from (5, 5).
  chart.setDropShadow(0x808080, 5, XYChart::kSameAsX, 0);
  const fw::Picture sharp = chart.makeChartPicture();
  EXPECT_EQ(Hex(sharp.Pixel(40, 40)), Hex(kWhite));
  EXPECT_EQ(Hex(sharp.Pixel(94, 74)), Hex(kWhite)) << "the chart's box ends 5 pixels early";
  EXPECT_EQ(Hex(sharp.Pixel(97, 40)), Hex(fw::RGB(128, 128, 128))) << "the shadow to the right";
  EXPECT_EQ(Hex(sharp.Pixel(40, 77)), Hex(fw::RGB(128, 128, 128))) << "and below";
  // Row 2 is above the shadow's first row, 5, and column 97 is right of the box, so nothing is
  // drawn and alpha has its fully transparent value, 255.
  EXPECT_EQ(sharp.Pixel(97, 2).alpha, 255) << "offset down by the same 5";
  EXPECT_EQ(sharp.Pixel(2, 77).alpha, 255) << "and right";

  chart.setDropShadow(0xAAAAAA, 5, XYChart::kSameAsX, 5);
  const fw::Picture soft = chart.makeChartPicture();
  // Just outside the box, whose last column is 94, where only the shadow can give a colour.
  const fw::Color inside = soft.Pixel(96, 40);
  EXPECT_LT(inside.alpha, 200) << "a blurred shadow still shows";
  // The blur shows in alpha, while the red value stays near the shadow's own 0xAA instead of
  // fading towards white.
  EXPECT_NEAR(inside.red, 0xAA, 8);
}

// A table like the report's: a shaded header with an edge and every second
// row shaded, drawn in the pinned fonts.
TEST_F(XYChartTest, AReportTableMatchesItsGolden) {
  // The golden holds real glyphs, so the fixed metrics from SetUp must be gone before the table is
  // measured.
  UsePinnedFonts();
  XYChart chart(260, 10, charts::kBackgroundColor, charts::kTransparent, 0);
  chart.setFontTable(0, "arial.ttf");
  charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 3, 5);
  table.getStyle().setMargin(12, 12, 2, 2);
  table.getStyle().setFontSize(10);
  const char* rows[5][3] = {{"Setting", "Brightness", "Black"}, {"0 %", "80.2", "0.10"}, {"25 %", "121.5", "0.12"},
                            {"50 %", "160.0", "0.15"},          {"100 %", "240.4", "0.21"}};
  // The array is indexed by row and then column, but setText takes the column first.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) table.setText(c, r, rows[r][c]);
  table.getRowStyle(0).setFontStyle("arialbd.ttf");
  table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
  for (int r = 2; r < 5; r += 2) table.getRowStyle(r).setBackground(0xEEEEEE, charts::kLineColor, 0);
  table.getColStyle(0).setAlignment(charts::kLeft);
  // The height of 10 given above is a placeholder. The table's height depends on its texts, fonts
  // and margins, so it is read once all are set; the extra pixel leaves room below the last row.
  chart.setSize(chart.getWidth(), table.getHeight() + 1);
  const fw::Picture shot = chart.makeChartPicture();

  // Geometry from the font's line height: five rows of one line each, ±1.
  EXPECT_NEAR(table.getHeight(), 5 * (11.5 + 4), 5);
  const int header = table.getRowHeight(0);
  // Row 0 of the picture belongs to the header's edge, so the shade is probed one pixel lower.
  EXPECT_EQ(Hex(shot.Pixel(table.getWidth() / 2, 1)), Hex(fw::RGB(238, 238, 238))) << "the header's shade";
  EXPECT_EQ(Hex(shot.Pixel(1, header + 2)), Hex(kWhite)) << "row 1 is plain";
  EXPECT_EQ(Hex(shot.Pixel(1, table.rowTop(2) + 2)), Hex(fw::RGB(238, 238, 238))) << "row 2 is shaded";
  EXPECT_EQ(Hex(shot.Pixel(table.getWidth() / 2, 0)), Hex(fw::RGB(0, 0, 0))) << "the header's edge";

  const char* source = std::getenv("TAVREL_SOURCE_DIR");
  // Stops the test when the variable is unset, since building a std::string from a null pointer is
  // undefined.
  ASSERT_NE(source, nullptr);
  const fw::FolderItem golden(std::string(source) + "/platform/charts/tests/golden/report_table.png");
  // Setting this variable replaces the golden first, so that run compares the picture with itself
  // as saved.
  if (std::getenv("TAVREL_UPDATE_GOLDEN")) shot.SaveAsPNG(golden);
  const fw::Picture expected = fw::Picture::Open(golden);
  // Equal sizes are required before the loops, which read both pictures at the same coordinates.
  ASSERT_EQ(expected.Width(), shot.Width());
  ASSERT_EQ(expected.Height(), shot.Height());
  // A pixel counts once, however many of its channels are off by more than 16. One in a hundred
  // may differ: for a picture of 260 x 78 that is 202 pixels.
  int differing = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const fw::Color a = shot.Pixel(x, y), b = expected.Pixel(x, y);
      differing += std::abs(a.red - b.red) > 16 || std::abs(a.green - b.green) > 16 ||
                   std::abs(a.blue - b.blue) > 16 || std::abs(a.alpha - b.alpha) > 16;
    }
  // Font rendering may move a few edge pixels; the look must not change.
  EXPECT_LE(differing, shot.Width() * shot.Height() / 100);
}

}  // namespace
