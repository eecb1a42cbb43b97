// One paint of a 1280 x 768 toolkit window holding ten backed buttons and
// two shadowed panels (each with a button of its own), at scale 1 and 2: the
// shadow blur of the backings is the cost. The window stands on a virtual
// display of that scale; a paint is the window drawn into a picture of its
// size, as the screen would get it.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_world.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/window.h"

namespace {

class BusyWindow : public TavrelUI::OmbrixWindow {
 public:
  BusyWindow() {
    SetBounds(fw::Rect{0, 0, 1280, 768});
    for (int i = 0; i < 10; ++i) Add<TavrelUI::OmbrixButton>("button", 40 + (i % 5) * 240, 40 + (i / 5) * 80, 180, 38);
    for (int i = 0; i < 2; ++i) {
      auto& panel = Add<TavrelUI::OmbrixContainer>("panel", 40 + i * 620, 260, 560, 440);
      panel.SetHasShadow(true);
      panel.Add<TavrelUI::OmbrixButton>("inner", 30, 30, 180, 38);
    }
  }
};

void BM_ToolkitWindowPaint(benchmark::State& state) {
  toolkit_bench::UseBenchWorld("toolkit-bench");
  const int scale = static_cast<int>(state.range(0));
  auto window = fw::NewWindow<BusyWindow>();
  window->SetLeft(scale == 1 ? 0 : 1440);
  window->Show();
  fw::DoEvents();
  fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
  if (picture.ScaleFactor() != scale) state.SkipWithError("the window is not on a display of that scale");
  for (auto _ : state) {
    window->DrawInto(picture.GetGraphics(), 0, 0);
    benchmark::DoNotOptimize(picture.Pixel(100, 80));
  }
  window->Close();
  fw::DoEvents();
}
BENCHMARK(BM_ToolkitWindowPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
