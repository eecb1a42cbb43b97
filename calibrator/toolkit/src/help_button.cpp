#include "toolkit/help_button.h"

#include <algorithm>
#include <cmath>

#include "fw/cursor.h"
#include "toolkit/graphics_methods.h"
#include "toolkit/masked_paint.h"

namespace TavrelUI {

namespace {
constexpr double kIconBox = 18;
constexpr double kIconLeft = 4;
constexpr double kGap = 8;
}  // namespace

OmbrixButtonHelp::OmbrixButtonHelp() = default;

void OmbrixButtonHelp::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (mText.empty() || Icon().IsNil()) return;
  // The caption's baseline is placed from the ascent of the font the
  // framework gave g, which the control never changes.
  const double outerAscent = g.FontAscent();
  const FittedPicture icon = FitPicture(Icon(), kIconBox, kIconBox, ControlScaleFactor());
  double captionWidth = 0;
  PaintMasked(g, StateColor(), [&](fw::Graphics& mask) {
    const double maskWidth = std::trunc(mask.Width()), maskHeight = std::trunc(mask.Height());
    DrawFitted(mask, icon, kIconLeft, (maskHeight - icon.height) / 2);
    mask.SetFontName("Helvetica");
    mask.SetFontSize(12);
    mask.SetBold(true);
    const double left = icon.width + kGap;
    const double room = std::max(maskWidth - left, 0.0);
    GraphicsMethods::calculateFontSize(mask, mText, 10, 12, room, maskHeight);
    captionWidth = std::min(mask.TextWidth(mText), room);
    const double height = mask.TextHeight();
    const double y = outerAscent + (maskHeight - height) / 2 - (height - mask.FontAscent()) / 2;
    // A wrap width of 0 would mean no limit: a caption without room is not drawn.
    if (captionWidth > 0) mask.DrawText(mText, left, y, captionWidth, true);
  });
  hitRect = HitRegion{0, 0, icon.width + kGap + captionWidth + kGap, g.Height()};
}

bool OmbrixButtonHelp::Event_MouseDown(int x, int y) { return Enabled() && InHitRect(x, y); }

void OmbrixButtonHelp::Event_MouseUp(int x, int y) {
  if (Enabled() && InHitRect(x, y)) Event_Pressed();
}

void OmbrixButtonHelp::Event_MouseMove(int x, int y) {
  SetMouseOver(true);
  if (!Enabled() || !hitRect) return;
  if (InHitRect(x, y)) SetCursor(fw::MouseCursor::FingerPointer);
  Refresh();
}

}  // namespace TavrelUI
