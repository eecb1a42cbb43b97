// The measuring tests' world: the engine tests' world (virtual hardware,
// the application's start-up, the grey solver on the display being
// calibrated), a minimal concrete newer measuring window (a 300 x 300 patch
// in the middle of the window, so that on a display it covers it lies under
// the colorimeter, and the progress panel at the top left) that records the
// events the base raised, and a task that runs a script of steps.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/CoreSample.h"
#include "engine_env.h"
#include "measuring/OmbrixCoreSampleDialog.h"
#include "measuring/calibrationProgressContainer.h"

namespace measuring_test {

class TestOmbrixDialog : public TavrelUI::OmbrixCoreSampleDialog {
 public:
  static constexpr int kPatchSize = 300;

  // Covers the display being calibrated when it opens, as the measuring
  // windows do, unless `cover` is false (then 800 x 600).
  explicit TestOmbrixDialog(bool cover = true);

  Patch& patch;
  calibrationProgressContainer& panel;

  // "Opening", "Completed timer 1", "Canceled 747", "UpdateProgressBar 3 12",
  // "ReturnPressed", "TellColorimeter r,g,b (patch r,g,b)".
  std::vector<std::string> events;
  // The same record, kept by whoever holds it after the window is gone.
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::function<void()> whenCanceled;

 protected:
  void Opening() override;
  void Event_Completed() override;
  void Event_Canceled() override;
  void Event_UpdateProgressBar(int64_t current, int64_t maximum) override;
  void Event_ReturnPressed() override;
  void TellColorimeter(fw::Color c) override;
  void Event_Resized() override;

 private:
  void LayOut();
  void Note(const std::string& event);
  bool cover_;
};

// The application of a one-click run: its quit is only counted, so that the
// world lives on after it.
class QuitCountingApp : public App {
 public:
  void QuitFramework(int exitCode) override { quits.push_back(exitCode); }
  std::vector<int> quits;
};

// A task whose Dispatch runs the next step of its script (0 and nothing once
// the script is used up), counting its calls.
class ScriptedTask : public CoreSample {
 public:
  using Step = std::function<int64_t(int64_t& done)>;
  std::vector<Step> steps;
  int dispatches = 0;
  int64_t Dispatch(int64_t& done) override;
};

class MeasuringTest : public engine_test::EngineTest {
 protected:
  void TearDown() override;
  // A new test window bound to the task (FinishCreateSelf with mode 0).
  std::shared_ptr<TestOmbrixDialog> Open(CoreSample& task, bool cover = false);
  // Lets the driven clock run `ticks` sixtieths of a second with events.
  static void Wait(int64_t ticks);
};

// "r,g,b".
std::string ColorText(fw::Color c);
// A press of a button as a user makes it: the pointer leaves and comes onto
// the button (so the button sees it arrive), then clicks its middle.
void PressAsUser(fw::Control& button);
// The text of a sim description in platform/sim/descriptions.
std::string Description(const std::string& name);

}  // namespace measuring_test
