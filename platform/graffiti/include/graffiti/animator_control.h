// The component kit's control animator: moves one control's Left and Top to
// a target over a length with an easing, on an animator of its own, with a
// callback after every step and one when all of its moves have finished.
#pragma once

#include <cstdint>
#include <functional>

#include "fw/control.h"
#include "graffiti/animator.h"

namespace graffiti {

class GraffitiAnimatorControl {
 public:
  explicit GraffitiAnimatorControl(fw::Control& target);
  GraffitiAnimatorControl(const GraffitiAnimatorControl&) = delete;
  GraffitiAnimatorControl& operator=(const GraffitiAnimatorControl&) = delete;
  // Tearing the animator control down stops it at once: it moves the target
  // no more and calls nothing back.
  ~GraffitiAnimatorControl() = default;

  fw::Control& Target() const { return target_; }

  // Queues the move of the target's Left and Top from where they are now to
  // (left, top): two operations, "left" and "top", that replace this
  // control's unfinished ones and take the full length. The last step puts
  // the target exactly on (left, top).
  void Move(int left, int top, int64_t lengthMs, int easing);
  void Play() { animator_.Play(); }
  // Ends the moves at the next step, on their targets.
  void Stop() { animator_.Stop(); }
  int State() const { return animator_.State(); }

  // After each step of either operation, with the eased value.
  std::function<void(GraffitiAnimatorControl&, const AnimatorOperation&, double value)> OnProgress;
  // Once none of the control's operations is left.
  std::function<void(GraffitiAnimatorControl&)> OnComplete;

 private:
  fw::Control& target_;
  GraffitiAnimator animator_;
};

}  // namespace graffiti
