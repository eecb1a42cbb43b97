/*
 * Fills the HSL and Lab value holders; the RGB conversion stores hue in degrees and saturation and
 * lightness as percentages.
 */
#include "proofviews/ColourValues.h"

void HSLColor::Assign(float hue, float saturation, float lightness) {
  H = hue;
  S = saturation;
  L = lightness;
}

double HSLColor::fMax(const double& x, const double& y, const double& z) {
  double m = y < x ? x : y;
  if (z > m) m = z;
  return m;
}

double HSLColor::fMin(const double& x, const double& y, const double& z) {
  double m = x < y ? x : y;
  if (m > z) m = z;
  return m;
}

void HSLColor::ConvertFromRGBColor(fw::Color colour) {
  constexpr double kScale = 0.00392156862745098;  // 1 / 255
  const double r = colour.red * kScale, g = colour.green * kScale, b = colour.blue * kScale;
  const double max = fMax(r, g, b), min = fMin(r, g, b);
  const double lightness = (max + min) / 2.0;
  // Greys keep hue and saturation at 0: without a spread between max and min, the divisions below
  // would divide by zero.
  double hue = 0.0, saturation = 0.0;
  if (max != min) {
    saturation = lightness < 0.5 ? (max - min) / (max + min) : (max - min) / (2.0 - max - min);
    const double k = 1.0 / (max - min);
    const double dr = (max - r) * k, dg = (max - g) * k, db = (max - b) * k;
    // Exact comparisons: on a shared maximum red's rule wins, then green's.
    if (r == max) hue = db - dg;
    else if (g == max) hue = 2.0 + dr - db;
    else hue = 4.0 + dg - dr;
    // Sixths of the circle become degrees, and negative ones wrap. RGB(255, 0, 128) gives db - dg
    // of about 0.498 - 1 = -0.502, so -30.1, stored as 329.9.
    hue *= 60.0;
    if (hue < 0.0) hue += 360.0;
  }
  H = static_cast<float>(hue);
  S = static_cast<float>(100.0 * saturation);
  L = static_cast<float>(100.0 * lightness);
}

void LabColor2::Assign(float lightness, float aStar, float bStar) {
  L = lightness;
  a = aStar;
  b = bStar;
}
