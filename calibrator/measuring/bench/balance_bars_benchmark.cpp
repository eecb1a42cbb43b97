// One paint of the pre-calibration panel's balance bars (it follows every
// white reading, 1.5 s apart) into an offscreen picture of the panel's
// 230 x 144 canvas, at scale 1 and 2: two solves to rescale the primaries,
// one for the levels, 3 x 144 strips and the zone.
#include <benchmark/benchmark.h>

#include <memory>

#include "fw/picture.h"
#include "fw/ui_testing.h"
#include "measuring/precalibrationTargetContainer.h"
#include "toolkit/window.h"

namespace {

class PanelWindow : public TavrelUI::OmbrixWindow {
 public:
  PanelWindow()
      : panel(Add<precalibrationTargetContainer>("panel", 0, 0, precalibrationTargetContainer::kWidth,
                                                 precalibrationTargetContainer::kHeight)) {
    SetBounds(fw::Rect{0, 0, 400, 560});
  }
  precalibrationTargetContainer& panel;
};

void BM_BalanceBarsPaint(benchmark::State& state) {
  fw::testing::StartApplication("balance-bars-benchmark");
  auto window = fw::NewWindow<PanelWindow>();
  precalibrationTargetContainer& panel = window->panel;
  panel.mWithinTolerance = 0;
  panel.mTargetWhite = {95.05, 100, 108.9};
  const double scale = static_cast<double>(state.range(0));
  fw::Picture picture = fw::Picture::ForScale(panel.Canvas1.Width(), panel.Canvas1.Height(), scale);
  for (auto _ : state) {
    // Fresh readings each time, as the window stores them.
    panel.mScaledRed = {20.62, 10.63, 0.965};
    panel.mScaledGrn = {17.88, 35.76, 5.96};
    panel.mScaledBlu = {9.025, 3.61, 47.525};
    panel.mWhiteColor = {99.8025, 100, 98.01};
    panel.Canvas1_Paint(panel.Canvas1, picture.GetGraphics(), {});
    benchmark::DoNotOptimize(panel.mScaledRed.X);
  }
  window->Close();
  fw::testing::ProcessEvents();
}
BENCHMARK(BM_BalanceBarsPaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
