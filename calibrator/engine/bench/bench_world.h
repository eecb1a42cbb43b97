// The world the engine's and the measuring windows' benchmarks run in: the
// test world (test_world/world.h) on the ready one-display description
// (with or without the offscreen application), the application object, and
// the application's start-up of the plugin objects with the H colorimeter
// opened; the sim clock drives every wait.
#pragma once

#include <memory>
#include <string>

#include "app/App.h"
#include "fw/clock.h"
#include "globals/Globals.h"
#include "test_world/world.h"

namespace engine_bench {

class BenchWorld {
 public:
  explicit BenchWorld(const std::string& applicationName = "")
      : app_(std::make_unique<App>()),
        world_(std::make_unique<test_world::World>(test_world::Options{.description = "one-display.json",
                                                                       .application = !applicationName.empty(),
                                                                       .applicationName = applicationName,
                                                                       .app = app_.get(),
                                                                       .startUp = true})) {
    fw::SetClockSource(nullptr);
    if (!world_->ok()) return;
    Globals::OpenSensor(3);
    Globals::gSensor.Initialize(0, 0);
  }
  ~BenchWorld() {
    world_.reset();
    app_.reset();
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  bool ok() const { return world_->ok(); }

 private:
  std::unique_ptr<App> app_;
  std::unique_ptr<test_world::World> world_;
};

}  // namespace engine_bench
