/*
 * Helpers for painting pictures and shapes in one colour. FitPicture sizes a picture to a box and
 * DrawFitted draws the result; PaintThroughMask lets its caller draw a mask and shows the colour
 * only where that mask is dark.
 */
#include "toolkit/masked_paint.h"

#include <algorithm>

namespace TavrelUI {

FittedPicture FitPicture(const fw::Picture& picture, double boxWidth, double boxHeight, double scaleFactor) {
  FittedPicture fitted;
  if (picture.IsNil()) return fitted;
  fw::Picture best = picture.BestRepresentation(boxWidth, boxHeight, scaleFactor);
  // Also keeps the divisions below from dividing by zero.
  if (best.IsNil() || best.Width() <= 0 || best.Height() <= 0) return fitted;
  // The smaller ratio keeps the whole picture inside: 36 by 24 in a box of 18 by 18 gives 0.5, so
  // 18 by 12.
  const double s = std::min(boxWidth / best.Width(), boxHeight / best.Height());
  fitted.representation = best;
  fitted.width = best.Width() * s;
  fitted.height = best.Height() * s;
  return fitted;
}

void DrawFitted(fw::Graphics& g, const FittedPicture& fitted, double x, double y) {
  if (fitted.representation.IsNil()) return;
  g.DrawPicture(fitted.representation, x, y, fitted.width, fitted.height, 0, 0, fitted.representation.Width(),
                fitted.representation.Height());
}

void PaintThroughMask(fw::Graphics& g, const fw::Window& window, fw::Color color, std::optional<double> glowBlur,
                      const std::function<void(fw::Graphics& mask)>& drawMask) {
  const int width = static_cast<int>(g.Width());
  const int height = static_cast<int>(g.Height());
  fw::Picture colour = window.BitmapForCaching(width, height);
  fw::Graphics& cg = colour.GetGraphics();
  cg.SetDrawingColor(color);
  cg.FillRectangle(0, 0, width, height);

  fw::Picture mask = window.BitmapForCaching(width, height);
  fw::Graphics& mg = mask.GetGraphics();
  // White hides the colour and black lets it through, so the caller starts with black on a white
  // ground.
  mg.SetDrawingColor(fw::ColorFromHex(0xFFFFFF));
  mg.FillRectangle(0, 0, width, height);
  mg.SetDrawingColor(fw::ColorFromHex(0x000000));
  // Set before drawMask so that what it draws casts the glow into the mask.
  if (glowBlur) mg.SetShadowBrush(fw::ShadowBrush{0, 0, kGlowColor, *glowBlur});
  drawMask(mg);

  colour.ApplyMask(mask);
  g.DrawPicture(colour, 0, 0);
}

}  // namespace TavrelUI
