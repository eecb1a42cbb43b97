// The world the engine's and the measuring windows' benchmarks and the flow
// quality program run in: the test world (test_world/world.h) on a
// description (the ready one-display description unless one is given; with
// or without the offscreen application), the application object, and the
// application's start-up of the plugin objects with the H colorimeter opened;
// the sim clock drives every wait.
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
  explicit BenchWorld(const std::string& description = "one-display.json", const std::string& applicationName = "")
      : app_(std::make_unique<App>()),
        world_(std::make_unique<test_world::World>(test_world::Options{.description = description,
                                                                       .application = !applicationName.empty(),
                                                                       .applicationName = applicationName,
                                                                       .app = app_.get(),
                                                                       .startUp = true})) {
    fw::SetClockSource(nullptr);
    if (!world_->ok()) return;
    Globals::OpenSensor(3);
    Globals::gSensor.Initialize(0, 0);
    sensorPresent_ = Globals::gSensor.DeviceIsPresent();
  }
  ~BenchWorld() {
    world_.reset();
    app_.reset();
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  // The start-up went through and the colorimeter answers.
  bool ok() const { return world_->ok() && sensorPresent_; }

 private:
  std::unique_ptr<App> app_;
  std::unique_ptr<test_world::World> world_;
  bool sensorPresent_ = false;
};

}  // namespace engine_bench
