// The least form of the classic interface's measuring windows, which the
// profiling window still has: the patch in the middle, the message line
// under it, Continue and Cancel. Each makes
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

// The profiling window (the Profile task on the grey solver).
class ProfileDialog : public ClassicMeasuringWindow {
 public:
  ProfileDialog();
};

// The calibration, pre-calibration and check windows have headers of their own.
#include "classicmeasuring/CalibrateDialog.h"
#include "classicmeasuring/PreCalDialog.h"
#include "classicmeasuring/ValidateDialog.h"
