// The whole report rebuilt from a full result document of the current
// layout (seven views and the printable document), as every reference
// check box does.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/globals.h"
#include "analysis_report/wndReport.h"
#include "colour/math_utils.h"
#include "fw/xml.h"
#include "report_fixtures.h"
#include "test_world/world.h"

namespace {

void BM_FillAllFullDocument(benchmark::State& state) {
  test_world::World world({.description = "two-displays.json", .tracker = true});
  globals::gMath = std::make_shared<MathUtils>();
  auto report = wndReport::Instance();
  report->SetDocument(std::make_shared<fw::XmlDocument>(fw::XmlDocument::Parse(report_fixtures::FullV2())));
  for (auto _ : state) {
    report->FillAll(true, true, true, true, true, true, true, true);
    benchmark::DoNotOptimize(report->ft().getDoc().paragraphs().size());
  }
  report->openprev = true;
  report->Close();
  globals::gMath.reset();
}
BENCHMARK(BM_FillAllFullDocument)->Unit(benchmark::kMillisecond);

}  // namespace
