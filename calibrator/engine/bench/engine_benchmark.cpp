// One headless grey calibration on the virtual hardware: the run start, 30
// patches read through the virtual H colorimeter of libVomerix.so, the grey
// correction computed and loaded by libLumtra.so, the display record and the
// history written. The sim clock is driven, so the figure is the CPU time of
// the run itself, not its 300 ms ticks.
#include <benchmark/benchmark.h>

#include "bench_world.h"
#include "engine/CodeListTask.h"
#include "engine/HeadlessHost.h"
#include "globals/Globals.h"

namespace {

constexpr const char* kGreyList = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33";

// The benchmarks' world with the display made a grey solver.
class World : public engine_bench::BenchWorld {
 public:
  World() {
    if (!ok()) return;
    Globals::gGammaTracker.ReplaceCurrent(1);  // the grey solver
    Globals::RefreshGammaObject();
  }
};

void BM_HeadlessGreyCalibration(benchmark::State& state) {
  World world;
  if (!world.ok()) {
    state.SkipWithError("the application's start-up failed");
    return;
  }
  const std::vector<Enums::eCS> codes = CodeListTask::ParseCodes(kGreyList);
  for (auto _ : state) {
    CodeListTask task(codes);
    HeadlessHost host;
    host.Bind(task, 0);
    for (bool ended = host.Run(); !ended;) ended = host.Continue();
    if (host.Result() != 1) {
      state.SkipWithError("the calibration did not complete");
      break;
    }
    benchmark::DoNotOptimize(task.mWhitePoint);
  }
}
BENCHMARK(BM_HeadlessGreyCalibration)->Unit(benchmark::kMillisecond);

}  // namespace
