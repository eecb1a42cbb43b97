// One paint of the value controls the tuning tab shows several of at once: a
// slider of 400 x 24 points with a three-stop gradient (its paint also
// rebuilds the one-pixel-per-point picture that ColorValue reads) and a
// pulsing progress bar of the same size (a new gradient brush per frame), at
// scale 1 and 2. Each stands alone on a window of its size on a virtual
// display of that scale; a paint is that window drawn into a picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_world.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "toolkit/progress_bar.h"
#include "toolkit/slider.h"
#include "toolkit/window.h"

namespace {

constexpr int kWidth = 400, kHeight = 24;

template <class Control>
class Holder : public TavrelUI::OmbrixWindow {
 public:
  Holder() {
    SetBounds(fw::Rect{0, 0, kWidth, kHeight});
    control = &Add<Control>("control", 0, 0, kWidth, kHeight);
  }
  Control* control;
};

template <class Control, class Setup>
void PaintLoop(benchmark::State& state, Setup setup) {
  toolkit_bench::UseBenchWorld("toolkit-controls-bench");
  const int scale = static_cast<int>(state.range(0));
  auto window = fw::NewWindow<Holder<Control>>();
  window->SetLeft(scale == 1 ? 0 : 1440);
  setup(*window->control);
  window->Show();
  fw::DoEvents();
  fw::Picture picture = window->BitmapForCaching(kWidth, kHeight);
  if (picture.ScaleFactor() != scale) state.SkipWithError("the window is not on a display of that scale");
  for (auto _ : state) {
    window->DrawInto(picture.GetGraphics(), 0, 0);
    benchmark::DoNotOptimize(picture.Pixel(10, 10));
  }
  window->Close();
  fw::DoEvents();
}

void BM_SliderPaint(benchmark::State& state) {
  PaintLoop<TavrelUI::OmbrixSlider>(state, [](TavrelUI::OmbrixSlider& slider) {
    slider.ColorStops = {fw::ColorFromHex(0x276EBE), fw::ColorFromHex(0xFEFEFE), fw::ColorFromHex(0xFBB058)};
    slider.SetValue(30);
  });
}
BENCHMARK(BM_SliderPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PulsingProgressBarPaint(benchmark::State& state) {
  PaintLoop<TavrelUI::OmbrixProgressBar>(state, [](TavrelUI::OmbrixProgressBar& bar) {
    bar.SetValueMaximum(100);
    bar.SetValue(80);
    bar.SetTargetLow(60);
    bar.SetTargetHigh(90);
    bar.SetIsPulsing(true);
  });
}
BENCHMARK(BM_PulsingProgressBarPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
