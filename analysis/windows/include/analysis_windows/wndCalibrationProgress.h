// The dark-calibration window: shown by the colorimeter wrapper while the
// sensor runs its dark calibration, so that the user sees why the program
// does not answer. It only informs: no button, no key, a fixed text.
#pragma once

#include <memory>

#include "analysis_windows/TestRunDialog.h"

class wndCalibrationProgress : public TestRunDialog {
 public:
  wndCalibrationProgress();

  // The one shared instance: the open window or a new one (hidden).
  static std::shared_ptr<wndCalibrationProgress> Instance();
  // Closes the open instance; nothing when there is none.
  static void CloseIfOpen();
};
