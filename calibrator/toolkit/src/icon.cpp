/*
 * Shows a picture centred in the control at the largest size that keeps its proportions, over an
 * optional background.
 */
#include "toolkit/icon.h"

#include <cmath>

#include "fw/window.h"
#include "toolkit/masked_paint.h"

namespace TavrelUI {

OmbrixIcon::OmbrixIcon() = default;

void OmbrixIcon::SetBackgroundColor(fw::Color color) {
  mBackgroundColor = color;
  // While the background is off, the new colour is only stored, as a repaint would look the same.
  if (mHasBackgroundColor) Refresh();
}

void OmbrixIcon::SetHasBackgroundColor(bool on) {
  mHasBackgroundColor = on;
  Refresh();
}

void OmbrixIcon::SetIcon(const fw::Picture& icon) {
  mIcon = icon;
  Refresh();
}

void OmbrixIcon::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double width = g.Width(), height = g.Height();
  if (mHasBackgroundColor) {
    g.SetDrawingColor(mBackgroundColor);
    g.FillRectangle(0, 0, width, height);
  }
  if (mIcon.IsNil()) return;
  const fw::Window* window = TrueWindow();
  const FittedPicture fitted =
      FitPicture(mIcon, std::trunc(width), std::trunc(height), window ? window->ScaleFactor() : 1.0);
  // Without a usable representation the icon itself is stretched over the whole control, and its
  // proportions are not kept.
  if (fitted.representation.IsNil()) {
    g.DrawPicture(mIcon, 0, 0, width, height);
    return;
  }
  DrawFitted(g, fitted, (width - fitted.width) / 2, (height - fitted.height) / 2);
}

}  // namespace TavrelUI
