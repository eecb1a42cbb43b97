// Building and rendering a 600 x 400 chart with a 25-row table, as the
// report builds several per document.
#include <benchmark/benchmark.h>

#include <string>

#include "charts/xychart.h"
#include "test_world/world.h"

namespace {

void BM_TableChart(benchmark::State& state) {
  test_world::World world({.description = R"({"displays": [{"id": 1, "main": true, "connector": "SIM-1",
                            "bounds": {"x": 0, "y": 0, "width": 1280, "height": 800}}]})"});
  for (auto _ : state) {
    charts::XYChart chart(600, 400, charts::kBackgroundColor, charts::kTransparent, 0);
    chart.setDropShadow(0xAAAAAA, 5, charts::XYChart::kSameAsX, 5);
    chart.setFontTable(0, "arial.ttf");
    charts::MLTable& table = chart.addTable(0, 0, charts::kTopLeft, 5, 26);
    table.getStyle().setMargin(12, 12, 2, 2);
    table.getStyle().setFontSize(10);
    for (int r = 0; r < 26; ++r)
      for (int c = 0; c < 5; ++c) table.setText(c, r, "Cell " + std::to_string(r) + "." + std::to_string(c));
    table.getRowStyle(0).setBackground(0xEEEEEE, charts::kLineColor, 0);
    for (int r = 2; r < 26; r += 2) table.getRowStyle(r).setBackground(0xEEEEEE, charts::kLineColor, 0);
    chart.setSize(600, table.getHeight() + 1);
    benchmark::DoNotOptimize(chart.makeChartPicture());
  }
}
BENCHMARK(BM_TableChart)->Unit(benchmark::kMillisecond);

}  // namespace
