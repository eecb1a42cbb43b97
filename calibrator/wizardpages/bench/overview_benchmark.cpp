// The profile overview: the Adobe RGB coverage count over its whole grid
// (about half a million points, events run every 10 ms of the clock; the
// count must equal the one the unit tests expect of the P3 primaries), and
// the chart the page redraws on every choice.
#include <benchmark/benchmark.h>

#include <memory>

#include "fw/window.h"
#include "icc_env.h"
#include "test_world/world.h"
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

namespace {

// The chart with two profiles this system made, on a display of backing
// scale 2: the picture 808 × 800, two coverage counts, six markers.
class Host : public fw::Window {};

void ChartOfTwoProfilesAtScale2(benchmark::State& state) {
  test_world::World world({.description = test_world::Description(2.0),
                           .plugins = true,
                           .tracker = true,
                           .records = true,
                           .firstDisplay = true,
                           .prefs = true});
  icc_test::WriteProfile("Studio Wide.icc", icc_test::Uncorrected({0.68, 0.31}, {0.25, 0.68}, {0.15, 0.06}), true);
  icc_test::WriteProfile("Office.icc", icc_test::UncorrectedSRGB());
  std::shared_ptr<Host> window = fw::NewWindow<Host>();
  window->SetBounds(fw::Rect{40, 40, 999, 677});
  auto& page = static_cast<CAL_ProfileOverview&>(
      fw::EmbedWithin(std::make_unique<CAL_ProfileOverview>(), *window, "Page23", 0, 0, 999, 677));
  window->Show();
  page.OnSetActive();
  for (int row = 0; row < page.SecondDisplayProfilesCombo.MenuRowCount(); ++row)
    if (page.SecondDisplayProfilesCombo.MenuRowText(row) == "Office") page.SecondDisplayProfilesCombo_Action(row);
  if (page.m_scaleFactor != 2 || !page.PercentAdobeRGBText1.Visible() || !page.PercentAdobeRGBText2.Visible())
    state.SkipWithError("not two profiles at scale 2");
  for (auto _ : state) page.FillGamut();
  window->Close();
}
BENCHMARK(ChartOfTwoProfilesAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace
