// One table rebuild of the refinement (code 99): the three tables of a
// display rebuilt from their 17-point curves, entry by entry with a yield to
// the event loop after each, at 256, 1024 and 4096 entries.
#include <benchmark/benchmark.h>

#include <memory>

#include "fw/events.h"
#include "tasks/CodeListTasks.h"

namespace {

void BM_RefineTableRebuild(benchmark::State& state) {
  fw::EnsureApplication();
  IterativeCodeListTask task(std::vector<Enums::eCS>{0, 29});
  const int64_t entries = state.range(0);
  task.mEntryCount = entries;
  for (auto& curve : task.mLutSpline) {
    curve = std::make_shared<Spline>();
    curve->InitSpline(Spline::SplineType::Linear, CoreIterative::kNumRefinePoints, 0.0, 1.0);
    for (int64_t i = 0; i < CoreIterative::kNumRefinePoints; ++i)
      curve->SetY(i, static_cast<double>(entries - 1) * static_cast<double>(i) / 16.0 * 0.98);
  }
  for (auto _ : state) {
    task.RebuildTables(true);
    benchmark::DoNotOptimize(task.mRedLUT.data());
  }
  state.SetItemsProcessed(state.iterations() * entries * 3);
}
BENCHMARK(BM_RefineTableRebuild)->Arg(256)->Arg(1024)->Arg(4096);

}  // namespace
