/*
 * Two buttons that paint through the mask of their glowing base: one sets a caption with an icon
 * to its right, the other an icon alone. Each fits its icon first, picks a custom or a state
 * colour, and then draws both shapes and text into the mask, which decides where that colour
 * appears.
 */
#include "toolkit/icon_buttons.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "toolkit/graphics_methods.h"
#include "toolkit/masked_paint.h"

namespace TavrelUI {

namespace {
constexpr double kIconBox = 18;
constexpr double kGap = 8;
}  // namespace

OmbrixButtonWithIcon::OmbrixButtonWithIcon() = default;

void OmbrixButtonWithIcon::SetAlignment(fw::TextAlignment alignment) {
  mAlignment = alignment;
  Refresh();
}

void OmbrixButtonWithIcon::SetHasCustomColor(bool on) {
  mHasCustomColor = on;
  Refresh();
}

void OmbrixButtonWithIcon::SetTextColor(fw::Color color) {
  mTextColor = color;
  Refresh();
}

void OmbrixButtonWithIcon::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (mText.empty() && Icon().IsNil()) return;
  const double outerAscent = g.FontAscent();  // of the font the framework gave g
  const double width = std::trunc(g.Width());
  const bool hasIcon = !Icon().IsNil();
  const FittedPicture icon = FitPicture(Icon(), kIconBox, kIconBox, ControlScaleFactor());
  const std::optional<fw::Color> custom = mHasCustomColor ? std::optional<fw::Color>(mTextColor) : std::nullopt;
  PaintMasked(g, StateColor(custom), [&](fw::Graphics& mask) {
    const double maskWidth = std::trunc(mask.Width()), maskHeight = std::trunc(mask.Height());
    mask.SetFontName("Helvetica");
    mask.SetFontSize(12);
    mask.SetBold(true);
    // What the caption may take once the gap and icon have their place: a mask 100 wide with an
    // icon of 18 leaves 74. The floor of 0 covers a button narrower than that.
    const double room = std::max(maskWidth - kGap - icon.width, 0.0);
    GraphicsMethods::calculateFontSize(mask, mText, 10, 12, room, maskHeight);
    const double captionWidth = std::min(mask.TextWidth(mText), room);
    const double height = mask.TextHeight();
    // The ascent of g's own font is read outside because the mask has a different font. With an
    // outer ascent of 12, a mask height of 30, a text height of 14 and a mask ascent of 11, y is
    // 12 + 8 - 1.5 = 18.5.
    const double y = outerAscent + (maskHeight - height) / 2 - (height - mask.FontAscent()) / 2;
    const double content = (hasIcon ? kGap : 0) + captionWidth + icon.width;
    double x = 0;
    switch (mAlignment) {
      // For a width of 100, a caption of 40 and an icon of 18, content is 66. Right gives x = 34,
      // so the icon spans 82 to 100; Center gives x = 17.
      case fw::TextAlignment::Default:
      case fw::TextAlignment::Right: x = width - content; break;
      case fw::TextAlignment::Center: x = (width - content) / 2; break;
      case fw::TextAlignment::Left: x = 0; break;
    }
    // A wrap width of 0 would mean no limit: a caption without room is not drawn.
    if (captionWidth > 0) mask.DrawText(mText, x, y, captionWidth, true);
    // Draws nothing when there is no icon.
    DrawFitted(mask, icon, x + captionWidth + kGap, (maskHeight - icon.height) / 2);
  });
}

OmbrixButtonIcon::OmbrixButtonIcon() = default;

void OmbrixButtonIcon::SetHasForegroundColor(bool on) {
  mHasForegroundColor = on;
  Refresh();
}

void OmbrixButtonIcon::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (Icon().IsNil()) return;
  const double width = std::trunc(g.Width()), height = std::trunc(g.Height());
  const FittedPicture icon = FitPicture(Icon(), width, height, ControlScaleFactor());
  const std::optional<fw::Color> custom =
      mHasForegroundColor ? std::optional<fw::Color>(mForegroundColor) : std::nullopt;
  PaintMasked(g, StateColor(custom), [&](fw::Graphics& mask) {
    DrawFitted(mask, icon, (width - icon.width) / 2, (height - icon.height) / 2);
  });
}

}  // namespace TavrelUI
