// The Adobe RGB coverage count of the profile overview over its whole grid
// (about half a million points), events run every 10 ms of the clock; the
// count must equal the one the unit tests expect of the P3 primaries.
#include <benchmark/benchmark.h>

#include "wizardpages/CAL_ProfileOverview.h"

namespace {

XYZColor FromXY(double x, double y) { return {x / y, 1.0, (1 - x - y) / y}; }

void CoverageOfP3(benchmark::State& state) {
  const XYZColor r = FromXY(0.68, 0.32), g = FromXY(0.265, 0.69), b = FromXY(0.15, 0.06);
  for (auto _ : state) {
    const int64_t percent = CAL_ProfileOverview::CalcPercentOfAdobeRGBXXX(r, g, b);
    if (percent != 88) state.SkipWithError("the count differs from the unyielded one (88)");
    benchmark::DoNotOptimize(percent);
  }
}
BENCHMARK(CoverageOfP3)->Unit(benchmark::kMillisecond);

}  // namespace
