// What a tuning slider runs on every move: AdjustLUT, which builds the tuned
// table and loads it with SetLUT, on a virtual display of 1024 entries, from
// a two-byte 'MV00' of 1024 entries (one point per entry) and from the
// display's own table (17 points).
#include <benchmark/benchmark.h>

#include <cmath>

#include "icc_env.h"
#include "quadrel/quadrel.h"
#include "tune/TavrelTune.h"

namespace {

uint32_t Power22(int, int i) { return static_cast<uint32_t>(std::lround(65535 * std::pow(i / 1023.0, 2.2))); }

void Run(benchmark::State& state, bool fromProfile) {
  icc_test::World world({{1, 1024, ""}});
  const std::vector<uint8_t> copy = icc_test::Vcgt16(1024, Power22);
  const std::string path = icc_test::Install(icc_test::DisplayProfile({{"vcgt", copy}, {"MV00", copy}}), 1, "B.icc");
  quadrel::SetProfile(1, path);
  plugins::Lumtra display = world.Display(1);
  TavrelTune tune;
  if (fromProfile) tune.InitFromProfile(display);
  else tune.InitFromVideo(display);
  std::vector<double> adjustments = {1, 0, 1, 1, 1};
  int step = 0;
  for (auto _ : state) {
    adjustments[0] = 0.6 + 0.4 * (step % 100) / 100.0;
    adjustments[1] = 0.1 * ((step % 7) - 3) / 3.0;
    tune.AdjustLUT(display, adjustments);
    ++step;
  }
}

void BM_AdjustLUT_TwoByteCopy(benchmark::State& state) { Run(state, true); }
void BM_AdjustLUT_DisplayBase(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_AdjustLUT_TwoByteCopy);
BENCHMARK(BM_AdjustLUT_DisplayBase);

}  // namespace
