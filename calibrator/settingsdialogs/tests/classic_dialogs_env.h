// The world of the classic value dialogs' tests: the dialog tests' world
// (two virtual displays, the start-up's display list, gGamma the current
// display's calibration object) with an application object that counts its
// beeps and a shell whose colorimeter check finds no colorimeter: it counts
// the checks and shows "No sensor was selected" in a message box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs_test/dialog_env.h"
#include "fw/window.h"
#include "mainwindow/MainWindowShell.h"

namespace classic_dialogs_test {

class BeepingApp : public dialogs_test::FakeApp {
 public:
  void DoBeep() override { ++beeps; }
  fw::Window* MainAppWindow() const override { return wizard; }
  int beeps = 0;
  fw::Window* wizard = nullptr;  // the classic wizard window, when a test sets one
};

class NoColorimeterShell : public MainWindowShell {
 public:
  bool SensorIsSelected(bool showErrors, bool second, int64_t port) override;
  bool SensorSupportsMonitor() override { return false; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return false; }
  bool HasFinishedOpen() const override { return true; }
  int checks = 0;
};

class ClassicDialogTest : public dialogs_test::DialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues the answer of the next modal window: `step` runs inside its
  // modal loop, with the window as the dialog class T.
  template <class T>
  static void WhenShown(std::function<void(T&)> step) {
    QueueModal([step](fw::Window& w) {
      auto* dialog = dynamic_cast<T*>(&w);
      ASSERT_NE(dialog, nullptr) << "another window came up modally";
      step(*dialog);
    });
  }
  static void QueueModal(std::function<void(fw::Window&)> step);
  // The message of the next error window, which is then closed; "" until shown.
  std::shared_ptr<std::string> ExpectErrorWindow();
  // The texts of the message boxes shown since the last call.
  std::vector<std::string> TakeMessages();
  // How many of the program's windows are open.
  static int OpenWindows();

  BeepingApp app_;
  NoColorimeterShell shell_;
};

}  // namespace classic_dialogs_test
