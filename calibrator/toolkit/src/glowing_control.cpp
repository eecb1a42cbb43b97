/*
 * Common ground for controls that paint a single colour through a mask and can glow in a pulse.
 * The pulse reports its values to pulseProgress, which stores them and asks for a repaint; the
 * next PaintMasked passes the stored amount on as the blur of the glow.
 */
#include "toolkit/glowing_control.h"

#include "fw/cursor.h"
#include "fw/window.h"
#include "graffiti/colors.h"
#include "toolkit/masked_paint.h"

namespace TavrelUI {

GlowingControl::GlowingControl()
    : pulse_(PulseShape{kGlowPeak, kGlowLengthMs, graffiti::Easings::easeQuadIn, graffiti::Easings::easeQuadOut, false},
             [this] { return mIsPulsing; }, [this](double value) { pulseProgress(value); }) {}

void GlowingControl::SetIsPulsing(bool on) {
  if (graffiti::GraffitiColors::MacOS::IsReducedMotion()) return;
  mIsPulsing = on;
  if (on) {
    // Starts from no glow, so a value left from an earlier pulse is not shown.
    pulseAmount = 0;
    pulse_.Start();
  } else {
    pulse_.Stop();
    pulseAmount = 0;
  }
}

void GlowingControl::pulseProgress(double value) {
  pulseAmount = static_cast<int>(value);
  Refresh();
}

// A custom colour wins over both the disabled and the hover colour, so such a control looks the
// same in all three states.
fw::Color GlowingControl::StateColor(std::optional<fw::Color> custom) const {
  if (custom) return *custom;
  if (!Enabled()) return kDisabled;
  return isMouseOver ? kHoverRed : kRed;
}

double GlowingControl::ControlScaleFactor() const {
  const fw::Window* window = TrueWindow();
  return window ? window->ScaleFactor() : 1.0;
}

void GlowingControl::PaintMasked(fw::Graphics& g, fw::Color color,
                                 const std::function<void(fw::Graphics& mask)>& drawMask) const {
  const fw::Window* window = TrueWindow();
  if (!window) return;
  // Left empty when not pulsing, which sets no shadow at all; an amount of 0 still sets one.
  std::optional<double> glow;
  if (mIsPulsing) glow = pulseAmount;
  PaintThroughMask(g, *window, color, glow, drawMask);
}

void GlowingControl::Event_Closing() {
  PressControl::Event_Closing();
  pulse_.Release();
}

bool GlowingControl::Event_MouseDown(int, int) { return Enabled(); }

void GlowingControl::Event_MouseUp(int, int) {
  if (Enabled()) Event_Pressed();
}

void GlowingControl::Event_MouseEnter() {
  if (!Enabled()) return;
  SetCursor(fw::MouseCursor::FingerPointer);
  isMouseOver = true;
  Refresh();
  PressControl::Event_MouseEnter();
}

// Unlike entering, leaving is handled on a disabled control too, so one disabled under the pointer
// still loses its hover state and finger pointer.
void GlowingControl::Event_MouseExit() {
  SetCursor(fw::MouseCursor::Arrow);
  isMouseOver = false;
  Refresh();
  PressControl::Event_MouseExit();
}

}  // namespace TavrelUI
