/*
 * Gives a window the application's classic colours: its labels are recoloured once, while the
 * window's own background is switched off and has to be filled by PaintClassicBackground at every
 * paint.
 */
#include "globals/ClassicLook.h"

#include "fw/controls.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"

namespace {

// RunningApp throws without an application, so the test comes first.
fw::Color BackColor() { return HasRunningApp() ? RunningApp().GetCustomBackColor() : ClassicColours::kBack; }

}  // namespace

fw::Color ClassicTextColor() { return HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText; }

void TurnOffOwnBackground(fw::Window& window) {
  if (window.HasBackgroundColor()) window.SetHasBackgroundColor(false);
}

void GiveLabelsClassicTextColor(fw::Window& window) {
  const fw::Color text = ClassicTextColor();
  for (int i = 0; i < window.ControlCount(); ++i) {
    // Controls that are not labels keep their colours.
    if (auto* label = dynamic_cast<fw::Label*>(window.ControlAt(i))) label->SetTextColor(text);
  }
}

void ApplyClassicLook(fw::Window& window) {
  TurnOffOwnBackground(window);
  GiveLabelsClassicTextColor(window);
}

void PaintClassicBackground(fw::Window& window, fw::Graphics& g) {
  g.SetDrawingColor(BackColor());
  g.FillRectangle(0, 0, window.Width() + 1, window.Height() + 1);
}
