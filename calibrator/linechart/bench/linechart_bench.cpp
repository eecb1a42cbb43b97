// The line chart's costs: one full drawing pass into its kept picture at
// 402 x 402 with twelve series of eleven points (a tone-curve window) and
// at 800 x 600 with three series of 256 points, and a paint of the control
// while its picture is up to date (the cost of every pointer move and
// expose). The chart stands on a window of a virtual display; a paint is the
// window drawn into a picture of its size, as the screen would get it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench_world.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "linechart/GraphCanvas.h"

namespace {

class ChartWindow : public fw::Window {
 public:
  ChartWindow(int width, int height) {
    SetBounds(fw::Rect{0, 0, width, height});
    chart = &Add<GraphCanvas>("chart", 0, 0, width, height);
  }
  GraphCanvas* chart;
};

// `series` curves of `points` points from 0 to 255, as the tone-curve
// windows build them (the first kind at full scale, the others bent).
std::shared_ptr<ChartWindow> Chart(int width, int height, int series, int points) {
  toolkit_bench::UseBenchWorld("linechart-bench");
  auto window = fw::NewWindow<ChartWindow>(width, height);
  GraphCanvas& chart = *window->chart;
  for (int s = 0; s < series; ++s) {
    auto set = std::make_shared<DataSet>("Curve " + std::to_string(s), fw::RGB(40 * s % 256, 90, 200));
    for (int i = 0; i < points; ++i) {
      const double x = 255.0 * i / (points - 1);
      set->addValue(x, 255 * std::pow(x / 255, 1.6 + 0.1 * s));
    }
    chart.addSet(set);
  }
  chart.xLabel("Input RGB");
  chart.yLabel("Output Brightness");
  chart.graphName("Curves");
  chart.xTickLabelFormat = chart.yTickLabelFormat = "##0";
  window->Show();
  fw::DoEvents();
  return window;
}

void FullRedraw(benchmark::State& state, int width, int height, int series, int points) {
  auto window = Chart(width, height, series, points);
  GraphCanvas& chart = *window->chart;
  fw::Picture buffer = chart.getPicture();
  for (auto _ : state) {
    chart.repaint(buffer.GetGraphics());
    benchmark::DoNotOptimize(buffer.Pixel(width / 2, height / 2));  // the painting is finished
  }
  window->Close();
  fw::DoEvents();
}

void BM_LineChartFullRedraw_402_Twelve11(benchmark::State& state) { FullRedraw(state, 402, 402, 12, 11); }
void BM_LineChartFullRedraw_800x600_Three256(benchmark::State& state) { FullRedraw(state, 800, 600, 3, 256); }
BENCHMARK(BM_LineChartFullRedraw_402_Twelve11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineChartFullRedraw_800x600_Three256)->Unit(benchmark::kMillisecond);

void BM_LineChartPaintUnchanged(benchmark::State& state) {
  auto window = Chart(402, 402, 12, 11);
  fw::Picture screen = window->BitmapForCaching(window->Width(), window->Height());
  window->DrawInto(screen.GetGraphics(), 0, 0);  // the one drawing pass
  for (auto _ : state) {
    window->DrawInto(screen.GetGraphics(), 0, 0);
    benchmark::DoNotOptimize(screen.Pixel(200, 200));
  }
  window->Close();
  fw::DoEvents();
}
BENCHMARK(BM_LineChartPaintUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
