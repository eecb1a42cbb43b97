// One step of the animator with 1, 4 and 16 running operations, as the
// event loop delivers it: the driven clock moves 17 ms per iteration, so an
// iteration is one loop pass, one timer firing and the progress reports.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/thread.h"
#include "graffiti/animator.h"

namespace {

void BM_AnimatorStep(benchmark::State& state) {
  fw::EnsureApplication();
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  {
    graffiti::GraffitiAnimator animator;
    double sink = 0;
    animator.SetAnimationProgressHandler(
        [&](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&, double, double value) { sink += value; });
    for (int i = 0; i < state.range(0); ++i)
      animator.AddAnimation(graffiti::NewOperation("op" + std::to_string(i), 0, 100, int64_t{1} << 40,
                                                   graffiti::Easings::easeCubicOut));
    animator.Play();
    for (auto _ : state) fw::Thread::Sleep(graffiti::GraffitiAnimator::kStepMilliseconds);
    benchmark::DoNotOptimize(sink);
  }
  fw::SetClockSource(nullptr);
}
BENCHMARK(BM_AnimatorStep)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
