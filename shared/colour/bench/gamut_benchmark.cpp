// Gamut coverage walks its whole grid on every call: up to about 800,000
// points for the widest references in the xy plane.
#include <benchmark/benchmark.h>

#include <vector>

#include "colour/conversions.h"
#include "colour/gamut_coverage.h"
#include "colour/reference_spaces.h"

namespace {

struct Primaries {
  XYZColor red, green, blue;
};

Primaries SRGB() {
  std::vector<Types::xyYColor> t(3);
  ColorSpaces::GetColorspaceSRGB_xyY(t);
  return {ColorSpaces::xyY2XYZ(t[0]), ColorSpaces::xyY2XYZ(t[1]), ColorSpaces::xyY2XYZ(t[2])};
}

void BM_PercentOfColorspace_xy(benchmark::State& state) {
  Primaries p = SRGB();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ColorSpaces::PercentOfColorspace_xy(state.range(0), p.red, p.green, p.blue));
}
// 1 Adobe RGB … 8 DaVinci Wide Gamut.
BENCHMARK(BM_PercentOfColorspace_xy)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

void BM_PercentOfColorspace_uv(benchmark::State& state) {
  Primaries p = SRGB();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        ColorSpaces::PercentOfColorspace(state.range(0), p.red, p.green, p.blue));
}
BENCHMARK(BM_PercentOfColorspace_uv)->Arg(2)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
