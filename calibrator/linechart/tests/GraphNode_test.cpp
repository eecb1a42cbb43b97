// GraphNode: the inclusive hit square, the marker and the kept label picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fw/graphics.h"
#include "fw/picture.h"
#include "linechart/GraphNode.h"
#include "linechart_env.h"

namespace {

using linechart_env::ChartTest;
using linechart_env::Hex;

const fw::Color kBlue = fw::RGB(0, 0, 255);

TEST(GraphNodeTest, TheHitSquareIncludesBothEnds) {
  GraphNode node("1", "2", 10, 20, 6, kBlue);
  struct Case { int px, py; bool hit; } cases[] = {
      {10, 20, true}, {16, 26, true}, {13, 23, true},
      {17, 26, false}, {16, 27, false}, {9, 20, false}, {10, 19, false},
  };
  for (const Case& c : cases) EXPECT_EQ(node.over(c.px, c.py), c.hit) << c.px << "," << c.py;
  GraphNode far("1", "2", std::numeric_limits<int>::max() - 2, 0, 6, kBlue);
  EXPECT_FALSE(far.over(std::numeric_limits<int>::min(), 3));
  EXPECT_TRUE(far.over(std::numeric_limits<int>::max(), 3));
}

TEST(GraphNodeTest, TheMarkerIsAFilledCircleWithABlackOutline) {
  fw::Picture p(20, 20);
  GraphNode(" ", " ", 4, 4, 12, kBlue).paint(p.GetGraphics());
  EXPECT_EQ(p.Pixel(10, 10), kBlue);
  const fw::Color edge = p.Pixel(4, 10);  // the outline, on the left edge
  EXPECT_LT(edge.blue, 64);
  EXPECT_LT(edge.alpha, 64);
  EXPECT_EQ(p.Pixel(4, 4).alpha, 255);  // outside the circle's corner
}

// The label measures with the chart's metrics (round ones here).
using GraphNodeLabelTest = ChartTest;

TEST_F(GraphNodeLabelTest, TheLabelIsBuiltOnceAndIsFourPixelsWiderThanItsText) {
  GraphNode node("12.5", "40", 0, 0, 6, kBlue);
  fw::Picture label = node.composedLabel();
  EXPECT_TRUE(label.SameObject(node.composedLabel()));
  // "12.5, 40": 8 characters of 5 pixels; the ascent 8 and 4 more.
  EXPECT_EQ(label.Width(), 8 * 5 + 4);
  EXPECT_EQ(label.Height(), 12);
  EXPECT_EQ(label.Depth(), 32);
  EXPECT_EQ(Hex(label.Pixel(0, 5)), "000000/0");                        // the frame
  EXPECT_EQ(Hex(label.Pixel(label.Width() - 1, 5)), "000000/0");
  EXPECT_EQ(Hex(label.Pixel(label.Width() - 2, 1)), "FFFFE6/0");        // pale yellow
  bool ink = false;  // the text, drawn in black inside the frame
  for (int x = 2; x < 20; ++x)
    for (int y = 1; y < 10; ++y) ink = ink || label.Pixel(x, y).red < 128;
  EXPECT_TRUE(ink);
}

}  // namespace
