// The chart tests' world: the test world (test_world/world.h) on one virtual
// display, and a window holding one chart at a size whose geometry comes
// out in whole pixels under round font metrics.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "linechart/GraphCanvas.h"
#include "test_world/world.h"

namespace linechart_env {

// A chart that counts its paints and its drawing passes.
class CountingChart : public GraphCanvas {
 public:
  int paints = 0;
  int redraws = 0;
  void repaint(fw::Graphics& g) override {
    ++redraws;
    GraphCanvas::repaint(g);
  }

 protected:
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override {
    ++paints;
    GraphCanvas::Event_Paint(g, areas);
  }
};

// The window the chart sits on, at (kLeft, kTop) of its content.
class ChartWindow : public fw::Window {
 public:
  static constexpr int kLeft = 20, kTop = 30;
  ChartWindow(int width, int height);
  CountingChart* chart;
};

// Round metrics for the chart's 10-point font: every character 5 pixels
// wide (6 in bold), the ascent 8 and the line height 12. With them the plot
// of a 258 x 272 chart whose y labels are one character wide runs from
// (29, 36) to (229, 236).
constexpr int kW = 258, kH = 272;
constexpr int kPlotLeft = 29, kPlotTop = 36, kPlotRight = 229, kPlotBottom = 236;

// Fixed metrics in the test world (scripted services, windows closed and
// modal windows and exceptions checked at the end).
class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A shown window with a chart of that size, opened and painted once.
  ChartWindow& Show(int width = kW, int height = kH);
  // Lets the pending paints run.
  void Settle();
  std::shared_ptr<ChartWindow> window;
  std::unique_ptr<test_world::World> world_;
};

// A visible series of the points (x[i], y[i]).
std::shared_ptr<DataSet> Series(const std::string& name, fw::Color colour, const std::vector<double>& x,
                                const std::vector<double>& y);
// A visible series of count points x = 0, 1, ... with y = f(x).
std::shared_ptr<DataSet> Line(const std::string& name, fw::Color colour, int count, double (*f)(double));

std::string Hex(fw::Color c);
bool Transparent(fw::Color c);

}  // namespace linechart_env
