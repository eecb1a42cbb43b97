// XYChart's model: the date scale with a label list, the mapping of data to
// pixels with swapped and reversed axes, label-table rows as category
// bands, the data a layer draws (shortest array, no non-finite points) and
// the colour codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "charts/xychart.h"
#include "charts_env.h"

namespace {

using charts::XYChart;

// Stands in the bar data below for a point that has no finite value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using charts_env::XYChartTest;

// Nine labels leave eight gaps, so they lie (16 - 0) / 8 = 2 apart and label j sits at 2j. The
// blank first and last labels count as places too; without them the numbers would be stretched
// over the whole range.
TEST_F(XYChartTest, ADateScaleSpreadsNineLabelsFromLowerToUpper) {
  XYChart chart(600, 900);
  // A step of 2: blank, 2 ... 14, blank over 0 to 16.
  std::vector<std::string> labels = {""};
  for (int k = 1; k <= 7; ++k) labels.push_back(std::to_string(2 * k));
  labels.push_back("");
  chart.yAxis().setDateScale(0, 16, labels);
  chart.layout();
  const auto placed = chart.yAxis().ScaleLabels();
  // An assertion that ends the test, since the loop below reads nine entries by index.
  ASSERT_EQ(placed.size(), 9u);
  for (size_t j = 0; j < 9; ++j) {
    EXPECT_DOUBLE_EQ(placed[j].first, 2.0 * static_cast<double>(j)) << j;
    EXPECT_EQ(placed[j].second, labels[j]) << j;
  }
  EXPECT_EQ(chart.yAxis().lower(), 0);
  EXPECT_EQ(chart.yAxis().upper(), 16);
}

// The plot area spans 100 to 300 across and 50 to 150 down. Swapped, x = 2.5 of 10 is a quarter of
// the way up, 150 - 25 = 125, and y = 25 of 100 a quarter of the way across, 100 + 50 = 150.
// Reversing an axis measures the same quarter from its other end.
TEST_F(XYChartTest, SwappedAndReversedAxesMapDataToPixels) {
  struct Case {
    const char* what;
    bool swap, reverseX, reverseY;
    double x, y, px, py;
  } cases[] = {
      {"plain, origin", false, false, false, 0, 0, 100, 150},
      {"plain, far corner", false, false, false, 10, 100, 300, 50},
      {"plain, middle", false, false, false, 5, 50, 200, 100},
      {"reversed y", false, false, true, 0, 0, 100, 50},
      {"reversed x", false, true, false, 0, 0, 300, 150},
      {"swapped, origin", true, false, false, 0, 0, 100, 150},
      {"swapped: x runs up", true, false, false, 2.5, 25, 150, 125},
      {"swapped and x reversed: x runs down", true, true, false, 2.5, 25, 150, 75},
      {"swapped and y reversed: y runs left", true, false, true, 0, 25, 250, 150},
  };
  for (const Case& c : cases) {
    XYChart chart(400, 200);
    chart.setPlotArea(100, 50, 200, 100);
    chart.swapXY(c.swap);
    // Both ranges are fixed, so the expected pixels don't depend on any data; the charts here have
    // no layers.
    chart.xAxis().setDateScale(0, 10);
    chart.yAxis().setDateScale(0, 100);
    chart.xAxis().setReverse(c.reverseX);
    chart.yAxis().setReverse(c.reverseY);
    chart.layout();
    const auto [px, py] = chart.pixelOf(c.x, c.y);
    EXPECT_DOUBLE_EQ(px, c.px) << c.what;
    EXPECT_DOUBLE_EQ(py, c.py) << c.what;
  }
}

TEST_F(XYChartTest, LabelTableRowsAreTheBandsOfASwappedCategoryAxis) {
  XYChart chart(600, 400);
  chart.swapXY(true);
  chart.xAxis().setLabels({"A", "B", "C"});
  // A swapped x axis runs upwards. Reversing it puts "A" at the top, in the same order as the rows
  // of the table.
  chart.xAxis().setReverse(true);
  charts::MLTable& table = chart.xAxis().makeLabelTable();
  table.getStyle().setMargin(2, 2, 2, 2);
  table.getStyle().setFontSize(10);
  // The header's 30 differs from the 17 of a label row (13 for the text and 4 for margins), so a
  // band computed from equal rows would be caught.
  table.insertRow(0).setHeight(30);
  const int h = table.getCell(0, 0).getHeight();
  ASSERT_EQ(h, 30);
  // The plot area begins one header height down and one table width in. That leaves the table
  // exactly its own place: left edge at 0, header from 0 to 30 and the first label row level with
  // the plot area's top.
  chart.setPlotArea(table.getWidth(), h, 600 - table.getWidth(), table.getHeight());
  chart.layout();
  EXPECT_EQ(table.left(), 0) << "right against the plot area";
  EXPECT_EQ(table.top(), 0) << "the header above the plot area";
  for (int k = 0; k < 3; ++k) {
    // Band 1, for example, runs from 30 + 17 = 47 to 64, and its category is drawn at the middle,
    // 55.5.
    const auto [start, end] = chart.bandOf(k);
    EXPECT_EQ(start, 30 + 17 * k) << k;
    EXPECT_EQ(end, 30 + 17 * (k + 1)) << k;
    EXPECT_DOUBLE_EQ(chart.pixelOf(k, 0).second, 30 + 17 * k + 8.5) << k;
  }
}

TEST_F(XYChartTest, LayersDrawTheShortestDataAndKeepTheirOrder) {
  XYChart chart(400, 300);
  // The reference is used again after a second layer has been added, so a layer must keep its
  // address when the chart gains another.
  charts::LineLayer& line = chart.addLineLayer({1, 2, 3, 4, 5}, 0xFF0000, "first");
  line.setXData({0, 1, 2});
  line.setLineWidth(2);
  // Two bars but a single colour, and the second bar has no finite value: both gaps are checked
  // below.
  chart.addBarLayer({3, kNaN}, std::vector<charts::ColorCode>{0x00FF00});
  ASSERT_EQ(chart.layers().size(), 2u);
  EXPECT_EQ(chart.layers()[0]->kind(), charts::Layer::Kind::Line);
  EXPECT_EQ(chart.layers()[1]->kind(), charts::Layer::Kind::Bar);
  EXPECT_EQ(chart.layers()[0]->PointCount(), 3u);
  EXPECT_EQ(line.lineWidth(), 2);
  EXPECT_EQ(line.name(), "first");
  // The cast is unchecked and rests on the second layer being a bar layer, which the test of its
  // kind above covers.
  const auto& bars = static_cast<const charts::BarLayer&>(*chart.layers()[1]);
  EXPECT_EQ(bars.colorOf(0), 0x00FF00);
  EXPECT_EQ(bars.colorOf(1), charts::kDefaultColor) << "no colour given: the palette's";
  chart.layout();
  EXPECT_EQ(chart.yAxis().lower(), 0);
  // With three x values the line is drawn up to y = 3, and the points 4 and 5 are dropped. The bar
  // at 3 and the NaN don't raise the range either.
  EXPECT_EQ(chart.yAxis().upper(), 3) << "the range holds the drawn values, not those past the shortest array";
}

// The top byte of a code is its transparency, where 0 is opaque: 0x80102030 becomes red 0x10,
// green 0x20 and blue 0x30 with 0x80 as the fourth argument. The named codes stand for colours of
// their own.
TEST_F(XYChartTest, ColourCodesNameTransparencyAndThePalette) {
  struct Case {
    charts::ColorCode code;
    fw::Color colour;
  } cases[] = {
      {charts::kTransparent, fw::RGB(0, 0, 0, 255)}, {charts::kBackgroundColor, fw::RGB(255, 255, 255)},
      {charts::kLineColor, fw::RGB(0, 0, 0)},        {charts::kTextColor, fw::RGB(0, 0, 0)},
      {0xEEEEEE, fw::RGB(238, 238, 238)},            {0x80102030, fw::RGB(0x10, 0x20, 0x30, 0x80)},
  };
  for (const Case& c : cases) EXPECT_EQ(charts::ToColor(c.code), c.colour) << std::hex << c.code;
  EXPECT_TRUE(charts::IsTransparent(charts::kTransparent));
  EXPECT_FALSE(charts::IsTransparent(charts::kBackgroundColor));
}

TEST_F(XYChartTest, TextsKeepTheirZOrderAndPlaceByTheirAlignment) {
  XYChart chart(300, 200);
  // An empty text with a set width and height serves as a plain coloured box; its size comes from
  // the two setters and not from the text.
  charts::TextBox& band = chart.addText(40, 0, "", "", 8, charts::kTextColor, charts::kTopLeft);
  band.setHeight(18);
  band.setWidth(200);
  band.setBackground(0xEEEEEE, charts::kLineColor, 0);
  band.setZOrder(-1);
  charts::TextBox& centred = chart.addText(150, 100, "abcd", "", 10, charts::kTextColor, charts::kCenter);
  chart.layout();
  EXPECT_EQ(band.zOrder(), -1);
  EXPECT_EQ(band.getLeftX(), 40);
  EXPECT_EQ(band.getWidth(), 200);
  EXPECT_EQ(band.getHeight(), 18);
  EXPECT_EQ(centred.getWidth(), 20);
  EXPECT_EQ(centred.getHeight(), 13);
  EXPECT_EQ(centred.getLeftX(), 140);
  // Four characters of 5 pixels make 20, so the left edge is 150 - 10 = 140. Half the height of 13
  // above 100 is 93.5, which comes out as 94.
  EXPECT_EQ(centred.getTopY(), 94);
}

}  // namespace
