// The world of the sheet's tests: the virtual displays with their list and
// records, the preference file, the driven clock, a recording shell and a
// small wizard window whose sheet makes probe pages, which record what is
// asked of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fw/controls.h"
#include "fw/window.h"
#include "mainwindow/MainWindowShell.h"
#include "test_world/world.h"
#include "wizardframe/WizardSheet.h"

namespace wizard_test {

// The calls made on probe pages, in order: "create 12", "kill 12",
// "set 12", "button 12 Next".
std::vector<std::string>& Calls();

class ProbePage : public WizardPage {
 public:
  void FinishCreateSelf(WizardSheet& sheet, int64_t index) override;
  bool OnKillActive() override;
  void OnSetActive() override;
};

// Puts a probe page maker at every index the sheet makes.
void RegisterProbes();

class RecordingShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool, bool, int64_t) override { return true; }
  bool SensorSupportsMonitor() override { return true; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return tapwise; }
  bool HasFinishedOpen() const override { return true; }
  void DoQuit(int) override { ++quits; }
  bool IsTapwiseRecal() const override { return tapwiseRecal; }
  bool IsTapwisePromptingForName() const override { return promptForName; }
  void DoRoomLightSwitch() override { ++roomLightSwitches; }
  bool DoingAmbientLight() const override { return ambient; }
  void RefreshInformation() override { ++refreshes; }
  void RefreshToolWindows() override { ++toolRefreshes; }
  bool IsQuitting() const override { return quitting; }

  bool tapwise = false, tapwiseRecal = false, promptForName = false, ambient = false, quitting = false;
  int quits = 0, roomLightSwitches = 0, refreshes = 0, toolRefreshes = 0;
};

// The application object: its beep is the system's, so it reaches the
// scripted services' transcript.
class BeepingApp : public test_world::TestApp {
 public:
  void DoBeep() override {
    ++beeps;
    fw::Beep();
  }
};

// A wizard window of the sheet, a Next and a Back button.
class ProbeWizard : public fw::Window {
 public:
  ProbeWizard();
  WizardSheet& sheet;
  fw::PushButton& next;
  fw::PushButton& back;
};

class WizardTest : public ::testing::Test {
 protected:
  virtual std::string Description() const { return "one-display.json"; }
  // Whether the world has a translations folder (World::UseTranslations).
  virtual bool Translations() const { return false; }
  void SetUp() override;
  void TearDown() override;

  // Opens the wizard window; its sheet.
  WizardSheet& Open();
  // The beeps in the transcript so far.
  size_t Beeps() const;
  test_world::World& world() { return *world_; }

  BeepingApp app_;
  RecordingShell shell_;
  std::unique_ptr<test_world::World> world_;
  std::shared_ptr<ProbeWizard> wizard_;
};

// The current display's record as that of a display calibrated before: none
// of page 12's new-display conditions holds.
void MakeDisplayKnown();

// Every shared member of the sheet and the page holders back at its start.
void ResetSharedState();

}  // namespace wizard_test
