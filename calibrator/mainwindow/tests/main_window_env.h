// The main window tests' world: one virtual display of 1280 × 800 at scale 1
// with the plugin libraries and its display object as Globals::gGamma, a
// preference file in a folder of the test's own, a driven framework clock,
// scripted services and a recording application shell.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"

namespace main_window_test {

// The shell's answers, and a log of the calls the window made.
class RecordingShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool showErrors, bool second, int64_t port) override;
  bool SensorSupportsMonitor() override;
  void DoShowProjectorCalibrationInstructions() override;
  bool IsTapwiseCalibration() const override { return tapwise; }
  bool HasFinishedOpen() const override { return finishedOpen; }

  bool sensorReady = true;
  bool supportsMonitor = true;
  bool tapwise = false;
  bool finishedOpen = false;
  std::vector<std::string> calls;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes the window (its opening runs) and shows it; the start-up sheet
  // is skipped unless `withStartup`.
  void Open(bool withStartup = false);
  // Lets `ms` of the clock pass with the event loop running.
  void RunFor(int64_t ms);
  // The window as it shows now (scale 1: a pixel is a point).
  fw::Picture Render();
  fw::Color At(int x, int y) { return Render().Pixel(x, y); }
  // The index in stack of the window's current stage.
  int CurrentIndex() const;
  // Walks with the slide finished at every step (the stages at rest).
  void WalkTo(int index);
  // The stage the window shows at an index of stack.
  TavrelUI::OmbrixStageContainer& StageAt(int index) const { return *window->stack.at(index); }

  std::string folder_;
  RecordingShell shell;
  fw::ScriptedServices* services = nullptr;
  std::shared_ptr<ombrixMainWindow> window;
};

// "#RRGGBB" of a colour, for readable failures.
std::string Hex(fw::Color c);

// The stage at index i of the stage list: its breadcrumb text.
extern const char* const kStageTexts[8];

}  // namespace main_window_test
