/*
 * Turns slider positions into the numbers the tuning engine applies, working from its arguments
 * alone. White-point positions shift the sRGB white, which then goes through XYZ and the inverted
 * sRGB matrix to become three channel factors. Gamma and brightness need only arithmetic on the
 * position.
 */
#include "tune/TuneSliders.h"

#include <algorithm>

#include "colour/conversions.h"
#include "colour/matrix.h"

namespace TuneSliders {

namespace {

// Up to 0.01 of chromaticity either way over the slider's range.
double Shift(std::optional<double> position) {
  if (!position) return 0.0;
  // Position 100 gives 0.01 and position 25 gives −0.005.
  return ((*position - kCentre) / kCentre * 0.02) / 2.0;
}

}  // namespace

std::optional<std::array<double, 3>> WhitePointFactors(std::optional<double> temperature,
                                                       std::optional<double> tint) {
  LCMS::cmsCIExyY white;
  LCMS::cms_sRGB_White(white);
  LCMS::cmsCIExyYTRIPLE primaries;
  LCMS::cms_sRGB_Primaries(primaries);
  LCMS::MAT3 toXYZ, toRGB;
  if (!LCMS::cmsBuildRGB2XYZtransferMatrix(toXYZ, white, primaries)) return std::nullopt;
  if (!LCMS::MAT3inverse(toXYZ, toRGB)) return std::nullopt;

  LCMS::cmsCIExyY shifted = white;
  shifted.x += Shift(temperature);
  shifted.y += Shift(tint);
  LCMS::cmsCIEXYZ xyz;
  LCMS::cmsxyY2XYZ(xyz, shifted);
  LCMS::VEC3 target, rgb;
  LCMS::VEC3init(target, xyz.X, xyz.Y, xyz.Z);
  LCMS::MAT3eval(rgb, toRGB, target);

  // Dividing by the largest moves the white by lowering channels, not by raising one above its
  // base.
  const double largest = std::max({rgb.n(0), rgb.n(1), rgb.n(2)});
  std::array<double, 3> factors{};
  for (int c = 0; c < 3; ++c) factors[static_cast<size_t>(c)] = rgb.n(c) / largest;
  // The division leaves the largest at 1 already; set it exactly.
  for (int c = 0; c < 3; ++c)
    if (rgb.n(c) == largest) factors[static_cast<size_t>(c)] = 1.0;
  return factors;
}

double GammaChange(double position, double gammaMin, double gammaMax) {
  double d = (position - kCentre) / kCentre / 2.0;
  // Position 0 with gammaMin 1.0 gives 0.5 × −0.5 = −0.25.
  if (d < 0) d = std::max(gammaMin - 0.5, 0.0) * d;
  if (d > 0) d = (4.0 - gammaMax) * d;
  return d;
}

double BrightnessFactor(double position, double maximum) { return position / maximum; }

}  // namespace TuneSliders
