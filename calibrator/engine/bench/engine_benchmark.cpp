// One headless grey calibration on the virtual hardware: the run start, 30
// patches read through the virtual H colorimeter of libVomerix.so, the grey
// correction computed and loaded by libLumtra.so, the display record and the
// history written. The sim clock is driven, so the figure is the CPU time of
// the run itself, not its 300 ms ticks.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/App.h"
#include "engine/CodeListTask.h"
#include "engine/HeadlessHost.h"
#include "fw/clock.h"
#include "fw/services.h"
#include "globals/Globals.h"
#include "sim/sim.h"

namespace {

constexpr const char* kGreyList = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33";

// The application's start-up on the ready one-display description, in a
// temporary folder of its own.
class World {
 public:
  World() {
    folder_ = std::filesystem::temp_directory_path() / ("engine-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(std::filesystem::path(TAVREL_SOURCE_DIR) / "platform/sim/descriptions/one-display.json",
                               folder_ / "one-display.json", std::filesystem::copy_options::overwrite_existing);
    setenv("TAVREL_SIMULATION", (folder_ / "one-display.json").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    sim::Reset();
    fw::SetClockSource(nullptr);
    services_ = fw::ScriptedServices::Install();
    app_ = std::make_unique<App>();
    Globals::LoadPreferences();
    ok_ = Globals::Constructor();
    Globals::OpenSensor(3);
    Globals::gSensor.Initialize(0, 0);
    Globals::gGammaTracker.ReplaceCurrent(1);  // the grey solver
    Globals::RefreshGammaObject();
  }
  ~World() {
    Globals::Destructor();
    Globals::gGamma = plugins::Lumtra();
    Globals::gRBA.reset();
    app_.reset();
    fw::ScriptedServices::Uninstall();
    std::filesystem::remove_all(folder_);
  }
  bool ok() const { return ok_; }

 private:
  std::filesystem::path folder_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::unique_ptr<App> app_;
  bool ok_ = false;
};

void BM_HeadlessGreyCalibration(benchmark::State& state) {
  World world;
  if (!world.ok()) {
    state.SkipWithError("the application's start-up failed");
    return;
  }
  const std::vector<Enums::eCS> codes = CodeListTask::ParseCodes(kGreyList);
  for (auto _ : state) {
    CodeListTask task(codes);
    HeadlessHost host;
    host.Bind(task, 0);
    for (bool ended = host.Run(); !ended;) ended = host.Continue();
    if (host.Result() != 1) {
      state.SkipWithError("the calibration did not complete");
      break;
    }
    benchmark::DoNotOptimize(task.mWhitePoint);
  }
}
BENCHMARK(BM_HeadlessGreyCalibration)->Unit(benchmark::kMillisecond);

}  // namespace
