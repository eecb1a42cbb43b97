// One step of a tuning slider on the before-and-after page, as a drag runs
// it on every value change: the slider's mapping, AdjustLUT and the table
// loaded into a virtual display of 1024 entries, from a two-byte 'MV00' of
// 1024 entries. Brightness and white-point steps alternate.
#include <benchmark/benchmark.h>

#include <cmath>

#include "globals/Globals.h"
#include "icc_env.h"
#include "proofer/ProofDialog.h"
#include "quadrel/quadrel.h"

namespace {

uint32_t Power22(int, int i) { return static_cast<uint32_t>(std::lround(65535 * std::pow(i / 1023.0, 2.2))); }

void BM_BeforeAfterSliderStep(benchmark::State& state) {
  icc_test::World world({{1, 1024, ""}}, true);
  const std::vector<uint8_t> copy = icc_test::Vcgt16(1024, Power22);
  const std::string path = icc_test::Install(icc_test::DisplayProfile({{"vcgt", copy}, {"MV00", copy}}), 1, "B.icc");
  quadrel::SetProfile(1, path);
  plugins::Lumtra display = world.Display(1);
  auto window = fw::NewWindow<ProofDialog>();
  window->Init(display);
  CAL_BeforeAfter& page = window->ProofPane();
  const double before = page.mAdjustment[0];
  int step = 0;
  for (auto _ : state) {
    if (step % 2 == 0)
      page.m_Slider(0).SetValue(60 + step % 40);
    else
      page.m_Slider(2).SetValue(step % 100);
    ++step;
  }
  if (page.mAdjustment[0] == before) state.SkipWithError("the sliders applied nothing");
  window->Close();
}

BENCHMARK(BM_BeforeAfterSliderStep)->Unit(benchmark::kMillisecond);

}  // namespace
