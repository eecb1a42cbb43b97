// One animator step of the main window's stage slide at scale 1 and 2: both
// 1216 × 551 stages moved to the step's values through the window's own
// progress handler, then the whole window repainted into a picture of its
// size, as the screen would get it. A step has 17 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_world.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "graffiti/animator.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"

namespace {

class BenchShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool, bool, int64_t) override { return true; }
  bool SensorSupportsMonitor() override { return true; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return false; }
  bool HasFinishedOpen() const override { return true; }
};

void BM_MainWindowSlideStep(benchmark::State& state) {
  toolkit_bench::UseBenchWorld("mainwindow-bench");
  BenchShell shell;
  SetRunningShell(&shell);
  const int scale = static_cast<int>(state.range(0));
  auto window = fw::NewWindow<ombrixMainWindow>();
  window->SetLeft(scale == 1 ? 80 : 1520);
  window->Show();
  fw::DoEvents();
  window->stepForward();
  const auto operations = window->animator->Operations();
  fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
  if (picture.ScaleFactor() != scale) state.SkipWithError("the window is not on a display of that scale");
  if (operations.size() != 2) state.SkipWithError("no slide under way");
  int64_t step = 0;
  for (auto _ : state) {
    const double t = static_cast<double>(step++ % 29) / 29;
    for (const auto& op : operations) {
      const double value = graffiti::Easings::Apply(op->Easing(), op->ValueStart(), op->ValueEnd(), t);
      window->slideProgress(*window->animator, op, t * 100, value);
    }
    window->DrawInto(picture.GetGraphics(), 0, 0);
    benchmark::DoNotOptimize(picture.Pixel(600, 400));
  }
  window->Close();
  fw::DoEvents();
  SetRunningShell(nullptr);
}
BENCHMARK(BM_MainWindowSlideStep)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
