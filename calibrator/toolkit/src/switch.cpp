#include "toolkit/switch.h"

#include <algorithm>
#include <cmath>

#include "fw/cursor.h"
#include "fw/window.h"
#include "graffiti/colors.h"
#include "toolkit/masked_paint.h"
#include "toolkit/tavrel_ui.h"

namespace TavrelUI {

namespace {
constexpr const char* kSlide = "slide";
bool IsSpace(const std::string& key) { return !key.empty() && key[0] == ' '; }
}  // namespace

OmbrixSwitch::OmbrixSwitch() = default;

// A switch laid out narrower than it is tall has no room to travel: its knob
// stays at the left end, on or off.
double OmbrixSwitch::RestPosition(bool on) const { return on ? std::max(0, Width() - Height()) : 0; }

void OmbrixSwitch::SetValue(bool on) {
  if (on == mValue || mLockUpdate) {
    mValue = on;
    knobPosition = RestPosition(on);
    Refresh();
    return;
  }
  const double target = RestPosition(on);
  mValue = on;
  // A slide still running would carry the knob on to its own end even where
  // the knob stands on the target now (two toggles within one step): it is
  // replaced by one that holds the knob there.
  if (animator && (knobPosition != target || sliding)) {
    if (currentOp) animator->Cancel(currentOp);
    currentOp = graffiti::NewOperation(kSlide, knobPosition, target, GetAnimationLength(kSlideMs),
                                       graffiti::Easings::easeQuadOut);
    animator->AddAnimation(currentOp);
    animator->Play();
    sliding = true;
    Refresh();
    return;
  }
  knobPosition = target;
  Refresh();
}

void OmbrixSwitch::slideProgress(double value) {
  knobPosition = value;
  Refresh();
}

// The last progress step has put the knob at the end and asked for the
// redraw already.
void OmbrixSwitch::slideComplete(const graffiti::AnimatorOperation& operation) {
  knobPosition = operation->ValueEnd();
  if (operation == currentOp) sliding = false;
  if (!mLockUpdate) Event_ValueChanged();
}

void OmbrixSwitch::Event_ValueChanged() {
  if (onValueChanged) onValueChanged();
}

void OmbrixSwitch::Opening() {
  if (onOpening) onOpening();
}

void OmbrixSwitch::Event_Opening() {
  animator = std::make_unique<graffiti::GraffitiAnimator>();
  animator->SetAnimationProgressHandler(
      [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&, double, double value) {
        slideProgress(value);
      });
  animator->SetAnimationCompleteHandler(
      [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& op) { slideComplete(op); });
  Opening();
}

void OmbrixSwitch::Event_Closing() {
  OmbrixCustomControl::Event_Closing();
  if (!animator) return;
  animator->Stop();
  animator->SetAnimationProgressHandler(nullptr);
  animator->SetAnimationCompleteHandler(nullptr);
  animator.reset();
  currentOp.reset();
  sliding = false;
}

void OmbrixSwitch::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (knobPosition < 0) SetValue(mValue);
  const double h = std::trunc(g.Height());
  const double w = g.Width();
  const bool enabled = Enabled();

  g.SetDrawingColor(enabled ? kTrack : kTrackDisabled);
  g.FillRoundRectangle(0, 0, w, h, h, h);

  // The on-fill grows with the knob: its pill ends at the knob's right edge.
  if (const fw::Window* window = TrueWindow()) {
    const double fillWidth = h + knobPosition;
    PaintThroughMask(g, *window, enabled ? kOnFill : kOnFillDisabled, std::nullopt,
                     [&](fw::Graphics& mask) { mask.FillRoundRectangle(0, 0, fillWidth, h, h, h); });
  }

  const fw::Color outline = enabled ? kOutline : kOutlineDisabled;
  g.SetPenSize(1);
  g.SetDrawingColor(outline);
  g.DrawRoundRectangle(0, 0, w, h, h, h);

  g.SetDrawingColor(enabled ? kTrack : kTrackDisabled);
  g.FillOval(knobPosition, 0, h, h);
  g.SetDrawingColor(graffiti::GraffitiColors::Darken(outline, kKnobOutlineDarken));
  g.DrawOval(knobPosition, 0, h, h);
}

bool OmbrixSwitch::Event_MouseDown(int, int) { return Enabled(); }

// Wherever the button comes up: a press that began on the switch toggles it.
void OmbrixSwitch::Event_MouseUp(int, int) { SetValue(!Value()); }

bool OmbrixSwitch::Event_KeyDown(const std::string& key) { return Enabled() && IsSpace(key); }

void OmbrixSwitch::Event_KeyUp(const std::string& key) {
  if (Enabled() && IsSpace(key)) SetValue(!mValue);
}

void OmbrixSwitch::Event_MouseEnter() {
  if (Enabled()) SetCursor(fw::MouseCursor::FingerPointer);
}

void OmbrixSwitch::Event_MouseExit() { SetCursor(fw::MouseCursor::Arrow); }

}  // namespace TavrelUI
