// The toolkit's attention effect: a value that swells from 0 to a peak
// ("pulseIn") and falls back ("pulseOut"), over and over, on an animator that
// is made on the first start and kept until the control closes. The push
// button drives a colour with it, the help button, icon button and button
// with icon the blur of a glow; each gives its own peak, length and easings
// and says whether the hand-over after "pulseIn" asks the control's flag.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graffiti/animator.h"

namespace TavrelUI {

struct PulseShape {
  double peak = 0;         // the rest value is 0
  int64_t lengthMs = 0;    // of each half
  int easingIn = 0;        // graffiti::Easings
  int easingOut = 0;
  // True: after "pulseIn" the pulse goes out again only while the control
  // pulses (a completion with the flag cleared does nothing). False: "pulseOut"
  // always follows "pulseIn"; only the return to "pulseIn" asks the flag.
  bool inHandOverAsksFlag = true;
};

class Pulse {
 public:
  // isPulsing: the control's flag, asked at the hand-overs. onStep: every
  // animator step with the eased value (the control stores what it drives
  // and redraws).
  Pulse(PulseShape shape, std::function<bool()> isPulsing, std::function<void(double value)> onStep);
  ~Pulse();
  Pulse(const Pulse&) = delete;
  Pulse& operator=(const Pulse&) = delete;

  // Makes and wires the animator when there is none yet, queues a new
  // "pulseIn" (replacing a queued one, so a start while rising restarts it
  // from 0) and plays.
  void Start();
  // Stops the animator when there is one: its next step ends the running
  // half at its end value, and so on until nothing is queued.
  void Stop();
  // For the control's closing: stops the animator when the control still
  // pulses, detaches both handlers and releases it.
  void Release();

  bool HasAnimator() const { return animator_ != nullptr; }

 private:
  void pulseProgress(double value);
  void pulseComplete(const graffiti::AnimatorOperation& operation);
  void Queue(const char* name, double from, double to, int easing);

  PulseShape shape_;
  std::function<bool()> isPulsing_;
  std::function<void(double)> onStep_;
  std::unique_ptr<graffiti::GraffitiAnimator> animator_;
};

}  // namespace TavrelUI
