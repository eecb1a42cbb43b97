// The newer measuring window on the virtual display, offscreen: how long a
// colour takes from SetColor until the screen sampler (what the virtual
// colorimeter reads) reports it, against the 2-tick settle the window
// grants; the same for the patch's redraw alone, without the settle; and
// one timer tick whose step does nothing. The sim clock drives the settle,
// so the figures are the painting and event work itself.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_world.h"
#include "engine/CoreSample.h"
#include "fw/ui_testing.h"
#include "globals/Placement.h"
#include "measuring/OmbrixCoreSampleDialog.h"

namespace {

// A step that does nothing.
class IdleTask : public CoreSample {
 public:
  int64_t Dispatch(int64_t& done) override {
    done = 0;
    return 0;
  }
};

// A window that covers the display with its patch.
class PatchWindow : public TavrelUI::OmbrixCoreSampleDialog {
 public:
  PatchWindow() : patch(Add<Patch>("patch", 0, 0, 1920, 1080)) {
    SetKind(fw::WindowKind::Borderless);
    mPatch = &patch;
  }
  Patch& patch;

 protected:
  void Opening() override { Utils::PositionDesktopWindowOnThisDevice(this, 0, 4); }
};

// The engine benchmarks' world with the test application's offscreen
// screens and screen sampler, and a window covering the display.
class World : public engine_bench::BenchWorld {
 public:
  World() : BenchWorld("one-display.json", "measuring-benchmark") {
    window = fw::NewWindow<PatchWindow>();
    window->mSampler = &task;
    window->Show();
    fw::testing::ProcessEvents();
  }
  ~World() {
    window->Close();
    window.reset();
  }

  IdleTask task;
  std::shared_ptr<PatchWindow> window;
};

World& TheWorld() {
  static World world;
  return world;
}

bool Sampled(fw::Color c) {
  const fw::Color seen = fw::testing::ScreenPixel(1, 960, 540);
  return seen.red == c.red && seen.green == c.green && seen.blue == c.blue;
}

// Cycles through colours that differ from the one before.
fw::Color Next(int i) { return fw::RGB(static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91), static_cast<uint8_t>(i * 13)); }

void BM_SetColorUntilSampled(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ok()) return state.SkipWithError("the application's start-up failed");
  int i = 1, late = 0;
  for (auto _ : state) {
    const fw::Color c = Next(i++);
    world.window->SetColor(c);
    while (!Sampled(c)) {
      ++late;
      fw::testing::ProcessEvents();
    }
  }
  // Passes of the event loop still needed after SetColor returned: 0 means
  // the colour was on the screen within the settle.
  state.counters["late"] = late;
}
BENCHMARK(BM_SetColorUntilSampled)->Unit(benchmark::kMicrosecond);

void BM_PatchRedrawUntilSampled(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ok()) return state.SkipWithError("the application's start-up failed");
  int i = 1, late = 0;
  for (auto _ : state) {
    const fw::Color c = Next(i++);
    world.window->patch.SetColor(c.red, c.green, c.blue);
    world.window->patch.Redraw();
    while (!Sampled(c)) {
      ++late;
      fw::testing::ProcessEvents();
    }
  }
  state.counters["late"] = late;
}
BENCHMARK(BM_PatchRedrawUntilSampled)->Unit(benchmark::kMicrosecond);

void BM_TickWithoutStep(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ok()) return state.SkipWithError("the application's start-up failed");
  for (auto _ : state) world.window->OnTimer();
}
BENCHMARK(BM_TickWithoutStep)->Unit(benchmark::kMicrosecond);

}  // namespace
