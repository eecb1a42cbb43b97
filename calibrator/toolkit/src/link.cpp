/*
 * A text link that answers only where its text is. Painting works out the text's place and stores
 * it in hitRect, which the mouse handlers then test, so the clickable area follows the last paint.
 */
#include "toolkit/link.h"

#include <algorithm>

#include "fw/cursor.h"
#include "graffiti/colors.h"

namespace TavrelUI {

OmbrixLink::OmbrixLink() = default;

void OmbrixLink::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  g.SetFontName("Helvetica");
  g.SetFontSize(14);
  g.SetBold(true);
  fw::Color colour = Enabled() ? kRed : kDisabled;
  if (Enabled() && isMouseOver) colour = graffiti::GraffitiColors::Darken(colour, kHoverDarken);
  g.SetDrawingColor(colour);

  const double width = g.Width(), height = g.Height();
  const double textWidth = g.TextWidth(mText);
  const double textHeight = g.TextHeight();
  double x = 0;
  if (mTextAlignment == fw::TextAlignment::Center) x = (width - textWidth) / 2;
  else if (mTextAlignment == fw::TextAlignment::Right) x = width - textWidth;
  const double shown = std::min(textWidth, width);
  // A text 80 wide centred in 200 gives x = 60 and a region from 60 to 140, over the full height.
  hitRect = HitRegion{x, 0, shown, height};
  // A wrap width of 0 would mean no limit: a text with no room is not drawn.
  if (shown > 0) g.DrawText(mText, x, g.FontAscent() + (height - textHeight) / 2, shown, true);
}

bool OmbrixLink::Event_MouseDown(int x, int y) { return Enabled() && InHitRect(x, y); }

void OmbrixLink::Event_MouseUp(int x, int y) {
  if (Enabled() && InHitRect(x, y)) Event_Pressed();
}

void OmbrixLink::Event_MouseMove(int x, int y) {
  // Set wherever the pointer is over the control, so the link darkens beside its text too; the
  // finger pointer needs the text itself.
  isMouseOver = true;
  if (!Enabled() || !hitRect) return;
  if (InHitRect(x, y)) SetCursor(fw::MouseCursor::FingerPointer);
  Refresh();
}

void OmbrixLink::Event_MouseExit() {
  SetCursor(fw::MouseCursor::Arrow);
  isMouseOver = false;
  Refresh();
}

}  // namespace TavrelUI
