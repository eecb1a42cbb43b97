// The main window tests' world: the test world (test_world/world.h) on one
// virtual display of 1280 × 800 at scale 1, with the plugin libraries and its
// display object as Globals::gGamma, the preference file in the world's
// folder, the driven framework clock, scripted services and a recording
// application shell.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/picture.h"
#include "fw/services.h"
#include "mainwindow/AppDialog.h"
#include "mainwindow/MainWindowShell.h"
#include "mainwindow/ombrixMainWindow.h"
#include "test_world/world.h"

namespace main_window_test {

// The shell's answers, and a log of the calls the window made.
class RecordingShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool showErrors, bool second, int64_t port) override;
  bool SensorSupportsMonitor() override;
  void DoShowProjectorCalibrationInstructions() override;
  bool IsTapwiseCalibration() const override { return tapwise; }
  bool HasFinishedOpen() const override { return finishedOpen; }

  // The routing's hand-offs: recorded; the classic wizard is the real
  // least-form window, the analysis launcher the real one.
  void DoQuit(int exitCode) override;
  bool IsQuitting() const override { return quitting; }
  bool IsTapwiseRecal() const override { return tapwiseRecal; }
  void DoTestAndInstallDefaultSoftProofProfiles() override { calls.push_back("install soft-proof profiles"); }
  void DoViewSoftProof(bool unused) override;
  AppDialog* ClassicWizard() const override { return wizard.get(); }
  AppDialog* NewClassicWizard() override;
  bool ClassicWizardExists() const override { return wizardExists; }
  void SetClassicWizardExists(bool exists) override { wizardExists = exists; }
  void ClassicWizardClosed(AppDialog& closed) override;
  void GoDisplayAnalysis(fw::Window& mainWindow) override;

  bool sensorReady = true;
  bool supportsMonitor = true;
  bool tapwise = false;
  bool finishedOpen = false;
  bool quitting = false;
  bool tapwiseRecal = false;
  bool wizardExists = false;
  std::shared_ptr<AppDialog> wizard;
  // The window ClassicWizardClosed shows again (App.AppDialogOmbrix).
  fw::Window* mainWindow = nullptr;
  // Runs inside DoViewSoftProof, while the soft-proof window would be up.
  std::function<void()> whileSoftProofShown;
  std::vector<std::string> calls;
};

class MainWindowTest : public ::testing::Test {
 protected:
  // The simulation's description; one display unless a fixture says more.
  virtual const char* Description() const;
  // The world's options: that description, the driven clock, the display
  // list and the preference file.
  virtual test_world::Options WorldOptions() const;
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
  std::unique_ptr<test_world::World> world_;
};

// Three displays side by side, the first the main one.
extern const char* const kThreeDisplays;

// "#RRGGBB" of a colour, for readable failures.
std::string Hex(fw::Color c);

// The stage at index i of the stage list: its breadcrumb text.
extern const char* const kStageTexts[8];

}  // namespace main_window_test
