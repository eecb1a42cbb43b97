#include "classicmeasuring/MeasuringPlacement.h"

#include <algorithm>
#include <cmath>

namespace MeasuringPlacement {
namespace {

constexpr int kCompactWidth = 1024;  // up to here the compact frame is 450 x 400
constexpr int kCompactPatchWidth = 450, kCompactPatchHeight = 400;

int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

Design CalibrateDesign() {
  Design d;
  d.finish2Height = 105;
  d.curValHeight = 55;
  d.barDisplayHeight = 25;
  d.updateMsgHeight = 46;
  d.barMargin = 20;
  d.continueInStrip = true;
  d.brightnessColumn = true;
  d.mendFit = true;
  return d;
}

Design CheckDesign() {
  Design d;
  d.finish2Height = 42;
  d.barMargin = 100;
  d.cancelRaise = 4;
  return d;
}

// Moves the strip left and narrows the bar until every button of the strip
// ends kFitMargin inside the window; the bar keeps its left edge at least
// kFitMargin from the window's left while it can.
void FitStrip(Placement& p, int W) {
  const int right = std::max(p.cancel.left + p.cancel.width, p.cont.left + p.cont.width);
  int over = right - (W - kFitMargin);
  if (over <= 0) return;
  const int shift = std::clamp(p.bar.left - kFitMargin, 0, over);
  over -= shift;
  const int narrow = std::min(over, p.bar.width);
  p.bar.left -= shift;
  p.bar.width -= narrow;
  for (fw::Rect* button : {&p.cancel, &p.cont}) button->left -= shift + narrow;
  p.fitted = true;
}

// Moves the brightness column up until it ends kFitMargin above the strip,
// its top not above the window's.
void FitColumn(Placement& p) {
  const int stripTop = std::min(p.bar.top, p.cancel.top);
  const int over = p.update.top + p.update.height - (stripTop - kFitMargin);
  if (over <= 0) return;
  const int shift = std::min(over, std::max(p.curVal.top, 0));
  for (fw::Rect* r : {&p.curVal, &p.barDisplay, &p.updateMsg, &p.update}) r->top -= shift;
  p.fitted = true;
}

// The profiling window: the check window's strip, 20 above the texts.
Design ProfileDesign() {
  Design d = CheckDesign();
  d.barMargin = 20;
  return d;
}

}  // namespace

const Design& DesignOf(Window window) {
  static const Design calibrate = CalibrateDesign(), check = CheckDesign(), profile = ProfileDesign();
  switch (window) {
    case Window::Calibrate: return calibrate;
    case Window::Check: return check;
    case Window::Profile: return profile;
  }
  return check;
}

Placement Place(Window window, int W, int H) {
  const Design& d = DesignOf(window);
  Placement p;

  // Pass 1: the compact frame.
  const int ct = Trunc((H - d.patchHeight) / 2.0 - 35);
  const bool compact = W <= kCompactWidth;
  const int cw = compact ? kCompactPatchWidth : d.patchWidth;
  const int ch = compact ? kCompactPatchHeight : d.patchHeight;
  const int cl = Trunc((W - cw) / 2.0);
  p.frame = fw::Rect{cl, ct, cw, ch};
  const int b = cw - d.cancelWidth - 15;
  if (window == Window::Calibrate) {
    p.checkBlackWhiteLeft = cl + cw + 30;
    p.checkBlackWhiteTop = ct + d.curValHeight + 30 + d.barDisplayHeight + 30;
  } else {
    p.cont = fw::Rect{cl + cw + 5, ct + ch + 15 + d.barHeight + 15 - 4, d.continueWidth, d.buttonHeight};
  }

  // Pass 2: the full screen.
  p.patch = fw::Rect{0, 0, W, H};
  const int barTop = H - d.finish1Height - d.finish2Height - d.barHeight - d.barMargin;
  p.bar = fw::Rect{Trunc((W - b) / 2.0), barTop, b, d.barHeight};
  p.cancel = fw::Rect{p.bar.left + b + 20, barTop - d.cancelRaise, d.cancelWidth, d.buttonHeight};
  if (d.continueInStrip)
    p.cont = fw::Rect{p.cancel.left + p.cancel.width + 20, p.cancel.top, d.continueWidth, d.buttonHeight};
  p.finish1 = fw::Rect{0, barTop + d.barHeight + 2, W, d.finish1Height};
  p.finish2 = fw::Rect{0, p.finish1.top + d.finish1Height + 2, W, d.finish2Height};

  if (d.brightnessColumn) {
    const int T = Trunc(W / 3.0);
    p.curVal = fw::Rect{Trunc(W / 3.0 * 2), Trunc(H / 3.0), T, d.curValHeight};
    p.barDisplay = fw::Rect{Trunc(p.curVal.left + T / 4.0), p.curVal.top + d.curValHeight + 2, Trunc(T / 2.0),
                            d.barDisplayHeight};
    p.updateMsg = fw::Rect{p.curVal.left, p.barDisplay.top + d.barDisplayHeight + 2, T, d.updateMsgHeight};
    p.update = fw::Rect{Trunc(p.curVal.left + (p.curVal.width - d.updateWidth) / 2.0),
                        p.updateMsg.top + d.updateMsgHeight + 2, d.updateWidth, d.buttonHeight};
  }

  if (d.mendFit) {
    FitStrip(p, W);
    FitColumn(p);
  }
  return p;
}

}  // namespace MeasuringPlacement
