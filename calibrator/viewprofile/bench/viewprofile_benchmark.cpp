// One step of a tune tab slider: from the slider's value change through the
// tab's model and the tuning store to the table loaded into a virtual
// display, at 256 entries (a one-byte table) and 1024 entries (a two-byte
// table, one curve point per entry). A step should stay under 8 ms, half a
// 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "fw/ui_testing.h"
#include "icc_env.h"
#include "quadrel/quadrel.h"
#include "toolkit/window.h"
#include "viewprofile/viewProfileTavrelTune.h"

namespace {

uint32_t Power22(int, int i) { return static_cast<uint32_t>(std::lround(65535 * std::pow(i / 1023.0, 2.2))); }
uint32_t Power22Byte(int, int i) { return static_cast<uint32_t>(std::lround(255 * std::pow(i / 255.0, 2.2))); }

void Run(benchmark::State& state, uint32_t entries) {
  icc_test::World world({{1, entries, ""}}, true);
  const std::vector<uint8_t> table = entries == 1024 ? icc_test::Vcgt16(1024, Power22) : icc_test::Vcgt8(Power22Byte);
  const std::string path = icc_test::Install(
      icc_test::DisplayProfile({{"vcgt", table}, {"MV00", table}, {"QRPt", std::vector<uint8_t>(12, 0)}}), 1, "B.icc");
  quadrel::SetProfile(1, path);
  plugins::Lumtra display = world.Display(1);
  auto host = fw::NewWindow<TavrelUI::OmbrixWindow>();
  host->SetWidth(viewProfileTavrelTune::kWidth);
  host->SetHeight(viewProfileTavrelTune::kHeight);
  host->Show();
  auto made = std::make_unique<viewProfileTavrelTune>();
  viewProfileTavrelTune& tab = *made;
  fw::EmbedWithin(std::move(made), *host, "tab", 0, 0, viewProfileTavrelTune::kWidth, viewProfileTavrelTune::kHeight);
  tab.SetGammaObject(display);
  TavrelUI::OmbrixSlider& slider = tab.slider(viewProfileTuneModel::kTemperature);
  int step = 0;
  for (auto _ : state) {
    slider.SetValue(step % 2 ? 60 : 40);
    ++step;
  }
  host->Close();
  fw::testing::ProcessEvents();
}

void BM_SliderStep_256(benchmark::State& state) { Run(state, 256); }
void BM_SliderStep_1024(benchmark::State& state) { Run(state, 1024); }

BENCHMARK(BM_SliderStep_256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderStep_1024)->Unit(benchmark::kMillisecond);

}  // namespace
