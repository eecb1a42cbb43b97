/*
 * Lets the user pick a value from a range by dragging a knob, clicking beside it, turning the
 * wheel or pressing keys, all of which end in SetValue. That method clamps, repaints and reports
 * real changes. Event_Paint leaves two things behind for the other methods: the knob's bounds,
 * used to tell a drag from a click on the track, and a picture of the bare gradient, from which
 * ColorValue reads the colour at the current value.
 */
#include "toolkit/slider.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace TavrelUI {

namespace {

// The whole part towards zero, within the range an int holds (NaN gives 0).
int WholePart(double v) {
  if (std::isnan(v)) return 0;
  // Clamped before the cast, because converting a double outside the range of int is undefined.
  // -3.7 becomes -3.
  return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The unsigned cast keeps bytes above 127 positive, so -1 stands only for an empty key.
int KeyCode(const std::string& key) { return key.empty() ? -1 : static_cast<unsigned char>(key[0]); }

}  // namespace

OmbrixSlider::OmbrixSlider() = default;

void OmbrixSlider::SetMinimum(double minimum) {
  mMinimum = WholePart(minimum);
  Refresh();
}

void OmbrixSlider::SetMaximum(double maximum) {
  mMaximum = WholePart(maximum);
  Refresh();
}

void OmbrixSlider::SetValueStepSmall(double step) { mValueStepSmall = WholePart(step); }

void OmbrixSlider::SetValue(double value) {
  if (std::isnan(value)) return;  // no place in any range
  const double old = mValue;
  // The minimum is applied last and so wins if the bounds are crossed: minimum 10 and maximum 5
  // give 10.
  mValue = std::max<double>(mMinimum, std::min<double>(mMaximum, value));
  Refresh();
  if (mValue != old && !mLockUpdate) Event_ValueChanged();
}

void OmbrixSlider::Event_ValueChanged() {
  if (onValueChanged) onValueChanged();
}

double OmbrixSlider::Fraction() const {
  if (mMaximum == mMinimum) return 0;
  // Subtracts in double, since the span between two int bounds can exceed an int.
  return (mValue - mMinimum) / (static_cast<double>(mMaximum) - mMinimum);
}

void OmbrixSlider::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double w = g.Width(), h = g.Height();
  // Filled as a plain rectangle without knob, mark or rounded ends, so that a pixel read from it
  // is the pure track colour.
  valuePicture = fw::Picture(static_cast<int>(w), static_cast<int>(h));
  fw::Graphics& vg = valuePicture.GetGraphics();

  const double t = h / 3;
  const double top = (h - t) / 2;
  const size_t n = ColorStops.size();
  if (n >= 2) {
    fw::LinearGradientBrush brush{0, 0, w, 0, {}};
    // Spreads the colours evenly: three of them get the stops 0, 0.5 and 1. At least two are
    // needed, or n - 1 would be zero.
    for (size_t i = 0; i < n; ++i)
      brush.stops.push_back(fw::GradientStop{static_cast<double>(i) / static_cast<double>(n - 1), ColorStops[i]});
    g.SetBrush(brush);
    g.FillRoundRectangle(0, top, w, t, t, t);
    g.SetBrush(std::nullopt);
    vg.SetBrush(brush);
    vg.FillRectangle(0, 0, valuePicture.Width(), valuePicture.Height());
    vg.SetBrush(std::nullopt);
  } else {
    const fw::Color colour = n == 1 ? ColorStops[0] : kTrackWithoutStops;
    g.SetDrawingColor(colour);
    g.FillRoundRectangle(0, top, w, t, t, t);
    vg.SetDrawingColor(colour);
    vg.FillRectangle(0, 0, valuePicture.Width(), valuePicture.Height());
  }

  g.SetDrawingColor(kCentreMark);
  const double markX = (w - g.PenSize()) / 2;
  const double inset = (h - 0.75 * h) / 2;
  g.DrawLine(markX, inset, markX, h - inset);

  // The knob is h wide, so its left edge travels over w - h: at w = 200, h = 20 and half the range
  // it covers 90 to 110.
  const double x = (w - h) * Fraction();
  knobBounds = HitRegion{x, 0, h, h};
  const bool enabled = Enabled();
  g.SetDrawingColor(enabled ? kKnob : kKnobDisabled);
  g.FillOval(x, 0, h, h);
  g.SetPenSize(kKnobPen);
  g.SetDrawingColor(enabled ? kKnobOutline : kKnobOutlineDisabled);
  g.DrawOval(x + 1, 1, h - 2, h - 2);
  // Called last, so a handler that asks for ColorValue already reads the new picture.
  if (onPainted) onPainted();
}

fw::Color OmbrixSlider::ColorValue() const {
  if (valuePicture.IsNil() || valuePicture.Width() <= 0 || valuePicture.Height() <= 0) return kBeforeFirstPaint;
  const int width = valuePicture.Width();
  // At the maximum, width * Fraction() is one past the last column; a width of 200 is held to 199.
  const double x = std::max(0.0, std::min<double>(width - 1, width * Fraction()));
  return valuePicture.Pixel(static_cast<int>(x), valuePicture.Height() / 2);
}

bool OmbrixSlider::Event_KeyDown(const std::string& key) {
  if (!Enabled()) return false;
  switch (KeyCode(key)) {
    case 28:
    case 31: SetValue(mValue - mValueStepSmall); return true;
    case 29:
    case 30: SetValue(mValue + mValueStepSmall); return true;
    // Goes through the clamp like any value, so in a range of 10 to 50 space gives 10.
    case 32: SetValue(0); return true;
    default: return false;
  }
}

bool OmbrixSlider::Event_MouseDown(int x, int y) {
  if (!Enabled()) return false;
  // Remembered until release: Event_MouseDrag acts only on a press that hit the knob,
  // Event_MouseUp only on one that missed it.
  isMouseOnKnob = knobBounds && knobBounds->Contains(x, y);
  dragLast = Point{x, y};
  SetFocus();
  return true;
}

void OmbrixSlider::Event_MouseDrag(int x, int y) {
  if (!isMouseOnKnob || (dragLast && x == dragLast->x)) return;
  if (x < -kDragBand || x > Width() + kDragBand || Width() <= 0) return;
  // Maps x over the full width: 50 of 200 in a range of 0 to 100 gives 25. Positions in the band
  // outside the control are clamped by SetValue to the ends.
  SetValue(static_cast<double>(x) / Width() * (static_cast<double>(mMaximum) - mMinimum) + mMinimum);
  dragLast = Point{x, y};
}

// A press before the first paint is one beside the knob, taken as to its
// right unless it lies left of the control.
void OmbrixSlider::Event_MouseUp(int x, int) {
  if (!Enabled() || isMouseOnKnob) return;
  const double knobLeft = knobBounds ? knobBounds->left : 0;
  SetValue(x < knobLeft ? mValue - mValueStepLarge : mValue + mValueStepLarge);
}

bool OmbrixSlider::Event_MouseWheel(int, int, int, int dy) {
  if (!Enabled()) return false;
  SetValue(mValue + static_cast<double>(dy) * mValueStepSmall);
  return true;
}

}  // namespace TavrelUI
