// Showing the results stage redraws the comparison: one Event_Update lists
// and opens every installed profile, then the chart is drawn at the screen's
// scale with the coverage of each drawn profile.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fw/ui_testing.h"
#include "overview_env.h"

namespace {

class Bench : public overview_test::PanelTest {
 public:
  explicit Bench(double scale) : scale_(scale) {}
  double Scale() const override { return scale_; }
  void TestBody() override {}
  void Start(int profiles) {
    SetUp();
    for (int i = 0; i < profiles; ++i)
      overview_test::WriteProfile("Profile " + std::to_string(100 + i) + ".icc", overview_test::UncorrectedSRGB(),
                                  i == 0);
    MakePanel();
  }
  void Stop() { TearDown(); }
  overviewCompare& Panel() { return *panel; }

 private:
  double scale_;
};

void BM_FillGamutAtScale3WithTwoProfiles(benchmark::State& state) {
  Bench bench(3.0);
  bench.Start(2);
  bench.Panel().Update();
  bench.Panel().valueProfileTwoActive().SetValue(true);
  for (auto _ : state) bench.Panel().FillGamut();
  bench.Stop();
}
BENCHMARK(BM_FillGamutAtScale3WithTwoProfiles)->Unit(benchmark::kMillisecond);

void BM_UpdateWithTwentyProfiles(benchmark::State& state) {
  Bench bench(1.0);
  bench.Start(20);
  for (auto _ : state) bench.Panel().Update();
  bench.Stop();
}
BENCHMARK(BM_UpdateWithTwentyProfiles)->Unit(benchmark::kMillisecond);

}  // namespace
