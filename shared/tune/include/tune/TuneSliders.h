// The mapping of the tuning sliders to the adjustments TavrelTune applies:
// the white-point temperature and tint positions to red, green and blue
// factors, the gamma position to a gamma shift and the brightness position
// to a brightness factor. Every screen that tunes by eye uses these.
#pragma once

#include <array>
#include <optional>

namespace TuneSliders {

// The neutral position of a white-point or gamma slider (range 0 … 100).
inline constexpr double kCentre = 50;

// Red, green and blue factors that move the sRGB white (x 0.313, y 0.329)
// by up to 0.01 in x (temperature) and in y (tint) either way over 0 … 100,
// 50 moving nothing; a position not given moves nothing. The largest factor
// is exactly 1. nullopt when the sRGB matrix cannot be built or inverted.
std::optional<std::array<double, 3>> WhitePointFactors(std::optional<double> temperature,
                                                       std::optional<double> tint);

// The gamma shift of a gamma slider position (0 … 100, 0 at 50) for base
// curves whose gamma lies in gammaMin … gammaMax: the left half lowers the
// gamma by up to (gammaMin − 0.5) / 2, the right half raises it by up to
// (4 − gammaMax) / 2. A gammaMin below 0.5 leaves the left half at 0, so
// that it never raises the gamma.
double GammaChange(double position, double gammaMin, double gammaMax);

// The brightness factor of a brightness position: position / maximum.
double BrightnessFactor(double position, double maximum);

}  // namespace TuneSliders
