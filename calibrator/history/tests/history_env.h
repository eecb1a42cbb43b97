// The world of the history tests: the test world (test_world/world.h: a
// folder of its own with the XDG folders, so the preference folder is the
// test's own, scripted services, the test application that answers modal
// windows from queued steps) on one virtual display with a virtual H
// colorimeter on it, with the two plugin libraries, the display list,
// Globals::gGamma and Globals::gSensor.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/services.h"
#include "globals/PluginClasses.h"
#include "test_world/world.h"

namespace history_test {

constexpr const char* kSensorSerial = "HS004711";
constexpr const char* kDisplayName = "Tavrel Sim 24-1";

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The history folder and the file of the display on this computer.
  std::string HistoryFolderPath() const;
  std::string HistoryFilePath() const;
  // The names in a folder, sorted ("" for a missing folder: none).
  static std::vector<std::string> Names(const std::string& folder);

  // Answers the next error window with a step that keeps its message and
  // presses OK; TakeErrors returns the messages kept so far.
  void ExpectErrorWindow();
  std::vector<std::string> TakeErrors();

  // A colour of distinct values for entry i.
  static plugins::XYZColor Colour(int i);
  // Writes a grey-only calibration record (process 1) with a 16-entry ramp.
  void WriteGreyRecord(int64_t process = 1);

  std::string folder_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::vector<plugins::XYZColor> ramp_;
  std::shared_ptr<std::vector<std::string>> errors_ = std::make_shared<std::vector<std::string>>();
  std::unique_ptr<test_world::World> world_;
};


}  // namespace history_test
