// Contour layers: the grid (padded, flat), bilinear shading quantised into
// the colour axis' levels, the gradient's colours at the grid points, the
// overflow colour and the colour axis' place and length.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/xychart.h"
#include "charts_env.h"

namespace {

using charts::XYChart;
using charts_env::ContourTest;
using charts_env::Hex;

// The uniformity map: 640 x 440 with the plot area at (20, 20), 600 x 337,
// x from 0 to 3 and y from 3 at the bottom to 0 at the top; a 5 x 5 grid
// whose border repeats the nine inner values.
struct Map {
  XYChart chart{640, 440, charts::kBackgroundColor, charts::kTransparent, 0};
  charts::ContourLayer* layer = nullptr;
  explicit Map(const std::vector<double>& values) {
    chart.setPlotArea(20, 20, 600, 337, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor, 0xC0C0C0,
                      charts::kTransparent);
    chart.xAxis().setLinearScale(0, 3, 1, 0);
    chart.yAxis().setLinearScale(3, 0, -1, 0);
    // The inner coordinates 0.5, 1.5 and 2.5 are the centres of the three unit cells; 0 and 3
    // extend the grid to the edges of the plot.
    const std::vector<double> axis = {0, 0.5, 1.5, 2.5, 3};
    std::vector<double> z(25);
    // Clamping maps grid rows 0 to 4 onto value rows 0, 0, 1, 2, 2, and columns likewise. Row 4,
    // column 3 thus takes values[3 * 2 + 2], the ninth value, and the colours stay level between a
    // border point and its inner neighbour.
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) z[5 * r + c] = values[3 * std::clamp(r - 1, 0, 2) + std::clamp(c - 1, 0, 2)];
    layer = &chart.addContourLayer(axis, axis, z);
  }
  // Cells count row by row from the top left. Cell 5 is column 2, row 1, so its centre (2.5, 1.5)
  // lies at pixel (520, 188.5), read at (520, 188). The integer division in cell / 3 is what
  // yields the row.
  fw::Color AtCell(const fw::Picture& p, int cell) const {
    const auto [x, y] = chart.pixelOf(cell % 3 + 0.5, cell / 3 + 0.5);
    return p.Pixel(static_cast<int>(x), static_cast<int>(y));
  }
};

TEST_F(ContourTest, AShortGridIsPaddedWithZeroAndAFlatOneDrawsOneLevel) {
  XYChart chart(100, 100);
  // Three x and two y coordinates need six values; the three that are given fill the first row and
  // zeros fill the second.
  const auto& padded = chart.addContourLayer({0, 1, 2}, {0, 1}, {1, 2, 3});
  EXPECT_EQ(padded.gridZ(), (std::vector<double>{1, 2, 3, 0, 0, 0}));

  Map flat(std::vector<double>(9, 4.0));
  // With every value 4 the axis' range has no width, so finding a level must not depend on
  // dividing by upper minus lower. Level 0 and the first gradient colour are expected all over the
  // plot.
  flat.layer->setColorAxis(20, 370, charts::kTopLeft, 600, 2).setColorGradient(true, {0xFFFFFF, 0x7F7F7F});
  const fw::Picture p = flat.chart.makeChartPicture();
  EXPECT_EQ(flat.layer->colorAxis().lower(), 4);
  EXPECT_EQ(flat.layer->colorAxis().upper(), 4);
  EXPECT_EQ(flat.layer->colorAxis().LevelOf(4), 0);
  const fw::Color first = p.Pixel(30, 30);
  EXPECT_EQ(Hex(first), Hex(fw::RGB(255, 255, 255)));
  for (int y = 25; y < 357; y += 37)
    for (int x = 25; x < 620; x += 53) EXPECT_EQ(Hex(p.Pixel(x, y)), Hex(first)) << x << "," << y;
}

// Luminance mode: white to (127, 127, 127) in 25 levels from 0 to 25.
TEST_F(ContourTest, GridPointsTakeTheGradientColourOfTheirLevel) {
  // The values end in .5, the middle of a level one unit wide, apart from 30, which overflows.
  // Rounding the probe to a whole pixel therefore can't tip a cell into the next level.
  const std::vector<double> values = {0.5, 3.5, 7.5, 10.5, 0.5, 24.5, 30, 12.5, 5.5};
  Map map(values);
  charts::ColorAxis& axis = map.layer->setColorAxis(20, 370, charts::kTopLeft, 600, 2);
  axis.setLevels(25);
  axis.setLinearScale(0, 25, 1, 0);
  axis.setColorGradient(true, {0xFFFFFF, 0x7F7F7F}, -1, -1);
  const fw::Picture p = map.chart.makeChartPicture();
  for (int cell = 0; cell < 9; ++cell) {
    // Level 24 is the last of 25, so 30 is held there instead of giving level 30.
    const int level = std::min(24, static_cast<int>(std::floor(values[static_cast<size_t>(cell)])));
    // Twenty-five levels have 24 steps between them, so the last one reaches 127 exactly. The
    // value 12.5 is in level 12 and gives 255 - 128 * 12 / 24 = 191.
    const auto channel = static_cast<uint8_t>(std::lround(255 + (127 - 255) * level / 24.0));
    EXPECT_EQ(Hex(map.AtCell(p, cell)), Hex(fw::RGB(channel, channel, channel)))
        << "cell " << cell << (values[static_cast<size_t>(cell)] > 25 ? " (overflow: the top colour)" : "");
  }
}

// Colour mode: twenty colours over 0 to 10 in twenty levels, one colour each.
TEST_F(ContourTest, TwentyLevelsOfTwentyColoursGiveEachLevelItsOwnColour) {
  const std::vector<charts::ColorCode> colours = {
      0xFFFFFF, 0xFAFAC8, 0xF6F696, 0xF0F064, 0xF0E132, 0xF0D200, 0xF0BE00, 0xF0AA00, 0xF09100, 0xF07800,
      0xF05A00, 0xF03200, 0xDC1400, 0xC80000, 0xAF0000, 0x8C0000, 0x690000, 0x460000, 0x2D0000, 0x000000};
  // The level expected in each cell, which is also the index of its colour.
  const std::vector<int> levels = {0, 3, 7, 19, 12, 5, 15, 1, 9};
  std::vector<double> values;
  // Each level is 10 / 20 = 0.5 wide, and the half puts the value in its middle: level 7 becomes
  // 3.75.
  for (int k : levels) values.push_back((k + 0.5) * 0.5);
  // levels[3] stays 19, so the overflowing cell is still expected in the last colour.
  values[3] = 14;  // past the scale's top
  Map map(values);
  charts::ColorAxis& axis = map.layer->setColorAxis(20, 370, charts::kTopLeft, 600, 2);
  axis.setLevels(20);
  axis.setLinearScale(0, 10, 0.5, 0);
  axis.setColorGradient(true, colours, -1, -1);
  const fw::Picture p = map.chart.makeChartPicture();
  for (int cell = 0; cell < 9; ++cell)
    EXPECT_EQ(Hex(map.AtCell(p, cell)), Hex(charts::ToColor(colours[static_cast<size_t>(levels[static_cast<size_t>(cell)])])))
        << "cell " << cell;
  // Out of range values get level numbers just outside 0 to 19, while their colours are held at
  // the two ends of the gradient.
  EXPECT_EQ(axis.LevelOf(14), 20) << "overflow";
  EXPECT_EQ(Hex(axis.ColorOf(14)), Hex(fw::RGB(0, 0, 0))) << "the gradient's top colour";
  EXPECT_EQ(axis.LevelOf(-1), -1) << "underflow";
  EXPECT_EQ(Hex(axis.ColorOf(-1)), Hex(fw::RGB(255, 255, 255)));
}

TEST_F(ContourTest, TheGridMovedInFrontOfTheMapShowsOverItsColours) {
  for (bool inFront : {true, false}) {
    // One value everywhere gives the map a single colour, so a black pixel inside it can only come
    // from the grid.
    Map map(std::vector<double>(9, 20.5));
    map.chart.getPlotArea().setGridColor(0x000000, 0x000000);
    charts::ColorAxis& axis = map.layer->setColorAxis(20, 370, charts::kTopLeft, 600, 2);
    axis.setLinearScale(0, 25, 1, 0);
    axis.setLevels(25);
    axis.setColorGradient(true, {0xFFFFFF, 0x7F7F7F});
    if (inFront) map.chart.getPlotArea().moveGridBefore(map.layer);
    const fw::Picture p = map.chart.makeChartPicture();
    const fw::Color cell = axis.ColorOf(20.5);
    // The cell borders x = 1 and y = 1 at pixels 220 and 20 + 337 * 2 / 3.
    EXPECT_EQ(Hex(p.Pixel(220, 100)), Hex(inFront ? fw::RGB(0, 0, 0) : cell)) << inFront;
    EXPECT_EQ(Hex(p.Pixel(100, 244)), Hex(inFront ? fw::RGB(0, 0, 0) : cell)) << inFront;
    // No grid line crosses this point, so it shows the map's colour in both runs.
    EXPECT_EQ(Hex(p.Pixel(100, 100)), Hex(cell));
  }
}

TEST_F(ContourTest, TheColourAxisLiesAtItsPositionWithItsLength) {
  Map map(std::vector<double>(9, 0.0));
  charts::ColorAxis& axis = map.layer->setColorAxis(20, 370, charts::kTopLeft, 600, 2);
  // Twenty levels over 600 pixels take 30 pixels each. Pixels 22 and 617 are thus well inside the
  // first and last level, just clear of the frame.
  axis.setLevels(20);
  axis.setLinearScale(0, 10, 0.5, 0);
  axis.setColorGradient(true, {0xFFFF00, 0x0000FF}, -1, -1);
  axis.setTitle("DeltaE To Closest", "arial.ttf", 12, charts::kTextColor);
  const fw::Picture p = map.chart.makeChartPicture();
  const int middle = 370 + charts::ColorAxis::kThickness / 2;
  EXPECT_EQ(Hex(p.Pixel(20, middle)), Hex(fw::RGB(0, 0, 0))) << "its frame at x 20";
  EXPECT_EQ(Hex(p.Pixel(619, middle)), Hex(fw::RGB(0, 0, 0))) << "and 600 pixels on";
  EXPECT_EQ(Hex(p.Pixel(22, middle)), Hex(axis.GradientAt(0))) << "the lowest level first";
  EXPECT_EQ(Hex(p.Pixel(617, middle)), Hex(axis.GradientAt(1))) << "the highest last";
  // Pixel 320 is 300 pixels along, where value 5 begins level 10. The gradient is spread over the
  // 19 steps between levels, hence 10 / 19 and not 10 / 20.
  EXPECT_EQ(Hex(p.Pixel(320, middle)), Hex(axis.GradientAt(10 / 19.0))) << "level 10 in the middle";
  EXPECT_EQ(Hex(p.Pixel(624, middle)), Hex(fw::RGB(255, 255, 255))) << "nothing past its end";
  EXPECT_EQ(Hex(p.Pixel(300, 369)), Hex(fw::RGB(255, 255, 255))) << "nothing above its top";
}

}  // namespace
