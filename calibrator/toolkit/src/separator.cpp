/*
 * Draws a thin line through the middle of the control along its longer side, across when it is
 * wider than high and otherwise down, as for a square.
 */
#include "toolkit/separator.h"

namespace TavrelUI {

OmbrixSeparator::OmbrixSeparator() = default;

void OmbrixSeparator::SetHasCustomColor(bool on) {
  mHasCustomColor = on;
  Refresh();
}

void OmbrixSeparator::SetCustomColor(fw::Color color) {
  mCustomColor = color;
  Refresh();
}

void OmbrixSeparator::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double w = g.Width(), h = g.Height();
  g.SetDrawingColor(mHasCustomColor ? mCustomColor : kRule);
  g.SetPenSize(1);
  if (w > h) g.DrawLine(0, h / 2, w, h / 2);
  else g.DrawLine(w / 2, 0, w / 2, h);
}

}  // namespace TavrelUI
