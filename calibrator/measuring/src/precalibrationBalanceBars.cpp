// The balance bars of the pre-calibration target panel: the small solver,
// the rescaling of the primaries to a white, and the paint of the three bars
// and the tolerance zone on Canvas1.
#include <algorithm>
#include <cmath>

#include "fw/picture.h"
#include "measuring/precalibrationTargetContainer.h"

namespace {

using XYZColor = precalibrationTargetContainer::XYZColor;

// k0 × red + k1 × green + k2 × blue = white, then each primary times its k.
void ScaleToWhite(XYZColor& red, XYZColor& green, XYZColor& blue, const XYZColor& white) {
  std::vector<double> rowX{red.X, green.X, blue.X, white.X};
  std::vector<double> rowY{red.Y, green.Y, blue.Y, white.Y};
  std::vector<double> rowZ{red.Z, green.Z, blue.Z, white.Z};
  std::vector<double> k(3);
  precalibrationTargetContainer::Solve3x3(rowX, rowY, rowZ, k);
  red.X *= k[0];
  green.X *= k[1];
  blue.X *= k[2];
  red.Y *= k[0];
  green.Y *= k[1];
  blue.Y *= k[2];
  red.Z *= k[0];
  green.Z *= k[1];
  blue.Z *= k[2];
}

}  // namespace

void precalibrationTargetContainer::Solve3x3(std::vector<double>& row0, std::vector<double>& row1,
                                             std::vector<double>& row2, std::vector<double>& result) {
  for (std::vector<double>* row : {&row0, &row1, &row2})
    for (int j = 1; j <= 3; ++j) (*row)[j] /= (*row)[0];
  for (std::vector<double>* row : {&row1, &row2})
    for (int j = 1; j <= 3; ++j) (*row)[j] -= row0[j];
  for (std::vector<double>* row : {&row1, &row2})
    for (int j = 2; j <= 3; ++j) (*row)[j] /= (*row)[1];
  for (int j = 2; j <= 3; ++j) row2[j] -= row1[j];
  result[2] = row2[3] / row2[2];
  result[1] = row1[3] - result[2] * row1[2];
  result[0] = (row0[3] - result[2] * row0[2]) - result[1] * row0[1];
}

void precalibrationTargetContainer::PreconditionPhosphors(XYZColor& red, XYZColor& green, XYZColor& blue,
                                                          XYZColor white) {
  ScaleToWhite(red, green, blue, white);
}

void precalibrationTargetContainer::ScalePhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white) {
  ScaleToWhite(red, green, blue, white);
}

void precalibrationTargetContainer::SetToleranceZone(int64_t, int64_t, int64_t, int64_t) {}

void precalibrationTargetContainer::Canvas1_Paint(fw::Canvas& canvas, fw::Graphics& g,
                                                  const std::vector<fw::Rect>&) {
  if (mWithinTolerance == -1) return;
  const int64_t left = 0, top = 0, W = canvas.Width(), H = canvas.Height();
  const int64_t bottom = top + H - 1;

  PreconditionPhosphors(mScaledRed, mScaledGrn, mScaledBlu, mWhiteColor);
  ScalePhosphors(mScaledRed, mScaledGrn, mScaledBlu, mTargetWhite);

  // Each channel's present level relative to what the target needs.
  std::vector<double> rowX{mScaledRed.X, mScaledGrn.X, mScaledBlu.X, mWhiteColor.X};
  std::vector<double> rowY{mScaledRed.Y, mScaledGrn.Y, mScaledBlu.Y, mWhiteColor.Y};
  std::vector<double> rowZ{mScaledRed.Z, mScaledGrn.Z, mScaledBlu.Z, mWhiteColor.Z};
  std::vector<double> x(3);
  Solve3x3(rowX, rowY, rowZ, x);
  const double avg = (x[0] + x[1] + x[2]) / 3.0;
  const double levels[3] = {x[0] / avg, x[1] / avg, x[2] / avg};
  // Primaries not yet measured, or levels without a finite mean, have no
  // bars to show; the zone is drawn all the same.
  const bool drawBars =
      std::isfinite(avg) && std::all_of(std::begin(levels), std::end(levels), [](double n) { return std::isfinite(n); });

  const int64_t mid = static_cast<int64_t>(bottom - (bottom - top) / 2.0 + 0.5);
  if (!mToleranceRect) mToleranceRect = std::make_shared<ToleranceRect>();
  ToleranceRect& zone = *mToleranceRect;
  zone.Left = left + 1;
  zone.Width = W - 1;
  zone.Top = mid - 4;
  zone.Height = 8;
  SetToleranceZone(zone.Left, zone.Width - 1, zone.Top, zone.Height);

  if (drawBars) {
    const int64_t segW = static_cast<int64_t>(W / 5.0);
    const double edges[3] = {left + segW / 2.0, static_cast<double>(left + 2 * segW), left + 3 * segW + segW / 2.0};
    // Strips start no higher than the canvas's first row: those above it are
    // never seen (a level above 2 fills the canvas height).
    const int64_t last = Height();
    g.SaveState();
    g.ClipToRectangle(0, 0, static_cast<double>(W), static_cast<double>(H));
    for (int b = 0; b < 3; ++b) {
      const double rows = H * (2.0 - levels[b]) / 2.0 + 0.5;
      const int64_t y = static_cast<int64_t>(std::clamp(rows, -1.0, static_cast<double>(H)));
      if (barPictures_[b].IsNil()) barPictures_[b] = fw::PictureOpenFromApp(kBarPictures[b]);
      const fw::Picture& bar = barPictures_[b];
      for (int64_t i = std::max<int64_t>(y, 0); i <= last && top + i < H; ++i)
        g.DrawPicture(bar, edges[b], static_cast<double>(top + i), static_cast<double>(segW), 1);
    }
    g.RestoreState();
  }

  g.SetDrawingColor(kZoneOutline);
  const double pen = mWithinTolerance == 1 ? 2 : 1;
  g.SetPenSize(pen);
  g.DrawRectangle(static_cast<double>(zone.Left), static_cast<double>(zone.Top), static_cast<double>(zone.Width),
                  static_cast<double>(zone.Height));
}
