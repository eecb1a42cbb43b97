// A window-sized paint the way the toolkit paints its windows: the
// background, then backings cast their shadow (each shadowed shape blurs an
// off-screen layer of its own size), then a caption. Measuring windows paint
// like this between patches, so it has to stay cheap.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "fw/color.h"
#include "fw/graphics.h"
#include "fw/picture.h"

namespace {

void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "graphics_benchmark";
  static char* argv[] = {name, nullptr};
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  new QGuiApplication(argc, argv);
}

// range(0): scale factor; range(1): 1 for one large shadowed panel, 0 for
// four button backings.
void BM_WindowPaintWithShadowBrush(benchmark::State& state) {
  EnsureGuiApplication();
  const double scale = static_cast<double>(state.range(0));
  fw::Picture window = fw::Picture::ForScale(1024, 768, scale);
  fw::Graphics& g = window.GetGraphics();
  g.SetFontName("Helvetica");
  g.SetFontSize(14);
  for (auto _ : state) {
    g.SetShadowBrush(std::nullopt);
    g.SetDrawingColor(fw::ColorFromHex(0xF5F5F5));
    g.FillRectangle(0, 0, 1024, 768);
    g.SetShadowBrush(fw::ShadowBrush{0, 3, fw::ColorFromHex(0xC8C9C7), 7});
    g.SetDrawingColor(fw::ColorFromHex(0xFEFEFE));
    if (state.range(1)) {
      g.FillRectangle(112, 84, 800, 600);
    } else {
      for (int i = 0; i < 4; ++i) g.FillRectangle(100 + 220 * i, 680, 180, 44);
    }
    g.SetDrawingColor(fw::ColorFromHex(0x010101));
    g.DrawText("Place the colorimeter on the screen", 140, 130);
    benchmark::DoNotOptimize(window.Pixel(512, 384));
  }
}
BENCHMARK(BM_WindowPaintWithShadowBrush)
    ->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({2, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
