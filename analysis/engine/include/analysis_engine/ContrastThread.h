// The white luminance and contrast test: the user sets the display's
// brightness to 0, 25, 50, 75 and 100 % when asked, and at each step a
// black and a white full-screen patch are read, with the display's
// calibration off. The worker only posts one request; the whole test runs
// on the main thread inside its handler, between modal prompts. The
// prompt's Cancel ends it with nothing written; the calibration comes back
// however it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis_engine/Task.h"
#include "analysis_windows/wndPatch.h"
#include "colour/types.h"
#include "fw/color.h"

class ContrastThread : public Task {
 public:
  static constexpr int kBrightnessSteps = 5;
  std::vector<XYZColor> blacks, whites;
  std::optional<DeviceColor> patchNSColor;

  XYZColor Measure();
  XYZColor Measure(fw::Color colour, int64_t delayMs);
  XYZColor Measure(const DeviceColor& colour, int64_t delayMs);
  // The "contrast" section of the run's result document (none: nothing).
  static void Report(const std::vector<XYZColor>& blacks, const std::vector<XYZColor>& whites);

 protected:
  void Event_TaskRun() override;
  void Event_UpdateUI(const fw::Dictionary& arguments) override;

 private:
  void RunTest();
};
