// The application as the gallery pages' main windows and stages see it: a
// colorimeter is selected and fits the display, no one-click run, and the
// start-up finished (or not yet, for the first-run pictures).
#pragma once

#include <cstdint>

#include "mainwindow/MainWindowShell.h"

namespace gallery {

class PageShell : public MainWindowShell {
 public:
  explicit PageShell(bool finishedOpen = true) : finishedOpen_(finishedOpen) {}
  bool SensorIsSelected(bool, bool, int64_t) override { return true; }
  bool SensorSupportsMonitor() override { return true; }
  void DoShowProjectorCalibrationInstructions() override {}
  bool IsTapwiseCalibration() const override { return false; }
  bool HasFinishedOpen() const override { return finishedOpen_; }

 private:
  bool finishedOpen_;
};

}  // namespace gallery
