// The look of the classic windows: the whole window painted in the classic
// background colour instead of its own background, every label in the
// classic text colour. The colours are the running application's
// (RunningApp().GetCustomBackColor, GetCustomTextColor), the classic
// defaults (globals/ClassicColours.h) while no application object runs.
// HackWindow (dialogs/HackWindow.h) applies it to the classic dialogs; the
// windows that do not derive from it (the error window among them) call it
// themselves.
#pragma once

#include "fw/color.h"

namespace fw {
class Graphics;
class Window;
}  // namespace fw

// The classic text colour: the running application's
// (RunningApp().GetCustomTextColor), the classic default while none runs.
fw::Color ClassicTextColor();

// At opening: switches the window's own background colour off and gives
// every label the classic text colour.
void ApplyClassicLook(fw::Window& window);
// Its two steps, for the openings that do more between them.
void TurnOffOwnBackground(fw::Window& window);
void GiveLabelsClassicTextColor(fw::Window& window);
// In the paint: fills the window, one point beyond its edges, with the
// classic background colour.
void PaintClassicBackground(fw::Window& window, fw::Graphics& g);
