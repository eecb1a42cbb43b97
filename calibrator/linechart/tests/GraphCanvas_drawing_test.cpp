// GraphCanvas's drawing: the mapping of values to pixels, the label cadence
// and the bounds as the value labels show them, and pixel probes on the
// chart picture (frame, grid, series, legend, captions, zero lines, title),
// all through the control's real paint path.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "linechart/GraphCanvas.h"
#include "linechart_env.h"

namespace {

using namespace linechart_env;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
const fw::Color kRed = fw::RGB(255, 0, 0);
const fw::Color kGreen = fw::RGB(0, 160, 0);
const fw::Color kBlue = fw::RGB(0, 0, 255);

TEST(GraphCanvasMappingTest, ValuesMapInSinglePrecisionAndAreCutTowardZero) {
  struct Case {
    bool y;
    float value;
    int span;
    float lo, hi;
    int origin, expected;
  } cases[] = {
      {false, 5, 200, 0, 10, 40, 140},
      {true, 5, 200, 0, 10, 250, 150},
      {false, -1, 200, 0, 10, 40, 20},
      {false, 1, 3, 0, 2, 0, 1},     // 1.5 cut
      {true, 1, 3, 0, 2, 10, 8},     // 8.5 cut
      {false, -1, 3, 0, 2, 0, -1},   // -1.5 cut toward zero, not -2
      {false, -5, 200, -5, -10, 40, 40},
      {false, -7.5, 200, -5, -10, 40, 140},  // an axis that runs the other way
      // Both bounds equal (0 and 0 after the doubling): every value at the origin.
      {false, 3, 200, 0, 0, 40, 40},
      {true, -3, 200, 0, 0, 250, 250},
      {false, 5, 200, 4, 4, 40, 40},
      // Values that are no numbers, or too far out, stay representable.
      {false, kNaN, 200, 0, 10, 40, 40},
      {true, kNaN, 200, 0, 10, 250, 250},
      {false, kInf, 200, 0, 10, 40, 1000000},
      {true, kInf, 200, 0, 10, 250, -1000000},
      {false, -3e30f, 200, 0, 10, 40, -1000000},
      {false, 5, 200, 0, kInf, 40, 40},
      {false, 5, 200, 0, 1e-44f, 40, 1000000},
  };
  for (const Case& c : cases) {
    const int got = c.y ? GraphCanvas::mapy(c.value, c.span, c.lo, c.hi, c.origin)
                        : GraphCanvas::mapx(c.value, c.span, c.lo, c.hi, c.origin);
    EXPECT_EQ(got, c.expected) << (c.y ? "mapy(" : "mapx(") << c.value << ", " << c.span << ", " << c.lo << ", "
                               << c.hi << ", " << c.origin << ")";
  }
}

// The values the x labels were asked for, in order, in one drawing pass.
class LabelTest : public ChartTest {
 protected:
  std::vector<double> XLabels(CountingChart& chart) {
    std::vector<double> seen;
    chart.onFormatValue = [&](int axis, double value) {
      if (axis == 0) seen.push_back(value);
      return std::string();
    };
    chart.forceUpdate();
    Settle();
    chart.onFormatValue = nullptr;
    return seen;
  }
};

TEST_F(LabelTest, EveryCeilOfCountByTickMarksthIndexAndTheLastAreLabelled) {
  struct Case {
    int count;
    int64_t tickMarks;
    std::vector<double> labels;
  } cases[] = {
      {10, 5, {0, 2, 4, 6, 8, 10}},
      {11, 5, {0, 3, 6, 9, 11}},
      {256, 5, {0, 52, 104, 156, 208, 256}},
      {3, 10, {0, 1, 2, 3}},
      {11, 0, {0, 11}},   // below 1 counts as 1
      {11, -4, {0, 11}},
  };
  for (const Case& c : cases) {
    CountingChart& chart = *Show(400, 300).chart;
    // x from 0 to count, so the label of index i is worth i.
    auto s = std::make_shared<DataSet>("s", kRed);
    for (int i = 0; i < c.count; ++i) s->addValue(i + 1 == c.count ? c.count : i, i);
    chart.addSet(s);
    chart.tickMarks = c.tickMarks;
    std::vector<double> labels = XLabels(chart);
    ASSERT_EQ(labels.size(), c.labels.size()) << c.count << " / " << c.tickMarks;
    for (size_t i = 0; i < labels.size(); ++i)
      EXPECT_NEAR(labels[i], c.labels[i], 1e-9) << c.count << " / " << c.tickMarks << " label " << i;
    window->Close();
    Settle();
  }
}

TEST_F(LabelTest, BoundsAreSeededByTheLeadingRunAndWidenedByEverySeries) {
  struct Points { int count; double from, to; };
  struct Case {
    const char* what;
    std::vector<Points> series;
    double first, last;  // the x labels at index 0 and at the last index
  } cases[] = {
      {"three then eleven: the seed is the second", {{3, 5, 6}, {11, 2, 4}}, 2, 6},
      {"one point first: nothing seeded, from 0", {{1, 9, 9}, {11, 2, 4}}, 0, 4},
      {"all at x 4: 4 to 8", {{11, 4, 4}, {5, 4, 4}}, 4, 8},
      {"all at x -5: -5 to -10", {{11, -5, -5}}, -5, -10},
      {"a series of one point widens nothing", {{11, 2, 4}, {1, 90, 90}}, 2, 4},
  };
  for (const Case& c : cases) {
    CountingChart& chart = *Show(400, 300).chart;
    for (const Points& p : c.series) {
      auto s = std::make_shared<DataSet>("s", kRed);
      for (int i = 0; i < p.count; ++i) s->addValue(p.count > 1 ? p.from + (p.to - p.from) * i / (p.count - 1) : p.from, 1);
      chart.addSet(s);
    }
    std::vector<double> labels = XLabels(chart);
    ASSERT_FALSE(labels.empty()) << c.what;
    EXPECT_NEAR(labels.front(), c.first, 1e-9) << c.what;
    EXPECT_NEAR(labels.back(), c.last, 1e-9) << c.what;
    EXPECT_EQ(chart.maxCount(), 11) << c.what;
    window->Close();
    Settle();
  }
}

TEST_F(LabelTest, HiddenSeriesWidenTheBoundsAndNonFiniteValuesDoNot) {
  CountingChart& chart = *Show(400, 300).chart;
  chart.addSet(Series("a", kRed, {0, 1, 2}, {0, 1, 2}));
  chart.addSet(Series("hidden", kBlue, {-3, 8}, {0, 0}));
  chart.addSet(Series("bad", kGreen, {std::nan(""), 1, INFINITY, -INFINITY}, {0, 0, 0, 0}));
  chart.ShowHideCurve(1, false);
  std::vector<double> labels = XLabels(chart);
  ASSERT_FALSE(labels.empty());
  EXPECT_NEAR(labels.front(), -3, 1e-9);
  EXPECT_NEAR(labels.back(), 8, 1e-9);
}

// The probe chart: 268 x 272 under the round metrics, y labels two
// characters wide ("10"), so the plot runs from (34, 36) to (234, 236) and
// each of the ten indexes is 20 pixels; both axes run from 0 to 10, 20
// pixels a unit. "Diag" goes from (0, 0) to (10, 10), "Red" lies at y = 5
// (pixel row 136).
constexpr int kProbeW = 268, kProbeH = 272;
const std::vector<double> kTenXs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};

class ProbeTest : public ChartTest {
 protected:
  CountingChart& ProbeChart(const std::vector<double>& redYs = std::vector<double>(10, 5)) {
    CountingChart& chart = *Show(kProbeW, kProbeH).chart;
    chart.addSet(Series("Diag", kGreen, kTenXs, kTenXs));
    chart.addSet(Series("Red", kRed, kTenXs, redYs));
    chart.forceUpdate();
    Settle();
    return chart;
  }
  fw::Color At(CountingChart& chart, int x, int y) { return chart.getPicture().Pixel(x, y); }
  void Redraw(CountingChart& chart) {
    chart.forceUpdate();
    Settle();
  }
};

TEST_F(ProbeTest, FrameGridAxesAndAVisibleSeries) {
  CountingChart& chart = ProbeChart();
  struct Probe { const char* what; int x, y; std::string colour; } probes[] = {
      {"frame, first column", 0, 136, "888888/0"},
      {"frame, second column", 1, 136, "888888/0"},
      {"inside the frame", 2, 136, "000000/255"},
      {"frame, bottom row", 100, kProbeH - 1, "888888/0"},
      {"frame, right column", kProbeW - 2, 60, "888888/0"},
      {"grid row at index 6", 100, 116, "CCCCCC/0"},
      {"grid column at index 4", 114, 60, "CCCCCC/0"},
      {"between grid lines", 100, 100, "000000/255"},
      {"y axis", 34, 100, "000000/0"},
      {"x axis", 100, 236, "000000/0"},
      {"red series", 100, 136, "FF0000/0"},
      {"red series, last point", 234, 136, "FF0000/0"},
      {"the plot's right edge, beyond the series", 236, 136, "000000/255"},
  };
  for (const Probe& p : probes) EXPECT_EQ(Hex(At(chart, p.x, p.y)), p.colour) << p.what;
  EXPECT_EQ(chart.redraws, 2);  // the first paint and the one after the series came
}

TEST_F(ProbeTest, AHiddenSeriesLeavesItsPixelsBackgroundButKeepsItsLegendDot) {
  CountingChart& chart = ProbeChart();
  // The legend: L = 268 - 20 - 20 = 228, B = 272 - 16 - 15 = 241; Red's dot
  // (the second entry) is centred at (234, 233).
  EXPECT_EQ(Hex(At(chart, 234, 233)), "FF0000/0");
  chart.ShowHideCurve(1, false);
  Redraw(chart);
  EXPECT_EQ(Hex(At(chart, 100, 136)), "000000/255");
  EXPECT_EQ(Hex(At(chart, 234, 233)), "FF0000/0");
  EXPECT_EQ(Hex(At(chart, 100, 116)), "CCCCCC/0");  // the hidden series still carries the axes
}

TEST_F(ProbeTest, WithAnXCaptionTheLegendSitsHigherByTheCaptionOffset) {
  CountingChart& chart = ProbeChart();
  const int offset = 12;  // trunc(ascent 8 + 4)
  EXPECT_EQ(Hex(At(chart, 234, 233)), "FF0000/0");
  EXPECT_NE(Hex(At(chart, 234, 233 - offset)), "FF0000/0");
  chart.xLabel("Input");
  Redraw(chart);
  EXPECT_EQ(Hex(At(chart, 234, 233 - offset)), "FF0000/0");
  EXPECT_NE(Hex(At(chart, 234, 233)), "FF0000/0");
  chart.xLabel("   ");  // blanks are no caption
  Redraw(chart);
  EXPECT_EQ(Hex(At(chart, 234, 233)), "FF0000/0");
}

TEST_F(ProbeTest, TheYCaptionRunsUpwardLeftOfThePlot) {
  CountingChart& chart = ProbeChart();
  chart.yLabel("Output");
  chart.labelColor(kBlue);
  Settle();
  int left = kProbeW, right = -1, top = kProbeH, bottom = -1;
  fw::Picture picture = chart.getPicture();
  for (int y = 0; y < kProbeH; ++y)
    for (int x = 0; x < kProbeW; ++x) {
      const fw::Color c = picture.Pixel(x, y);
      if (c.alpha < 128 && c.blue > 128 && c.red < 100 && c.green < 100) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  ASSERT_GE(right, 0) << "no caption drawn";
  EXPECT_LT(right, 34);  // left of the plot
  EXPECT_GT(bottom - top, 2 * (right - left));  // upright, not across
  EXPECT_LT(top, 136);  // about the middle of the height
  EXPECT_GT(bottom, 136);
}

TEST_F(ProbeTest, ZeroLinesAreDrawnOnlyWhenAskedFor) {
  CountingChart& chart = ProbeChart();
  chart.showCaptions(false);
  Settle();
  EXPECT_EQ(Hex(At(chart, 250, 236)), "000000/255");
  EXPECT_EQ(Hex(At(chart, 34, 20)), "000000/255");
  chart.showZero(true);
  Settle();
  // y = 0 is the x axis's row, drawn on to the right edge; x = 0 the y
  // axis's column, drawn from the top to H - 2 * ascent.
  EXPECT_EQ(Hex(At(chart, 250, 236)), "DDDDDD/0");
  EXPECT_EQ(Hex(At(chart, 34, 20)), "DDDDDD/0");
  EXPECT_EQ(Hex(At(chart, 34, 256)), "DDDDDD/0");
  EXPECT_EQ(Hex(At(chart, 34, 257)), "000000/255");
  EXPECT_EQ(Hex(At(chart, 34, 252)), "DDDDDD/0");
  chart.xLabel("Input");  // the vertical line stops trunc(line height) higher
  Redraw(chart);
  EXPECT_EQ(Hex(At(chart, 34, 244)), "DDDDDD/0");
  EXPECT_EQ(Hex(At(chart, 34, 252)), "000000/255");
}

TEST_F(ProbeTest, ASeriesBreaksAtValuesThatAreNotFinite) {
  std::vector<double> ys(10, 5);
  ys[4] = std::nan("");
  ys[6] = INFINITY;
  CountingChart& chart = ProbeChart(ys);
  // Points at x = 34 + 20 i: 0-1-2-3 joined, 5 alone, 7-8-10 joined.
  struct Probe { int x; bool red; } probes[] = {{84, true}, {104, false}, {144, false}, {164, false}, {184, true}};
  for (const Probe& p : probes) EXPECT_EQ(Hex(At(chart, p.x, 136)) == "FF0000/0", p.red) << p.x;
}

TEST_F(ProbeTest, NoSeriesDrawsOnlyTheFrameAndTheTitleBox) {
  struct Case { std::string title; int whiteX; } cases[] = {{"", -1}, {"T", 127}, {"  ", 124}};
  for (const Case& c : cases) {
    CountingChart& chart = *Show(kProbeW, kProbeH).chart;
    chart.graphName(c.title);
    chart.showZero(true);
    Settle();
    fw::Picture picture = chart.getPicture();
    // The title box: bold text 6 a character, ascent 8: white at
    // (W/2 - tw/2 - 5, 3), 16 + 6 * (characters - 1) wide and 15 high; its
    // shadow 2 lower and further right.
    const int tw = 6 * static_cast<int>(c.title.size());
    const int bx = kProbeW / 2 - tw / 2 - 5;
    for (int y = 2; y < kProbeH - 2; ++y)
      for (int x = 2; x < kProbeW - 2; ++x) {
        const bool inBox = !c.title.empty() && x >= bx && x < bx + tw + 12 && y >= 3 && y < 20;
        if (!inBox) {
          ASSERT_TRUE(Transparent(picture.Pixel(x, y))) << "'" << c.title << "' at " << x << "," << y;
        }
      }
    if (!c.title.empty()) {
      EXPECT_EQ(Hex(picture.Pixel(c.whiteX, 16)), "FFFFFF/0") << c.title;
      EXPECT_EQ(Hex(picture.Pixel(bx, 10)), "000000/0") << c.title;                // the box's frame
      EXPECT_EQ(Hex(picture.Pixel(bx + tw + 11, 19)), "888888/0") << c.title;      // its shadow
    }
    EXPECT_EQ(Hex(picture.Pixel(0, 100)), "888888/0");
    window->Close();
    Settle();
  }
}

TEST_F(ProbeTest, AResizeDrawsIntoANewPictureAndTheOldOneKeepsItsImage) {
  CountingChart& chart = ProbeChart();
  fw::Picture before = chart.getPicture();
  chart.SetWidth(300);
  Settle();
  fw::Picture after = chart.getPicture();
  EXPECT_FALSE(after.SameObject(before));
  EXPECT_EQ(after.Width(), 300);
  EXPECT_EQ(before.Width(), kProbeW);
  EXPECT_EQ(Hex(before.Pixel(100, 136)), "FF0000/0");
  EXPECT_EQ(Hex(after.Pixel(300 - 1, 136)), "888888/0");
}

// An empty series' extremes keep their error; raised from a handler during
// the pass it ends that pass at the framework's event boundary, the program
// goes on and the next paint draws again.
TEST_F(ProbeTest, AnErrorDuringThePassReachesTheFrameworkAndTheNextPaintDrawsAgain) {
  CountingChart& chart = ProbeChart();
  const DataSet empty("empty", kRed);
  chart.onFormatValue = [&](int, double) -> std::string { return std::to_string(empty.minx()); };
  chart.redraws = 0;
  chart.forceUpdate();
  Settle();
  std::vector<std::string> errors = fw::testing::TakeUnhandledExceptions();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no points"), std::string::npos) << errors[0];
  EXPECT_EQ(chart.redraws, 1);
  EXPECT_TRUE(chart.InternalsForTesting().shouldRepaint);
  chart.onFormatValue = nullptr;
  chart.Refresh();
  Settle();
  EXPECT_EQ(chart.redraws, 2);
  EXPECT_FALSE(chart.InternalsForTesting().shouldRepaint);
  EXPECT_EQ(Hex(At(chart, 100, 136)), "FF0000/0");
}

TEST_F(ProbeTest, FormatValueTextsReplaceTheFormattedOnes) {
  CountingChart& chart = ProbeChart();
  std::vector<std::pair<int, double>> asked;
  chart.onFormatValue = [&](int axis, double value) {
    asked.emplace_back(axis, value);
    return axis == 0 ? std::string("x") : std::string();
  };
  chart.showNodes = true;
  Redraw(chart);
  // Diag's ten points first (each point's y text before its x text), then
  // the axes with Red: six labelled indexes, each x text before its y
  // text, then Red's points.
  ASSERT_EQ(asked.size(), 20u + 12 + 20);
  using Ask = std::pair<int, double>;
  EXPECT_EQ(asked[0], (Ask{1, 0.0}));
  EXPECT_EQ(asked[1], (Ask{0, 0.0}));
  EXPECT_EQ(asked[19], (Ask{0, 10.0}));
  EXPECT_EQ(asked[20], (Ask{0, 0.0}));
  EXPECT_EQ(asked[21], (Ask{1, 0.0}));
  EXPECT_EQ(asked[22], (Ask{0, 2.0}));
  EXPECT_EQ(asked[32], (Ask{1, 5.0}));
  EXPECT_EQ(chart.InternalsForTesting().nodes.size(), 20u);
}

}  // namespace
