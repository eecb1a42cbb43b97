// The component kit's colour functions and its questions to the system's
// accessibility settings.
#pragma once

#include "fw/color.h"

namespace graffiti {
namespace GraffitiColors {

// Every RGB channel plus 2.55 x amount, the fraction dropped, limited to
// 0...255; transparency kept.
fw::Color Brighten(fw::Color color, double amount);

// The colour's HSV value (0...1) lowered by amount / 100, not below 0; hue,
// saturation and transparency kept.
fw::Color Darken(fw::Color color, double amount);

// Opaque black when the colour's brightness (299 R + 587 G + 114 B) / 1000 is
// 128 or more, opaque white below.
fw::Color ComplementReadable(fw::Color color);

namespace MacOS {
// The desktop's reduce-motion and reduce-transparency settings, asked afresh
// on every call through fw's input-state service.
bool IsReducedMotion();
bool IsReducedTransparency();
}  // namespace MacOS

}  // namespace GraffitiColors
}  // namespace graffiti
