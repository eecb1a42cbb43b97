// The screen uniformity test: the luminance of the nine cells of a 3 × 3
// grid over the display at four grey levels (128, 170, 212, 255), each cell
// compared with the centre cell, the results shown on the patch window level
// by level (brightest first) and all 36 readings written to the result
// document. The worker only posts one request; the whole test runs on the
// main thread inside its handler, driven by modal prompts: the user puts the
// colorimeter on each lit cell in turn, and the cell's four readings follow.
//
// The display is measured without its calibration (identity table) and gets
// its calibrated curves back on every way out: the end, a Cancel at a
// placement prompt, an exception. A centre that reads no light gives every
// cell a difference of 0 (nothing divides by it).
#pragma once

#include <array>
#include <cstdint>

#include "analysis_document/ResultDocument.h"
#include "analysis_engine/Task.h"
#include "analysis_windows/wndPatch.h"
#include "colour/types.h"
#include "fw/color.h"

class UniformityThread : public Task {
 public:
  static constexpr int kCells = 9;
  static constexpr int kLevels = 4;
  static constexpr int kCentre = 4;
  // Grey value of level i (0 … 3): 128 + i × 127 / 3, the fraction dropped.
  static int Grey(int level);
  // The cell's difference from the centre in per cent; 0 when the centre's
  // luminance is not above 0.
  static double DifferencePercent(double luminance, double centre);

  // Shows the colour in the current cell (patchcolorNS, or the plain
  // patchcolor), repaints at once, waits `delayMs` on the fw clock and
  // reads the colorimeter.
  XYZColor Measure(const DeviceColor& colour, int64_t delayMs);
  XYZColor Measure(fw::Color colour, int64_t delayMs);
  // The luminances and differences of one level into the patch window's
  // results grid, and its IREStep.
  static void ShowUniformityResults(const std::array<double, kCells>& luminances,
                                    const std::array<double, kCells>& differences, int level);
  // The "uniformity" section of the run's result document (none: nothing).
  static void Report(const ResultDocument::UniformityLevels& readings);

 protected:
  void Event_TaskRun() override;
  void Event_UpdateUI(const fw::Dictionary& arguments) override;

 private:
  void RunTest();
};
