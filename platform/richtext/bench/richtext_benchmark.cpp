// A full report's printable document: 30 pages of sections, each a heading,
// lines of values and a chart picture, with a page break before each
// section; paginated and written as RTF.
#include <benchmark/benchmark.h>

#include "richtext/richtext.h"
#include "fw/ui_testing.h"

namespace {

void Fill(ftc::FTDocument& d) {
  for (int section = 0; section < 30; ++section) {
    // Every section has a chart of its own, as a report has.
    fw::Picture chart(600, 400, 24);
    chart.GetGraphics().SetDrawingColor(fw::RGB(40, 90, static_cast<uint8_t>(section * 8)));
    chart.GetGraphics().FillOval(50, 50, 500 - section * 5, 300);
    if (section > 0) d.addNewParagraph().setPageBreak(true);
    for (int line = 0; line < 8; ++line) {
      ftc::FTStyleRun run;
      run.font("Liberation Sans");
      run.changeSize(14);
      run.setText("Section " + std::to_string(section) + " value " + std::to_string(line) +
                  ": measured 123.45 cd/m2, target 120.00 cd/m2, difference 2.9 %");
      d.addNewParagraph().addObject(run);
    }
    d.addNewParagraph().addObject(ftc::FTPicture(&d, chart, true, false));
  }
}

void BM_PaginateAndRTF30Pages(benchmark::State& state) {
  fw::testing::StartApplication("richtext-benchmark");  // fonts need the offscreen application
  ftc::FTDocument d;
  d.setTopMargin(0.8);
  Fill(d);
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.paginate());
    benchmark::DoNotOptimize(d.getRTF());
  }
  state.counters["pages"] = d.pageCount();
}

void BM_Paginate30Pages(benchmark::State& state) {
  fw::testing::StartApplication("richtext-benchmark");
  ftc::FTDocument d;
  d.setTopMargin(0.8);
  Fill(d);
  for (auto _ : state) benchmark::DoNotOptimize(d.paginate());
}

void BM_RTF30Pages(benchmark::State& state) {
  fw::testing::StartApplication("richtext-benchmark");
  ftc::FTDocument d;
  d.setTopMargin(0.8);
  Fill(d);
  for (auto _ : state) benchmark::DoNotOptimize(d.getRTF());
}

BENCHMARK(BM_PaginateAndRTF30Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paginate30Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RTF30Pages)->Unit(benchmark::kMillisecond);

}  // namespace

