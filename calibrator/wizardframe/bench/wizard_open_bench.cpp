// Opening the classic wizard window: its page sheet made, every page made
// and embedded in its panel, the first page active, the window shown and
// its pending work done; then closed, outside the timing. An opening has
// 500 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "fw/events.h"
#include "mainwindow/AppDialog.h"
#include "test_world/world.h"

namespace {

void BM_OpenClassicWizard(benchmark::State& state) {
  static test_world::TestApp app;
  static test_world::World world({.description = "one-display.json",
                                  .applicationName = "wizardframe-bench",
                                  .services = false,
                                  .app = &app,
                                  .plugins = true,
                                  .tracker = true,
                                  .records = true,
                                  .firstDisplay = true,
                                  .prefs = true});
  for (auto _ : state) {
    std::shared_ptr<AppDialog> wizard = AppDialog::Instance();
    wizard->Show();
    fw::DoEvents();
    if (wizard->PagePanel1().CurrentIndex() != 54) state.SkipWithError("the wizard did not open on its first page");
    state.PauseTiming();
    wizard->Close();
    fw::DoEvents();
    wizard.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenClassicWizard)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
