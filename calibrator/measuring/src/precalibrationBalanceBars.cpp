// The balance bars of the pre-calibration target panel: the paint of the
// three bars and the tolerance zone on Canvas1, over the gain solve both
// pre-calibration windows share (PreCalWindow).
#include <algorithm>
#include <array>

#include "fw/picture.h"
#include "measuring/precalibrationTargetContainer.h"
#include "periphery/Pictures.h"

namespace {

// The bars of the three channels, red, green, blue.
constexpr fw::Picture (*kBarPicture[3])() = {BarRed, BarGreen, BarBlue};

}  // namespace

void precalibrationTargetContainer::PreconditionPhosphors(XYZColor& red, XYZColor& green, XYZColor& blue,
                                                          XYZColor white) {
  PreCalWindow::ScalePrimaries(red, green, blue, white);
}

void precalibrationTargetContainer::ScalePhosphors(XYZColor& red, XYZColor& green, XYZColor& blue, XYZColor white) {
  PreCalWindow::ScalePrimaries(red, green, blue, white);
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
  const std::array<double, 3> levels = PreCalWindow::Levels(mScaledRed, mScaledGrn, mScaledBlu, mWhiteColor);
  // Primaries not yet measured, or levels without a finite mean, have no
  // bars to show; the zone is drawn all the same.
  const bool drawBars = PreCalWindow::LevelsFinite(levels);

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
      const int64_t y = PreCalWindow::ColumnTop(levels[b], H);
      if (barPictures_[b].IsNil()) barPictures_[b] = kBarPicture[b]();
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
