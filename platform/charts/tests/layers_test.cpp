// Spline, scatter and bar layers with their legend, labels and symbols,
// and axes scaled from the data or running downwards.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/xychart.h"
#include "charts_env.h"
#include "fw/files.h"

namespace {

using charts::XYChart;
using charts_env::Hex;
using charts_env::XYChartTest;

const fw::Color kWhite = fw::RGB(255, 255, 255);

TEST_F(XYChartTest, LegendEntriesFollowTheLayerOrderAndSkipUnnamedLayers) {
  XYChart chart(540, 540);
  // The layers differ in kind, and one has no name, so the entries must keep the order of adding
  // across kinds and close the gap the unnamed one leaves.
  chart.addSplineLayer({0, 50, 100}, 0x00FF00, "Gamma 1.8").setLineWidth(1);
  chart.addLineLayer({1, 2, 3}, 0xFF00FF, "");
  chart.addSplineLayer({0, 40, 100}, 0x000000, "Measured").setLineWidth(3);
  chart.addBarLayer({1, 2}, 0x0000FF, "Bars");
  chart.addLegend(55, 25, false, "arial.ttf", 9).setBackground(charts::kTransparent, charts::kDefaultColor, 0);
  const auto entries = chart.legendEntries();
  // An assertion, because the lines below index the entries and must not run on a shorter list.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "Gamma 1.8");
  EXPECT_EQ(entries[0].color, 0x00FF00);
  EXPECT_EQ(entries[1].name, "Measured");
  EXPECT_EQ(entries[1].lineWidth, 3);
  EXPECT_EQ(entries[2].name, "Bars");
  ASSERT_NE(chart.legend(), nullptr);
  EXPECT_EQ(chart.legend()->x(), 55);
  EXPECT_FALSE(chart.legend()->vertical());
  EXPECT_EQ(chart.legend()->size(), 9);
}

TEST_F(XYChartTest, AnAutoScaleWithoutZeroAffinitySpansTheDataAlone) {
  const std::vector<double> kelvin = {6120, 6350, 6480, 6510, 6620};
  XYChart chart(540, 270);
  chart.setPlotArea(55, 20, 465, 200);
  chart.addSplineLayer(kelvin, 0x000000).setXData({12.5, 25, 37.5, 50, 62.5});
  chart.xAxis().setLinearScale(0, 100, 0, 0);
  chart.yAxis().setAutoScale(0, 0, 0);
  // Works out the scales without drawing a picture; the limits and labels are read after it.
  chart.layout();
  // The data runs from 6120 to 6620, and the limits are rounded outwards to whole steps of 100.
  // That makes six steps and seven labels.
  EXPECT_EQ(chart.yAxis().lower(), 6100);
  EXPECT_EQ(chart.yAxis().upper(), 6700);
  const auto labels = chart.yAxis().ScaleLabels();
  ASSERT_EQ(labels.size(), 7u);
  EXPECT_EQ(labels.front().second, "6100");
  EXPECT_EQ(labels.back().second, "6700");

  // The same data with the y axis left alone. Only a bound is checked at the top, since the exact
  // rounding isn't the point here.
  XYChart fromZero(540, 270);
  fromZero.addSplineLayer(kelvin, 0x000000).setXData({12.5, 25, 37.5, 50, 62.5});
  fromZero.layout();
  EXPECT_EQ(fromZero.yAxis().lower(), 0) << "without an auto scale the axis starts at 0";
  EXPECT_GE(fromZero.yAxis().upper(), 6620);
}

TEST_F(XYChartTest, ANegativeStepScaleRunsFromThreeAtTheBottomToZeroAtTheTop) {
  XYChart chart(640, 440);
  chart.setPlotArea(20, 20, 600, 337);
  chart.xAxis().setLinearScale(0, 3, 1, 0);
  chart.yAxis().setLinearScale(3, 0, -1, 0);
  chart.layout();
  // Pixel rows grow downwards: the plot starts at 20 and is 337 high, so its bottom is 20 + 337 =
  // 357, where this scale has its 3.
  EXPECT_DOUBLE_EQ(chart.pixelOf(0, 3).second, 357);
  EXPECT_DOUBLE_EQ(chart.pixelOf(0, 0).second, 20);
  EXPECT_DOUBLE_EQ(chart.pixelOf(1.5, 1.5).first, 320);
  EXPECT_DOUBLE_EQ(chart.pixelOf(1.5, 1.5).second, 20 + 337 / 2.0);
  // The labels come in ascending order of value even though the axis starts from 3.
  std::vector<double> values;
  for (const auto& [value, text] : chart.yAxis().ScaleLabels()) values.push_back(value);
  EXPECT_EQ(values, (std::vector<double>{0, 1, 2, 3}));
  // dataOf must undo pixelOf, here at the middle of the plot.
  const auto [x, y] = chart.dataOf(320, 20 + 337 / 2.0);
  EXPECT_DOUBLE_EQ(x, 1.5);
  EXPECT_DOUBLE_EQ(y, 1.5);
}

TEST_F(XYChartTest, LabelFormatsTakeEachPointsExtraFieldText) {
  XYChart chart(640, 440);
  charts::ScatterLayer& points = chart.addScatterLayer({0.5, 1.5, 2.5}, {0.5, 0.5, 0.5}, "", charts::kNoSymbol, 1);
  // Fields are numbered in the order they are added, so this one is {field0} and the next
  // {field1}. It has two texts for three points, which leaves the last point without one.
  points.addExtraField({"5%", "0%"});
  points.addExtraField({"a", "b", "c"});
  points.setDataLabelFormat("{field0}");
  points.setDataLabelStyle("courbd.ttf", 14, 0x808080).setAlignment(charts::kBottomCenter);
  EXPECT_EQ(points.LabelText("{field0}", 0), "5%");
  EXPECT_EQ(points.LabelText("{field0}", 1), "0%");
  EXPECT_EQ(points.LabelText("{field0}", 2), "") << "past the field's texts";
  EXPECT_EQ(points.LabelText("{field1}: {value} at {x}", 2), "c: 0.5 at 2.5");
  // A field number that was not added gives an empty text, while a placeholder of another name
  // stays in the label as written.
  EXPECT_EQ(points.LabelText("{field9}{other}", 0), "{other}");
  EXPECT_EQ(points.dataLabelStyle().style().font.value, "courbd.ttf");
  EXPECT_EQ(points.dataLabelStyle().style().alignment.value, charts::kBottomCenter);

  // The bars have no height and serve only to carry their texts; the aggregate label takes its
  // fields in the same way as a data label.
  charts::BarLayer& bars = chart.addBarLayer({0, 0, 0}, 0x000000, "", 0);
  bars.addExtraField({"", "Test Not Performed", "Available After All Tests Are Performed"});
  bars.setAggregateLabelFormat("{field0}");
  EXPECT_EQ(bars.LabelText(bars.aggregateLabelFormat(), 1), "Test Not Performed");
  EXPECT_EQ(bars.LabelText(bars.aggregateLabelFormat(), 2), "Available After All Tests Are Performed");
}

TEST_F(XYChartTest, AMonotoneSplineStaysBetweenItsNeighboursAndPassesThroughItsPoints) {
  // The rise jumps from 10 to 70 and back to 10, a shape on which an ordinary cubic spline may
  // swing past its points.
  const std::vector<double> x = {0, 1, 2, 3, 4}, y = {0, 10, 80, 90, 100};
  const auto curve = charts::MonotoneCubic(x, y, 16);
  // Four segments of 16 steps share their end points, which makes 65 points and not 68.
  ASSERT_EQ(curve.size(), 1u + 4 * 16);
  for (size_t k = 0; k + 1 < x.size(); ++k)
    for (int s = 0; s <= 16; ++s) {
      // Segment k starts at index 16 * k, and its step 16 is also step 0 of the next segment. The
      // 1e-9 below allows for rounding alone.
      const auto [cx, cy] = curve[k * 16 + static_cast<size_t>(s)];
      EXPECT_GE(cy, y[k] - 1e-9) << cx;
      EXPECT_LE(cy, y[k + 1] + 1e-9) << cx;
    }
  EXPECT_TRUE(charts::MonotoneCubic({1}, {1}, 16).empty()) << "one point draws nothing";
  const auto straight = charts::MonotoneCubic({0, 2}, {0, 4}, 4);
  for (const auto& [cx, cy] : straight) EXPECT_NEAR(cy, 2 * cx, 1e-12) << "two points: a straight segment";

  XYChart chart(440, 440);
  // A unit of x takes 100 pixels and a unit of y takes 4. The grid is transparent so that it can't
  // disturb the search for blue pixels.
  chart.setPlotArea(20, 20, 400, 400, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor,
                    charts::kTransparent);
  chart.xAxis().setLinearScale(0, 4, 1);
  chart.yAxis().setLinearScale(0, 100, 10);
  chart.addSplineLayer(y, 0x0000FF, "curve").setXData(x);
  const fw::Picture p = chart.makeChartPicture();
  for (size_t k = 0; k < x.size(); ++k) {
    const auto [px, py] = chart.pixelOf(x[k], y[k]);
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // The last data point maps to x = 420, one past the plot's last column, so the search is
        // held within 20 to 419.
        const int qx = std::clamp(static_cast<int>(px) + dx, 20, 419), qy = std::clamp(static_cast<int>(py) + dy, 20, 419);
        const fw::Color c = p.Pixel(qx, qy);
        // Accepts a blue softened by edge smoothing, but not a pale trace of it.
        found = found || (c.blue > 200 && c.red < 120 && c.alpha == 0);
      }
    EXPECT_TRUE(found) << "through point " << k;
  }
  // Between the second and third point every drawn pixel lies between them.
  const auto a = chart.pixelOf(1, 10), b = chart.pixelOf(2, 80);
  // The points lie at (120, 380) and (220, 100). Two columns are left out at each end, where the
  // stroke around the point itself could reach beyond the limits. As rows grow downwards, the
  // lower value is the upper limit for py.
  for (int px = static_cast<int>(a.first) + 2; px < static_cast<int>(b.first) - 2; ++px)
    for (int py = 20; py < 420; ++py) {
      const fw::Color c = p.Pixel(px, py);
      if (c.blue > 200 && c.red < 120) {
        EXPECT_LE(py, a.second + 1) << px;
        EXPECT_GE(py, b.second - 1) << px;
      }
    }
}

TEST_F(XYChartTest, APictureSymbolFromTheInstalledTreeMarksEachPoint) {
  // Has to come before the pictures are written, because its constructor creates the share/tavrel
  // folder that two of them go into.
  charts_env::InstalledTreeInFolder tree;
  const std::string installed = charts_env::WritePicture("installed/share/tavrel/star.png", 9, 9, fw::RGB(200, 0, 0));
  const std::string outside = charts_env::WritePicture("star.png", 9, 9, fw::RGB(200, 0, 0));
  // One pixel wider than the largest symbol side, so it is refused although it lies in the
  // installed tree.
  const std::string huge = charts_env::WritePicture("installed/share/tavrel/huge.png", charts::kMostSymbolSide + 1,
                                                    20, fw::RGB(200, 0, 0));
  struct Case {
    std::string file;
    // Whether the file is expected to be drawn; otherwise the square symbol stands in for it.
    bool picture;
  } cases[] = {{installed, true}, {outside, false}, {installed + ".missing", false}, {huge, false}};
  for (const Case& c : cases) {
    XYChart chart(200, 200);
    chart.setPlotArea(0, 0, 200, 200, charts::kTransparent, charts::kDefaultColor, charts::kDefaultColor,
                      charts::kTransparent);
    chart.xAxis().setLinearScale(0, 10);
    chart.yAxis().setLinearScale(0, 10);
    chart.addScatterLayer({5}, {5}, "", charts::kSquareSymbol, 5).getDataSet(0).setDataSymbol(c.file);
    const fw::Picture p = chart.makeChartPicture();
    // The layer is given no colour, so its square takes the first data colour of the palette.
    const fw::Color square = charts::ToColor(charts::PaletteDataColor(0));
    EXPECT_EQ(Hex(p.Pixel(100, 100)), Hex(c.picture ? fw::RGB(200, 0, 0) : square)) << c.file;
    // Three pixels from the centre tells the two symbols apart: a picture 9 wide reaches 4 pixels
    // to each side, a square of 5 only about 2.
    EXPECT_EQ(Hex(p.Pixel(103, 100)), Hex(c.picture ? fw::RGB(200, 0, 0) : kWhite))
        << "a 9-pixel picture, or the plain square of 5: " << c.file;
  }
}

}  // namespace
