// The white point at the display's presets: for every preset named in the
// main window's list (or once, at the current setting, in one-setting
// mode) the user is asked to select it on the display, then a full-screen
// black and a full-screen white patch are read. The display is measured
// without its calibration. The readings go unchanged into the result
// document's "osd" section.
//
// The body runs on the worker and takes the readings there; every piece of
// window work is a numbered UI step ("where" 0 … 5, "i" the preset of step
// 2). The worker posts a step and waits for exactly that step: the step's
// end resumes it only while it still waits for that step, so a prompt's
// button that has already let it go on cannot make a later step's wait end
// early, and no reading precedes the painting of its patch. A Cancel (the
// progress window's) stops the task: the waiting worker wakes stopped and
// returns at once, and no later step has any effect.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis_engine/Task.h"
#include "analysis_windows/wndPatch.h"
#include "colour/types.h"
#include "fw/color.h"

class OSDThread : public Task {
 public:
  std::vector<std::string> titles;
  std::vector<XYZColor> blacks, whites;
  std::optional<DeviceColor> patchNSColor;  // what the next step 3 shows

  // A reading of what the patch window shows now.
  XYZColor Measure();
  // The patch window's plain colour or its device colour set, repainted at
  // once, the worker asleep for `delayMs`, then a reading.
  XYZColor Measure(fw::Color colour, int64_t delayMs);
  XYZColor Measure(const DeviceColor& colour, int64_t delayMs);
  // The "osd" section of the run's result document (none: nothing).
  static void Report(const std::vector<std::string>& titles, const std::vector<XYZColor>& blacks,
                     const std::vector<XYZColor>& whites);

 protected:
  void Event_TaskRun() override;
  void Event_UpdateUI(const fw::Dictionary& arguments) override;

 private:
  // Posts step `where` (with `i` for step 2) and waits for it; false when
  // the task was stopped or the run was cancelled meanwhile.
  bool Post(int64_t where, int64_t i = -1);
  void Body();
  static std::vector<std::string> Rows();
};
