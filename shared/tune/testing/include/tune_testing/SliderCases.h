// The tuning sliders' mapping as one table of cases: every screen that tunes
// by eye runs these through its own sliders, and the mapping's own test runs
// them through TuneSliders, so that the screens cannot drift apart.
#pragma once

#include <optional>

namespace tune_testing {

// White-point positions (temperature / x, tint / y) and the red, green and
// blue factors they give (within 0.0015).
struct WhitePointCase {
  double temperature, tint, red, green, blue;
};
inline constexpr WhitePointCase kWhitePointCases[] = {
    {50, 50, 1, 1, 1},          {100, 50, 1.000, 0.871, 0.871}, {0, 50, 0.860, 1.000, 1.000},
    {50, 100, 0.917, 1.000, 0.911}, {50, 0, 0.993, 0.909, 1.000},
};

// Gamma positions for base curves of a gamma range and the shift they give.
struct GammaCase {
  double gammaMin, gammaMax, position, change;
};
inline constexpr GammaCase kGammaCases[] = {
    {1.0, 2.2, 0, -0.25}, {1.0, 2.2, 50, 0}, {1.0, 2.2, 100, 0.9}, {1.0, 1.2, 100, 1.4}, {0.3, 2.2, 0, 0},
};

// Brightness positions (of a maximum) and their factors.
struct BrightnessCase {
  double position, maximum, factor;
};
inline constexpr BrightnessCase kBrightnessCases[] = {{50, 100, 0.5}, {75, 100, 0.75}, {100, 100, 1.0}};

}  // namespace tune_testing
