// The world of the room-light sheet tests: the sheet tests' world with a
// room light and a colorimeter of its own, a shell that makes the
// colorimeter ready and records what the sheets ask of it, and an
// application object that counts beeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "globals/AppInterface.h"
#include "mainwindow/MainWindowShell.h"
#include "sheets_env.h"

namespace room_light_env {

class RecordingShell : public MainWindowShell {
 public:
  // Opens the colorimeter of gSensor's class; True when it answers.
  bool SensorIsSelected(bool showErrors, bool second, int64_t port) override;
  bool SensorSupportsMonitor() override { return true; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return false; }
  bool HasFinishedOpen() const override { return true; }
  void DoUpdateUtilityInfoFile() override { calls.push_back("DoUpdateUtilityInfoFile"); }

  std::vector<std::string> calls;
  int sensorChecks = 0;
};

// An application object that counts beeps.
using CountingApp = test_world::TestApp;

class RoomLightTest : public sheets_env::SheetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string DescriptionText() const override;

  // The virtual hardware again, with this room light and a colorimeter of
  // this kind ("X", "H"; "" none) on the display; gSensor of its class.
  void UseRoom(double lux, const std::string& kind);

  double lux = 30;
  std::string colorimeter = "X";

  RecordingShell shell;
  CountingApp app;
};

}  // namespace room_light_env
