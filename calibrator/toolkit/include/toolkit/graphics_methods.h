// TavrelUI.GraphicsMethods: the drawing routines the toolkit's windows,
// panels and drawn controls share: the near-white backing with its soft drop
// shadow under push buttons and shadowed panels, a word-wrapped text block,
// and fitting a caption's font size to a box. All sizes are in points.
#pragma once

#include <string>

#include "fw/controls.h"
#include "fw/graphics.h"

namespace fw {
class ControlHost;
}  // namespace fw

namespace TavrelUI {
namespace GraphicsMethods {

// One flag for the whole application: while true, drawControlBacking draws
// and changes nothing (the measuring-patch window sets it while it is open).
extern bool LockBacking;

// The backing's fixed look.
inline constexpr fw::Color kBackingColor = fw::ColorFromHex(0xFEFEFE);
inline constexpr fw::ShadowBrush kBackingShadow{0, 3, fw::ColorFromHex(0xC8C9C7), 7};

// Gives g the backing's shadow brush and the drawing colour #FEFEFE (both
// stay set afterwards, so whatever g draws next casts the same shadow).
// Then, when the parent is a window or a container control and is visible,
// fills on g the rectangle of each enabled, visible push button
// (OmbrixButton) and each visible panel (OmbrixContainer) with HasShadow
// among its direct controls; the controls draw themselves over it, so what
// shows is the shadow. Nothing at all while LockBacking is set or when g or
// the parent is missing.
void drawControlBacking(fw::Graphics* g, fw::ControlHost* parent);

// The size a text block took, in whole points (rounded up).
struct BlockSize {
  double x = 0, y = 0;
};

// Draws `text` with g's current font, size and colour as a block wrapped at
// blanks to `width`, its top left at (x, y) for default and left alignment;
// centred and right-aligned lines are placed within `width` from g's left
// edge. `spacing` is added below every line. CR, LF and CR LF break lines;
// an ideographic comma is followed by a blank so that lines can break there.
// A word wider than the box gets a line of its own and runs past it; the
// returned width never exceeds `width`.
BlockSize drawTextBlock(fw::Graphics& g, const std::string& text, double x, double y, double width, double spacing,
                        fw::TextAlignment alignment);

// Sets g's font size to the largest whole size from `smallest` (its whole
// part) up to `largest` at which the text's width and the font's line height
// fit `width` and `height`. When not even the smallest fits, the smallest is
// left set; when largest < smallest nothing changes.
void calculateFontSize(fw::Graphics& g, const std::string& text, double smallest, double largest, double width,
                       double height);

}  // namespace GraphicsMethods
}  // namespace TavrelUI
