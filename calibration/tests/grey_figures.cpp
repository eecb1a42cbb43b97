/*
 * Judges a grey ramp in a single pass over its readings, using Little CMS for Lab and CIEDE2000.
 * The white is compared with the target white, but the greys with the measured white, so an error
 * of the white is not counted again in every grey. The same loop gathers the sums for the gamma
 * fit.
 */
#include "grey_figures.h"

#include <lcms2.h>

#include <cmath>

namespace grey_figures {

namespace {

// Dividing by the reference's Y puts the reference itself at L* 100 with a* and b* 0.
cmsCIELab LabOf(const Xyz& c, const Xyz& reference) {
  const cmsCIEXYZ white{reference.X / reference.Y, 1.0, reference.Z / reference.Y};
  const cmsCIEXYZ v{c.X / reference.Y, c.Y / reference.Y, c.Z / reference.Y};
  cmsCIELab lab;
  cmsXYZ2Lab(&white, &lab, &v);
  return lab;
}

double LStar(double relativeY) {
  const cmsCIEXYZ white{1, 1, 1}, v{relativeY, relativeY, relativeY};
  cmsCIELab lab;
  cmsXYZ2Lab(&white, &lab, &v);
  return lab.L;
}

double DeltaE(const cmsCIELab& a, const cmsCIELab& b) { return cmsCIE2000DeltaE(&a, &b, 1, 1, 1); }

}  // namespace

Figures Judge(const std::vector<Xyz>& grey, const std::vector<int>& drives, const Xyz& targetWhite,
              double targetGamma) {
  Figures f;
  const size_t n = grey.size();
  // Without an inner level, or with unmatched drives, the figures stay 0 and neutral stays empty.
  if (n < 3 || drives.size() != n) return f;
  const Xyz& black = grey.front();
  const Xyz& white = grey.back();
  // Takes on the measured luminance, so that only the colour counts.
  const Xyz target{targetWhite.X / targetWhite.Y * white.Y, white.Y, targetWhite.Z / targetWhite.Y * white.Y};
  f.white = DeltaE(LabOf(white, target), cmsCIELab{100, 0, 0});

  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int fitted = 0;
  for (size_t i = 1; i < n; ++i) {
    const cmsCIELab lab = LabOf(grey[i], white);
    f.neutral.push_back(DeltaE(lab, cmsCIELab{lab.L, 0, 0}));
    f.neutralMean += f.neutral.back() / (n - 1);
    f.neutralMax = std::fmax(f.neutralMax, f.neutral.back());

    const double x = drives[i] / 255.0;
    const double rel = (grey[i].Y - black.Y) / (white.Y - black.Y);
    // Admits drives 26 to 229; the logarithm needs rel above 0.
    if (x >= 0.1 && x <= 0.9 && rel > 0) {
      const double lx = std::log(x), ly = std::log(rel);
      sx += lx, sy += ly, sxx += lx * lx, sxy += lx * ly;
      ++fitted;
    }
    if (i + 1 < n) {
      const double wantY = black.Y + (white.Y - black.Y) * std::pow(x, targetGamma);
      const double dl = std::fabs(LStar(grey[i].Y / white.Y) - LStar(wantY / white.Y));
      f.lightnessMean += dl / (n - 2);
      f.lightnessMax = std::fmax(f.lightnessMax, dl);
    }
  }
  // Readings that follow x^2.2 exactly give 2.2.
  if (fitted >= 2) f.gamma = (fitted * sxy - sx * sy) / (fitted * sxx - sx * sx);
  return f;
}

// For n = 17, level 1 is round(15.94) = 16.
std::vector<int> RampDrives(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<int>(std::lround(255.0 * i / (n - 1))));
  return v;
}

}  // namespace grey_figures
