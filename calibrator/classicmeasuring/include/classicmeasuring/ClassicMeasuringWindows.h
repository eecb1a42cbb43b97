// The classic interface's measuring windows in their least form: the patch
// in the middle, the message line under it, Continue and Cancel. Each makes
// its task when it is made (the current display's calibration object made
// the solver the task needs first); FinishCreateSelf(mode) binds the task
// with the run variant and starts the run; DoModal answers 1 completed, 2
// cancelled, else the failing status. A completed run closes the window on
// the next pass of the event loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/CoreSampleDialog.h"
#include "engine/LuminancePanel.h"

class ClassicMeasuringWindow : public CoreSampleDialog {
 public:
  static constexpr int kWidth = 800, kHeight = 600;

  ClassicMeasuringWindow(const std::string& title);
  ~ClassicMeasuringWindow() override;

  // Binds the task with the mode and starts the run.
  void FinishCreateSelf(int64_t mode);

  int64_t mProgress = 0;  // the last percentage shown
  // The window's task (its list once FinishCreateSelf has bound it).
  const CoreSample* Task() const { return task_.get(); }

 protected:
  void Completed() override;
  void UpdateProgressBar(int64_t percent) override { mProgress = percent; }
  // The window's task; it lives as long as the window.
  std::unique_ptr<CoreSample> task_;
};

// The calibration window: the task of the calibration class the settings
// choose (as the classic window, so with the display-matching step), and
// the luminance panel the luminance tasks drive (in least form: its state
// only).
class CalibrateDialog : public ClassicMeasuringWindow, public LuminancePanel {
 public:
  CalibrateDialog();
  const std::string& ClassName() const { return className_; }

  void ShowLuminanceBar() override { luminanceBarShown = true; }
  void HideLuminanceBar() override { luminanceBarShown = false; }
  void ShowUpdateLuminance() override { updateShown = true; }
  void HideUpdateLuminance() override { updateShown = false; }
  void SetLevelDisplay(double value, int which) override { (which == 1 ? levelTarget : levelValue) = value; }
  void SetIcon(int /*icon*/) override {}
  void ShowCheckButton() override { checkShown = true; }
  void HideCheckButton() override { checkShown = false; }
  void SetCheckButtonBlack() override { checkBlack = true; }
  void SetCheckButtonWhite() override { checkBlack = false; }
  void UpdateLuminance() override;
  void ShowProgressBar() override { CoreSampleDialog::ShowProgressBar(); }

  bool luminanceBarShown = false, updateShown = false, checkShown = false, checkBlack = false;
  double levelTarget = 0, levelValue = 0;

 private:
  std::string className_;
};

// The profiling window (the Profile task on the grey solver).
class ProfileDialog : public ClassicMeasuringWindow {
 public:
  ProfileDialog();
};

// The pre-calibration and check windows have headers of their own.
#include "classicmeasuring/PreCalDialog.h"
#include "classicmeasuring/ValidateDialog.h"
