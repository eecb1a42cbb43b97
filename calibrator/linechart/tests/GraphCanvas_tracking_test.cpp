// GraphCanvas's pointer tracking, switched on by the tests' setter (no window
// of the application does): the crosshair and the label of the marker under
// the pointer over the kept picture, the owner's Paint event, and leaving
// the control; with tracking off a pointer move draws nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/ui_testing.h"
#include "linechart/GraphCanvas.h"
#include "linechart_env.h"

namespace {

using namespace linechart_env;

const fw::Color kRed = fw::RGB(255, 0, 0);
const fw::Color kGreen = fw::RGB(0, 160, 0);
const std::vector<double> kTenXs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};

// The probe chart of the drawing tests (Red's third point at (74, 136))
// with a marker on every point.
class TrackingTest : public ChartTest {
 protected:
  CountingChart& MarkedChart(bool track, bool twice = false) {
    CountingChart& chart = *Show(268, 272).chart;
    chart.showNodes = true;
    chart.SetTrackMouseForTesting(track);
    chart.addSet(Series("Diag", kGreen, kTenXs, kTenXs));
    chart.addSet(Series("Red", kRed, kTenXs, std::vector<double>(10, 5)));
    if (twice) chart.addSet(Series("Red again", kRed, kTenXs, std::vector<double>(10, 5)));
    chart.onPaint = [this](fw::Graphics&, const std::vector<fw::Rect>&) { ++ownerPaints; };
    chart.forceUpdate();
    Settle();
    Leave();  // the pointer starts over the window, outside the chart
    return chart;
  }
  // The pointer at a point of the chart.
  void Point(int x, int y) {
    fw::testing::MoveMouse(*window, ChartWindow::kLeft + x, ChartWindow::kTop + y);
    Settle();
  }
  void Leave() {
    fw::testing::MoveMouse(*window, 5, 5);
    Settle();
  }
  fw::Color Screen(int x, int y) {
    return fw::testing::PixelAt(*window, ChartWindow::kLeft + x, ChartWindow::kTop + y);
  }
  static bool PaleYellow(fw::Color c) { return c.red >= 250 && c.green >= 250 && c.blue >= 222 && c.blue <= 238; }
  int ownerPaints = 0;
};

TEST_F(TrackingTest, AMoveNearAPointShowsItsLabelAndTheCrosshair) {
  CountingChart& chart = MarkedChart(true);
  const std::vector<std::shared_ptr<GraphNode>> nodes = chart.InternalsForTesting().nodes;
  ASSERT_EQ(nodes.size(), 20u);
  // The label's top-left corner lies at (ox + 4, oy - ascent - 3), the
  // ascent being the paint surface's (12-point system font: 9.6); "2, 5" is
  // 24 pixels wide and 12 high.
  const int labelX = 75 + 4 + 21, labelY = 137 - 13 + 6;
  EXPECT_FALSE(PaleYellow(Screen(labelX, labelY)));
  ownerPaints = 0;
  Point(75, 137);
  GraphCanvas::Internals inside = chart.InternalsForTesting();
  EXPECT_EQ(inside.ox, 75);
  EXPECT_EQ(inside.oy, 137);
  EXPECT_EQ(inside.overNode, nodes[10 + 2]);  // Red's third point
  EXPECT_TRUE(PaleYellow(Screen(labelX, labelY))) << Hex(Screen(labelX, labelY));
  EXPECT_EQ(Hex(Screen(75, 60)), "CCCCCC/0");   // the crosshair's vertical line
  EXPECT_EQ(Hex(Screen(150, 137)), "CCCCCC/0");  // and its horizontal one
  EXPECT_GT(ownerPaints, 0);
  EXPECT_EQ(chart.redraws, 2);  // the pointer only copies the kept picture

  Point(150, 60);  // over no marker
  EXPECT_EQ(chart.InternalsForTesting().overNode, nullptr);
  EXPECT_FALSE(PaleYellow(Screen(labelX, labelY)));
}

TEST_F(TrackingTest, LeavingTheControlTakesTheLabelAwayAndForgetsThePointer) {
  CountingChart& chart = MarkedChart(true);
  const int labelX = 75 + 4 + 21, labelY = 137 - 13 + 6;
  Point(75, 137);
  ASSERT_TRUE(PaleYellow(Screen(labelX, labelY)));
  const int paints = chart.paints;
  Leave();
  GraphCanvas::Internals inside = chart.InternalsForTesting();
  EXPECT_EQ(inside.ox, -1);
  EXPECT_EQ(inside.oy, -1);
  EXPECT_NE(inside.overNode, nullptr);  // kept until the next move; drawn above the top edge
  EXPECT_GT(chart.paints, paints);
  EXPECT_FALSE(PaleYellow(Screen(labelX, labelY)));
  EXPECT_NE(Hex(Screen(75, 60)), "CCCCCC/0");
  EXPECT_FALSE(PaleYellow(Screen(3, 0)));
}

TEST_F(TrackingTest, OfOverlappingMarkersTheOneMadeLastIsShown) {
  CountingChart& chart = MarkedChart(true, /*twice=*/true);
  const std::vector<std::shared_ptr<GraphNode>> nodes = chart.InternalsForTesting().nodes;
  ASSERT_EQ(nodes.size(), 30u);
  Point(74, 136);
  EXPECT_EQ(chart.InternalsForTesting().overNode, nodes[20 + 2]);
}

TEST_F(TrackingTest, WithTrackingOffAMoveDrawsNothingAndRaisesNoPaint) {
  CountingChart& chart = MarkedChart(false);
  ownerPaints = 0;
  const int paints = chart.paints;
  Point(75, 137);
  EXPECT_EQ(chart.paints, paints);
  EXPECT_EQ(ownerPaints, 0);
  EXPECT_EQ(chart.InternalsForTesting().ox, -1);
  EXPECT_EQ(chart.InternalsForTesting().overNode, nullptr);
  // Leaving still forgets the pointer and asks for a repaint, which draws
  // no crosshair and raises no Paint.
  Leave();
  EXPECT_EQ(chart.paints, paints + 1);
  EXPECT_EQ(ownerPaints, 0);
  EXPECT_EQ(chart.InternalsForTesting().ox, -1);
  EXPECT_NE(Hex(Screen(75, 60)), "CCCCCC/0");
}

}  // namespace
