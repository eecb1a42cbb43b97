// The modal sheet over a 1280 x 768 toolkit window at scale 1 and 2: ShowIn
// (the window's snapshot, its blur and veil, the content's picture), and one
// paint of the sheet during the slide-in (the backdrop and the content's
// picture with its shadow), drawn into a picture of the window's size.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_world.h"
#include "fw/clock.h"
#include "fw/events.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "fw/thread.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/modal.h"
#include "toolkit/window.h"

namespace {

class BusyWindow : public TavrelUI::OmbrixWindow {
 public:
  BusyWindow() {
    SetBounds(fw::Rect{0, 0, 1280, 768});
    for (int i = 0; i < 10; ++i) Add<TavrelUI::OmbrixButton>("button", 40 + (i % 5) * 240, 40 + (i / 5) * 80, 180, 38);
    auto& panel = Add<TavrelUI::OmbrixContainer>("panel", 40, 260, 560, 440);
    panel.SetHasShadow(true);
  }
};

class Content : public TavrelUI::OmbrixModalContainer {
 public:
  Content() {
    SetBounds(fw::Rect{0, 0, 520, 360});
    Add<TavrelUI::OmbrixButton>("ok", 380, 300, 120, 38);
  }
};

std::shared_ptr<BusyWindow> OpenWindow(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  auto window = fw::NewWindow<BusyWindow>();
  window->SetLeft(scale == 1 ? 0 : 1440);
  window->Show();
  fw::DoEvents();
  if (window->ScaleFactor() != scale) state.SkipWithError("the window is not on a display of that scale");
  return window;
}

void BM_SheetShowIn(benchmark::State& state) {
  toolkit_bench::UseBenchWorld("toolkit-sheet-bench");
  auto services = fw::ScriptedServices::Install();
  services->reduceMotion = true;  // the slides end at once, so each sheet goes quickly
  auto window = OpenWindow(state);
  for (auto _ : state) {
    TavrelUI::OmbrixModal* sheet =
        TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::make_unique<Content>()), window.get());
    state.PauseTiming();
    fw::AllowEventsFor(2);
    sheet->Close();
    fw::AllowEventsFor(2);
    state.ResumeTiming();
  }
  window->Close();
  fw::DoEvents();
  fw::ScriptedServices::Uninstall();
}
BENCHMARK(BM_SheetShowIn)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SheetPaintDuringSlide(benchmark::State& state) {
  toolkit_bench::UseBenchWorld("toolkit-sheet-bench");
  fw::SetClockSource(std::make_shared<fw::DrivenClock>(0));
  auto services = fw::ScriptedServices::Install();
  auto window = OpenWindow(state);
  TavrelUI::OmbrixModal* sheet =
      TavrelUI::OmbrixModal::ShowIn(std::make_unique<TavrelUI::OmbrixModal>(std::make_unique<Content>()), window.get());
  fw::Thread::Sleep(150);  // the clock stands still here, in the middle of the slide
  fw::DoEvents();
  fw::Picture picture = window->BitmapForCaching(window->Width(), window->Height());
  for (auto _ : state) {
    sheet->DrawInto(picture.GetGraphics(), 0, 0);
    benchmark::DoNotOptimize(picture.Pixel(100, 80));
  }
  window->Close();
  fw::DoEvents();
  fw::ScriptedServices::Uninstall();
  fw::SetClockSource(nullptr);
}
BENCHMARK(BM_SheetPaintDuringSlide)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
