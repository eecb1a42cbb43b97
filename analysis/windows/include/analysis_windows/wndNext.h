// The Next prompt of a test run: "Measurement completed. Click Next to
// continue." and a Next button (the default: Return and Enter push it) that
// closes it and does nothing else. The main window closes it with the run's
// other windows.
#pragma once

#include <memory>

#include "analysis_windows/TestRunDialog.h"

class wndNext : public TestRunDialog {
 public:
  wndNext();
  static std::shared_ptr<wndNext> Instance();
  static void CloseIfOpen();

  fw::PushButton& Print;  // "Next"

 private:
  void Print_Action();
};

// The review of one grey level of the uniformity test over the patch
// window's results grid: "Review the results for the Screen Uniformity at
// Brightness Level 66%" and Next (the default button), which closes it. A
// new window for every level; Escape does nothing, there is no way to abort.
class wndNextUniformityResult : public TestRunDialog {
 public:
  wndNextUniformityResult();

  // The percentage of grey level k (0 … 3): (128 + k × 127 / 3) × 100 / 255
  // cut to a whole number (100, 83, 66, 50 from k = 3 down).
  static int64_t LevelPercent(int k);
  // The review sentence with "{IRE}" replaced by the percentage and "%".
  static std::string ReviewText(int64_t percent);

  fw::Label& UniformityText;
  fw::PushButton& Cancel;  // captioned "Next"

 private:
  void Cancel_Action();
};
