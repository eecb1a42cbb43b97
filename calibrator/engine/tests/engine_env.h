// The world of the engine tests: the test world (test_world/world.h: a
// folder of its own with the XDG folders, so preferences, display records,
// history and profiles are the test's own, scripted message boxes, the test
// application whose modal windows, the error window, are answered by queued
// steps) on the virtual hardware of a sim description, the application's
// start-up of the plugin objects (both libraries, the callback object, the
// display list, the display records), the H colorimeter opened, the display
// being calibrated made a grey solver, and the sim clock driving every wait.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/CodeListTask.h"
#include "engine/HeadlessHost.h"
#include "fw/services.h"
#include "sim/sim.h"
#include "test_world/world.h"

namespace engine_test {

// The lists of the issue: a grey calibration, and the white-point iteration.
constexpr const char* kGreyList = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33";
constexpr const char* kWhitePointList = "0,17,54,56,7,10,19,21,20,98,22,23,24,112,95,58,19,84,77,67,18,29,33";

// The display of the ready one-display description ("model", "controls" and
// further keys can be replaced) and a description around it.
struct World {
  std::string model =
      R"("model": { "primaries": { "red": [0.640, 0.330], "green": [0.300, 0.600], "blue": [0.150, 0.060] },
                    "white": [0.3127, 0.3290], "black": 0.25, "peak": 160, "response": { "gamma": 2.2 },
                    "noise": { "sigma": 0.001, "seed": 7 } })";
  std::string controls = R"("controls": { "brightness": 100, "contrast": 100, "gains": [100, 100, 100] })";
  std::string colorimeter = R"({ "kind": "H", "serial": "00000001", "display": 1 })";
  int capacity = 256;      // table entries
  std::string extra;       // further top-level keys ("events": ...), with a leading comma
  std::string Description() const;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (or starts again) the world of this description with the
  // application's start-up. Fails the test when start-up fails.
  void StartWorld(const World& world);
  // The same with a whole description (other displays, several of them).
  void StartWorld(const std::string& description);
  // The display being calibrated made a grey solver (kGTCalG), as a
  // calibration window does before it makes its task.
  void MakeGreySolver();

  // Binds a task of the list to the host and runs it to its end (Continue
  // whenever it waits); the result.
  int64_t RunList(HeadlessHost& host, CodeListTask& task);
  int64_t RunList(const std::string& codes, HeadlessHost::Form form = HeadlessHost::Form::kClassic);

  // Answers the next error window with a step that keeps its message and
  // presses OK; TakeErrors returns the messages kept so far.
  void ExpectErrorWindow(int count = 1);
  std::vector<std::string> TakeErrors();
  // Answers the next question box with the button of that caption ("Yes",
  // OK; "No", Cancel), keeping its message; TakeQuestions returns them.
  void ExpectQuestion(const std::string& answer);
  std::vector<std::string> TakeQuestions();
  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const;

  // Saves the calibration of gGamma as the save stage does (the MV02 text,
  // SaveProfileToDisk with setSysProfile True); its status.
  int64_t Save(const std::string& name);
  // The path of the display's current profile ("" for none).
  std::string AssignedProfile() const;
  // The files of the user's profile folder, sorted.
  std::vector<std::string> ProfileFiles() const;
  std::string HistoryFolder() const;
  std::string RecordFolder() const;

  // Set by a subclass's constructor: the world has a translations folder,
  // so that the test can run in another language (world_->UseTranslations).
  bool translations_ = false;
  std::string folder_;
  std::shared_ptr<fw::ScriptedServices> services_;
  std::unique_ptr<test_world::World> world_;
  std::unique_ptr<class App> app_;
  std::shared_ptr<std::vector<std::string>> errors_ = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::vector<std::string>> questions_ = std::make_shared<std::vector<std::string>>();
};

// The names in a folder, sorted (none for a missing folder).
std::vector<std::string> Names(const std::string& folder);
std::string Read(const std::string& path);

}  // namespace engine_test
