/*
 * Draws a value within a range as a filled track, with an optional target band behind it and a
 * highlight that can travel along the fill. Event_Paint works out the geometry through one
 * position function, so band, halo and fill share the same scale. The highlight is driven by the
 * pulse member, whose steps reach pulseProgress and trigger a repaint each time.
 */
#include "toolkit/progress_bar.h"

#include <algorithm>

#include "graffiti/animator.h"
#include "graffiti/colors.h"

namespace TavrelUI {

// The pulse reads mIsPulsing through a callback at its hand-overs, so clearing the flag is enough
// to keep it from queueing another half.
OmbrixProgressBar::OmbrixProgressBar()
    : pulse_(PulseShape{kPulsePeak, kPulseLengthMs, graffiti::Easings::easeLinear, graffiti::Easings::easeLinear,
                        true},
             [this] { return mIsPulsing; }, [this](double value) { pulseProgress(value); }) {}

void OmbrixProgressBar::SetValue(double value) {
  mValue = value;
  Refresh();
}

void OmbrixProgressBar::SetValueMinimum(double value) {
  mValueMinimum = value;
  Refresh();
}

void OmbrixProgressBar::SetValueMaximum(double value) {
  mValueMaximum = value;
  Refresh();
}

void OmbrixProgressBar::SetTargetLow(double value) {
  mTargetLow = value;
  Refresh();
}

void OmbrixProgressBar::SetTargetHigh(double value) {
  mTargetHigh = value;
  Refresh();
}

void OmbrixProgressBar::SetColorValue(fw::Color value) {
  mColorValue = value;
  Refresh();
}

void OmbrixProgressBar::SetColorTarget(fw::Color value) {
  mColorTarget = value;
  Refresh();
}

void OmbrixProgressBar::SetColorBackground(fw::Color value) {
  mColorBackground = value;
  Refresh();
}

void OmbrixProgressBar::SetCustomColors(bool value) {
  mCustomColors = value;
  Refresh();
}

void OmbrixProgressBar::SetIsPulsing(bool on) {
  // Set before Stop, so that a completion arriving during it finds the flag off.
  mIsPulsing = on;
  if (!on) {
    pulse_.Stop();
    pulsePosition = 0;
    return;
  }
  // Under reduced motion the flag stays on but no steps arrive, so the highlight does not travel.
  if (graffiti::GraffitiColors::MacOS::IsReducedMotion()) return;
  pulse_.Start();
}

void OmbrixProgressBar::pulseProgress(double value) {
  pulsePosition = value;
  Refresh();
}

void OmbrixProgressBar::Event_Closing() { pulse_.Release(); }

void OmbrixProgressBar::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double w = g.Width(), h = g.Height();
  // An empty range has no scale: no band, no fill, the halo at the left end.
  const bool hasRange = mValueMaximum != mValueMinimum;
  // The range spans w - h, not w: with w = 300, h = 20 and a range of 0 to 100, the value 50 lies
  // at 140 and 100 at 280. Nothing is clamped, so -10 gives -28, which the test on xValue further
  // down keeps from being filled.
  auto position = [&](double v) {
    return hasRange ? (w - h) * (v - mValueMinimum) / (mValueMaximum - mValueMinimum) : 0.0;
  };

  if (hasRange && (mTargetLow > 0 || mTargetHigh > 0)) {
    const double low = position(mTargetLow), high = position(mTargetHigh);
    const fw::Color band = mCustomColors ? mColorTarget : kTarget;
    g.SetDrawingColor(band);
    // The lower bound of 0 keeps the width from turning negative when the high target lies below
    // the low one.
    g.FillRectangle(low, 0, std::max(0.0, high - low), h);
    g.SetDrawingColor(graffiti::GraffitiColors::Darken(band, kTargetEdgeDarken));
    g.SetPenSize(1);
    g.DrawLine(low, 0, low, h);
    g.DrawLine(high, 0, high, h);
  }

  const double trackY = (h - kTrackHeight) / 2;
  g.SetDrawingColor(mCustomColors ? mColorBackground : kTrack);
  g.FillRoundRectangle(0, trackY, w, kTrackHeight, kTrackArc, kTrackArc);

  const double xValue = position(mValue);
  const double halo = std::max(0.0, xValue + kHaloBeyond);
  if (halo > 0) {
    g.SetDrawingColor(kHalo);
    g.FillRoundRectangle(0, trackY - kHaloRim, halo, kTrackHeight + 2 * kHaloRim, kHaloArc, kHaloArc);
  }

  if (xValue <= 0) return;
  const fw::Color fill = mCustomColors ? mColorValue : kFill;
  g.SetDrawingColor(fill);
  if (mIsPulsing) {
    const fw::Color bright = graffiti::GraffitiColors::Brighten(fill, kPulseBrighten);
    // pulsePosition is a percentage of the filled length: 50 puts the bright stop at 0.5, halfway
    // along the fill.
    g.SetBrush(fw::LinearGradientBrush{
        0, 0, xValue, 0, {{0, fill}, {pulsePosition / 100, bright}, {1, fill}}});
  }
  g.FillRoundRectangle(0, trackY, xValue, kTrackHeight, kTrackArc, kTrackArc);
  // Takes the gradient off again, so that later drawing on g does not use it.
  if (mIsPulsing) g.SetBrush(std::nullopt);
}

}  // namespace TavrelUI
