/*
 * Moves a control by running its left and top edges as two named operations on one animator, which
 * waits for play to start. Each step rounds the value and writes it to the control before telling
 * the listener, so the listener sees the new position.
 */
#include "graffiti/animator_control.h"

#include <cmath>

namespace graffiti {

GraffitiAnimatorControl::GraffitiAnimatorControl(fw::Control& target) : target_(target) {
  // A new move replaces an unfinished one from where the control is, over
  // its own full length.
  animator_.SetPreserveTimes(false);
  animator_.SetAnimationProgressHandler(
      [this](GraffitiAnimator&, const AnimatorOperation& op, double, double value) {
        const int position = static_cast<int>(std::lround(value));
        if (op->Name() == "left") target_.SetLeft(position);
        else if (op->Name() == "top") target_.SetTop(position);
        if (OnProgress) {
          auto callback = OnProgress;
          callback(*this, op, value);
        }
      });
  animator_.SetAnimationCompleteHandler([this](GraffitiAnimator& a, const AnimatorOperation&) {
    // The two edges complete one after the other; waiting for an empty list reports the move once.
    if (a.Operations().empty() && OnComplete) {
      auto callback = OnComplete;
      callback(*this);
    }
  });
}

void GraffitiAnimatorControl::Move(int left, int top, int64_t lengthMs, int easing) {
  animator_.AddAnimation(NewOperation("left", target_.Left(), left, lengthMs, easing));
  animator_.AddAnimation(NewOperation("top", target_.Top(), top, lengthMs, easing));
}

}  // namespace graffiti
