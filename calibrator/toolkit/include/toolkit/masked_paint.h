// How the toolkit's icon controls put a picture into a box, and how the
// glowing controls (help button, icon button, button with icon) paint: their
// caption and icon are drawn in black on a white mask, and a picture filled
// with the state colour shows through it, so both appear in that one colour;
// while pulsing, a #202020 shadow on the mask spreads a glow of the colour
// around them.
#pragma once

#include <functional>
#include <optional>

#include "fw/color.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "fw/window.h"

namespace TavrelUI {

// A picture's representation for a box and the size it is drawn at there.
struct FittedPicture {
  fw::Picture representation;  // nil when the best one has no pixels
  double width = 0, height = 0;  // points
};

// The representation best for boxWidth x boxHeight points at scaleFactor,
// scaled by min(boxWidth / its pixel width, boxHeight / its pixel height):
// fitted with its aspect kept, enlarged or reduced.
FittedPicture FitPicture(const fw::Picture& picture, double boxWidth, double boxHeight, double scaleFactor);

// Draws `fitted` at (x, y) of g at its fitted size from its whole source area
// (nothing for a nil representation).
void DrawFitted(fw::Graphics& g, const FittedPicture& fitted, double x, double y);

inline constexpr fw::Color kGlowColor = fw::ColorFromHex(0x202020);

// Paints g's whole area (whole points) in `color` where drawMask leaves the
// mask dark: a colour picture and a mask picture, both from the window's
// BitmapForCaching, the mask filled white and handed to drawMask with black
// as its drawing colour and, when `glowBlur` is set, a shadow brush of
// kGlowColor at offset 0 with that blur. The mask's grey level becomes the
// colour picture's transparency, and the colour picture is drawn at (0, 0).
void PaintThroughMask(fw::Graphics& g, const fw::Window& window, fw::Color color, std::optional<double> glowBlur,
                      const std::function<void(fw::Graphics& mask)>& drawMask);

}  // namespace TavrelUI
