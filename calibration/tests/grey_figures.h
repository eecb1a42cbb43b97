// Figures of a grey ramp read through a loaded correction, against the
// calibration's target: the white's distance from the target white, how
// neutral the greys are, the fitted gamma and the lightness error against
// the target curve. The solver tests and the calibration-quality program
// judge a correction by them.
#pragma once

#include <vector>

#include "ColorTypes.h"

namespace grey_figures {

struct Figures {
  // CIEDE2000 of the white from the target white at the white's luminance.
  double white = 0;
  // Per level above black: CIEDE2000 of its a*b* against the measured white
  // (its own L* kept); with their mean and maximum.
  std::vector<double> neutral;
  double neutralMean = 0, neutralMax = 0;
  // Log-log least-squares slope of the black-subtracted relative luminance
  // over the levels whose drive lies in 0.1..0.9.
  double gamma = 0;
  // |L* - target L*| over the inner levels (black and white excluded), with
  // L* relative to the measured white and the target x^gamma running between
  // the measured black and white.
  double lightnessMean = 0, lightnessMax = 0;
};

// grey[i] was read at drives[i] (0..255, rising); the first is black (drive
// 0), the last white (255).
Figures Judge(const std::vector<xyzColor>& grey, const std::vector<int>& drives, const xyzColor& targetWhite,
              double targetGamma);

// The drives 0, 16, 32, ..., 255 of an n-level ramp (round(255 i / (n - 1))).
std::vector<int> RampDrives(int n);

}  // namespace grey_figures
