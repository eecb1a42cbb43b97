// Figures of a grey ramp read through a loaded correction, against the
// calibration's target: the white's distance from the target white, how
// neutral the greys are, the fitted gamma and the lightness error against
// the target curve. The solver tests, the calibration-quality program and
// the application's flow-quality program judge a correction by them.
#pragma once

#include <vector>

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

// A reading: X, Y, Z with Y in cd/m².
struct Xyz {
  double X = 0, Y = 0, Z = 0;
};

// grey[i] was read at drives[i] (0..255, rising); the first is black (drive
// 0), the last white (255).
Figures Judge(const std::vector<Xyz>& grey, const std::vector<int>& drives, const Xyz& targetWhite,
              double targetGamma);

// The same for readings in any record of three doubles X, Y, Z (the
// library's xyzColor, the application's XYZColor).
template <class Colour>
Figures Judge(const std::vector<Colour>& grey, const std::vector<int>& drives, const Colour& targetWhite,
              double targetGamma) {
  std::vector<Xyz> readings;
  readings.reserve(grey.size());
  for (const Colour& c : grey) readings.push_back(Xyz{c.X, c.Y, c.Z});
  return Judge(readings, drives, Xyz{targetWhite.X, targetWhite.Y, targetWhite.Z}, targetGamma);
}

// The drives 0, 16, 32, ..., 255 of an n-level ramp (round(255 i / (n - 1))).
std::vector<int> RampDrives(int n);

}  // namespace grey_figures
