/*
 * Swings a value between 0 and a peak by chaining two animations, each of which queues the other
 * when it completes. The owner supplies a flag to ask and a callback for the values. Clearing the
 * flag ends the chain at a hand-over, while Stop halts the animator directly. Start builds the
 * animator when there is none, so a pulse can run again after Release.
 */
#include "toolkit/pulse.h"

#include <string>
#include <utility>

namespace TavrelUI {

namespace {
constexpr const char* kPulseIn = "pulseIn";
constexpr const char* kPulseOut = "pulseOut";
}  // namespace

Pulse::Pulse(PulseShape shape, std::function<bool()> isPulsing, std::function<void(double)> onStep)
    : shape_(shape), isPulsing_(std::move(isPulsing)), onStep_(std::move(onStep)) {}

Pulse::~Pulse() = default;

void Pulse::Start() {
  if (!animator_) {
    animator_ = std::make_unique<graffiti::GraffitiAnimator>();
    animator_->SetAnimationProgressHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation&, double, double value) {
          pulseProgress(value);
        });
    animator_->SetAnimationCompleteHandler(
        [this](graffiti::GraffitiAnimator&, const graffiti::AnimatorOperation& op) { pulseComplete(op); });
  }
  Queue(kPulseIn, 0, shape_.peak, shape_.easingIn);
  animator_->Play();
}

void Pulse::Stop() {
  if (animator_) animator_->Stop();
}

void Pulse::Release() {
  if (!animator_) return;
  if (isPulsing_()) animator_->Stop();
  // The handlers capture this, so they are detached before the animator goes.
  animator_->SetAnimationProgressHandler(nullptr);
  animator_->SetAnimationCompleteHandler(nullptr);
  animator_.reset();
}

void Pulse::Queue(const char* name, double from, double to, int easing) {
  animator_->AddAnimation(graffiti::NewOperation(name, from, to, shape_.lengthMs, easing));
}

void Pulse::pulseProgress(double value) { onStep_(value); }

void Pulse::pulseComplete(const graffiti::AnimatorOperation& operation) {
  const std::string& name = operation->Name();
  if (name == kPulseIn) {
    // With inHandOverAsksFlag the chain can end at the peak; without it the outward half still
    // follows, bringing the value back to 0 first.
    if (shape_.inHandOverAsksFlag && !isPulsing_()) return;
    Queue(kPulseOut, shape_.peak, 0, shape_.easingOut);
  } else if (name == kPulseOut) {
    if (!isPulsing_()) return;
    Queue(kPulseIn, 0, shape_.peak, shape_.easingIn);
  }
  animator_->Play();
}

}  // namespace TavrelUI
