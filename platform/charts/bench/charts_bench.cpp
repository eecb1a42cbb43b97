// The report's charts as it builds several per document: a 600 x 400 chart
// with a 25-row table, and a 640 x 440 uniformity map (a contour layer of 25
// levels with its colour axis, grid and cell labels), each built and rendered.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "charts/xychart.h"
#include "test_world/world.h"

namespace {

// Times two complete chart builds, from an empty XYChart to the finished picture. Each benchmark
// sets up its World, and the map its input data, ahead of the timed loop, so an iteration pays
// only for building, layout and rendering. No chart outlives its iteration, so nothing laid out
// for one is reused by the next.
constexpr const char* kDisplays = R"({"displays": [{"id": 1, "main": true, "connector": "SIM-1",
                                      "bounds": {"x": 0, "y": 0, "width": 1280, "height": 800}}]})";

void BM_TableChart(benchmark::State& state) {
  test_world::World world({.description = kDisplays});
  for (auto _ : state) {
    charts::XYChart chart(600, 400, charts::kBackgroundColor, charts::kTransparent, 0);
    chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
    chart.setFontTable(0, "arial.ttf");
    charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 5, 26);
    table.getStyle().setMargin(12, 12, 2, 2);
    table.getStyle().setFontSize(10);
    for (int r = 0; r < 26; ++r)
      for (int c = 0; c < 5; ++c) table.setText(c, r, "Cell " + std::to_string(r) + "." + std::to_string(c));
    // Row 0 is the header; with the even rows below it, shading alternates down to row 24.
    table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
    for (int r = 2; r < 26; r += 2) table.getRowStyle(r).setBackground(0xEEEEEE, charts::kLineColor, 0);
    // The height follows from the texts, margins and font size, so it is read only once they are
    // all set; the initial 400 is just a placeholder.
    chart.setSize(600, table.getHeight() + 1);
    benchmark::DoNotOptimize(chart.makeChartPicture());
  }
}
BENCHMARK(BM_TableChart)->Unit(benchmark::kMillisecond);

void BM_ContourMap(benchmark::State& state) {
  test_world::World world({.description = kDisplays});
  const double values[9] = {4.1, 2.0, 6.3, 1.2, 0, 3.3, 9.8, 5.1, 12.6};
  const std::vector<double> axis = {0, 0.5, 1.5, 2.5, 3};
  std::vector<double> z(25);
  // Spreads the 3 x 3 values over 5 x 5 grid points by repeating the outer ones, so the map stays
  // flat from each outer cell centre to the border. Row 4, column 0 takes values[3 * 2 + 0] = 9.8.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) z[5 * r + c] = values[3 * std::clamp(r - 1, 0, 2) + std::clamp(c - 1, 0, 2)];
  for (auto _ : state) {
    charts::XYChart chart(640, 440, charts::kBackgroundColor, charts::kTransparent, 0);
    chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
    chart.setBorder(0x000000);
    charts::PlotArea& area = chart.setPlotArea(20, 20, 600, 337, charts::kTransparent, charts::kDefaultColor,
                                               charts::kDefaultColor, 0xC0C0C0, charts::kTransparent);
    area.setGridColor(0x000000, 0x000000);
    chart.xAxis().setLinearScale(0, 3, 1, 0);
    // Running from 3 to 0 puts y = 0 at the top, so the first row of z is the top row.
    chart.yAxis().setLinearScale(3, 0, -1, 0);
    charts::ContourLayer& map = chart.addContourLayer(axis, axis, z);
    // Without this the grid would lie behind the map and be covered; the labels, added later,
    // still draw over it.
    area.moveGridBefore(&map);
    charts::ColorAxis& colours = map.setColorAxis(20, 440 - 70, charts::kTopLeft, 600, 2);
    // 25 levels over 0 to 25 make each band one unit wide: 12.6 falls in band 12, coloured at 12 /
    // 24, halfway along the gradient.
    colours.setLevels(25);
    colours.setLinearScale(0, 25, 1, 0);
    colours.setColorGradient(true, {0xFFFFFF, 0x7F7F7F}, -1, -1);
    colours.setTitle("Difference To Maximum", "arial.ttf", 12, charts::kTextColor);
    charts::ScatterLayer& labels = chart.addScatterLayer({0.5, 1.5, 2.5, 0.5, 1.5, 2.5, 0.5, 1.5, 2.5},
                                                         {0.5, 0.5, 0.5, 1.5, 1.5, 1.5, 2.5, 2.5, 2.5}, "",
                                                         charts::kNoSymbol, 1);
    // One text per point, in the order of the coordinates above: the entries of values, rounded.
    labels.addExtraField({"4%", "2%", "6%", "1%", "0%", "3%", "10%", "5%", "13%"});
    labels.setDataLabelFormat("{field0}");
    labels.setDataLabelStyle("courbd.ttf", 14, 0x000000).setAlignment(charts::kBottomCenter);
    benchmark::DoNotOptimize(chart.makeChartPicture());
  }
}
BENCHMARK(BM_ContourMap)->Unit(benchmark::kMillisecond);

}  // namespace
