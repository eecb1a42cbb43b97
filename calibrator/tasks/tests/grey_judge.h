// How a calibrated virtual display's grey measures up, judged from outside
// the application: the saved profile's video-card gamma, decoded from the
// file, loaded into the virtual display's table; a grey ramp of 17 levels
// shown on the whole display and read with the application's colorimeter
// (the display type its runs read with); the figures of grey_figures.h
// against the target white and gamma. The flow-quality program and the
// tests of the calibration flows judge a saved calibration by it; and the
// same grey against a curve file's tone curve, at the curve's own points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "globals/PluginClasses.h"
#include "grey_figures.h"

namespace grey_judge {

constexpr int kLevels = 17;

// Loads the vcgt of the profile file into the display's table, sampled at
// the display's table size. An error text when the file cannot be read, has
// no usable vcgt, or the display is unknown; "" on success.
std::string LoadProfileTable(uint32_t display, const std::string& profilePath);

// The ramp shown on the display through the table it holds, read with
// Globals::gSensor; nullopt when a reading fails. Readings in cd/m².
std::optional<grey_figures::Figures> JudgeGrey(uint32_t display, const plugins::XYZColor& targetWhite,
                                               double targetGamma);

// A curve file (.crv) whose three tone curves are the same n points, point i
// the output at input i / (n - 1) (0..1): the file format's table form, n
// 16-bit entries per curve. An error text when it cannot be written, ""
// otherwise.
std::string WriteCurveFile(const std::string& path, const std::vector<double>& points);

// The grey at a curve's points against the curve.
struct CurveFigures {
  std::vector<int> drives;         // round(255 i / (n - 1)), one per point
  std::vector<double> measured;    // (Y - black Y) / (white Y - black Y)
  std::vector<double> target;      // the curve at drive / 255, straight lines between its points
  double mean = 0, max = 0;        // |measured - target| over the inner points
  int worst = 0;                   // the inner point of the largest difference
};

// The curve's points shown through the table the display holds, read with
// Globals::gSensor; nullopt when a reading fails or the curve has fewer than
// 3 points.
std::optional<CurveFigures> JudgeCurve(uint32_t display, const std::vector<double>& points);

}  // namespace grey_judge
