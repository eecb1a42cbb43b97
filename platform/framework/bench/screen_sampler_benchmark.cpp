// One call of the screen sampler: what a virtual colorimeter asks for each
// reading. A full-screen measuring window shows a patch on a virtual display
// and the sampler reads the pixel under the sensor.
#include <benchmark/benchmark.h>

#include <vector>

#include "fw/canvas.h"
#include "fw/graphics.h"
#include "fw/ui_testing.h"
#include "fw/window.h"
#include "sim/sim.h"

namespace {

class Patch : public fw::Window {
 public:
  Patch() {
    SetKind(fw::WindowKind::Borderless);
    auto& c = Add<fw::Canvas>("patch", 0, 0, 1920, 1080);
    c.SetLocks(true, true, true, true);
    c.onPaint = [](fw::Graphics& g, const std::vector<fw::Rect>&) {
      g.SetDrawingColor(fw::RGB(128, 96, 64));
      g.FillRectangle(0, 0, g.Width(), g.Height());
    };
  }
};

void BM_ScreenSamplerCall(benchmark::State& state) {
  static std::shared_ptr<Patch> window = [] {
    sim::UseDescription(sim::ParseDescription(
        R"({ "displays": [{ "id": 1, "bounds": { "width": 1920, "height": 1080 } }] })", "bench.json", "/tmp"));
    fw::testing::StartApplication("screen_sampler_benchmark");
    auto w = fw::NewWindow<Patch>();
    w->SetFullScreenOn(1);
    w->Show();
    fw::testing::ProcessEvents();
    return w;
  }();
  double x = 0;
  for (auto _ : state) {
    sim::Rgb8 c = sim::SampleScreen(1, 960 + x, 540);
    benchmark::DoNotOptimize(c);
    x = x < 100 ? x + 1 : 0;
  }
  if (sim::SampleScreen(1, 960, 540).r != 128) state.SkipWithError("the sampler did not see the patch");
}
BENCHMARK(BM_ScreenSamplerCall);

}  // namespace
