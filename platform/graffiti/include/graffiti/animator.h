// The component kit's tweening animator: named operations that run a value
// from a start to an end over a length in milliseconds with an easing, all
// advanced together by one 17 ms step of an fw::Timer (so on the fw clock,
// which tests drive). Each step reports every running operation's progress;
// an operation's last step reports its end value exactly and is followed by
// its completion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/timer.h"
#include "fw/variant.h"

namespace graffiti {

// The easings the kit offers, by the kit's numbers. t runs from 0 to 1.
struct Easings {
  enum : int {
    easeLinear = 0,    // start + (end - start) * t
    easeQuadIn = 1,    // start + (end - start) * t^2
    easeQuadOut = 2,   // start - (end - start) * t * (t - 2)
    easeCubicOut = 5,  // start + (end - start) * ((t - 1)^3 + 1)
  };
  // The eased value at fraction t (clamped to 0...1). A number the kit does
  // not know eases linearly.
  static double Apply(int easing, double start, double end, double t);
};

// One named tween. Operations are shared objects: the animator and whoever
// queued an operation hold the same one, so a handler can recognise it.
class GraffitiAnimatorOperation {
 public:
  GraffitiAnimatorOperation(std::string name, double valueStart, double valueEnd, int64_t lengthMs,
                            int easing = Easings::easeLinear);

  const std::string& Name() const { return name_; }
  double ValueStart() const { return valueStart_; }
  double ValueEnd() const { return valueEnd_; }
  int64_t Length() const { return length_; }  // ms
  void SetLength(int64_t ms) { length_ = ms < 0 ? 0 : ms; }
  int Easing() const { return easing_; }
  const fw::Variant& Tag() const { return tag_; }
  void SetTag(fw::Variant tag) { tag_ = std::move(tag); }

 private:
  std::string name_;
  double valueStart_, valueEnd_;
  int64_t length_;
  int easing_;
  fw::Variant tag_;
};

using AnimatorOperation = std::shared_ptr<GraffitiAnimatorOperation>;

// Builds an operation (the kit's constructor of name, start, end, length, easing).
AnimatorOperation NewOperation(std::string name, double valueStart, double valueEnd, int64_t lengthMs,
                               int easing = Easings::easeLinear);

class GraffitiAnimator {
 public:
  static constexpr int64_t kStepMilliseconds = 17;

  // Handlers of the events AnimationProgress (operation, per cent of its
  // length done, eased value) and AnimationComplete (operation).
  using ProgressHandler = std::function<void(GraffitiAnimator&, const AnimatorOperation&, double percent, double value)>;
  using CompleteHandler = std::function<void(GraffitiAnimator&, const AnimatorOperation&)>;

  GraffitiAnimator();
  ~GraffitiAnimator();
  GraffitiAnimator(const GraffitiAnimator&) = delete;
  GraffitiAnimator& operator=(const GraffitiAnimator&) = delete;

  // Attaches a handler; an empty function detaches it.
  void SetAnimationProgressHandler(ProgressHandler handler) { progress_ = std::move(handler); }
  void SetAnimationCompleteHandler(CompleteHandler handler) { complete_ = std::move(handler); }

  // Queues an operation. One that has the name of a queued or running
  // operation (not one already cancelled or stopped) takes its place; with
  // PreserveTimes the newcomer's length becomes what remains of the old one's
  // length, and it runs from its own start value. While the animator plays,
  // a new operation starts at once and is first stepped on the next step.
  void AddAnimation(const AnimatorOperation& operation);

  // Starts the step timer for the queued operations.
  void Play();

  // Every operation present ends at the next step: one last progress at its
  // end value, then its completion. Operations that those completions queue
  // end the same way on the following step, until nothing is left and the
  // timer stops; playing from outside a completion lifts that.
  void Stop();

  // Ends one operation at the next step like Stop; others run on.
  void Cancel(const AnimatorOperation& operation);

  // 1 while the step timer runs, else 0.
  int State() const;

  // On by default.
  bool PreserveTimes() const { return preserveTimes_; }
  void SetPreserveTimes(bool on) { preserveTimes_ = on; }

  // The operations queued or running, in the order they were added.
  std::vector<AnimatorOperation> Operations() const;

 private:
  struct Entry {
    AnimatorOperation op;
    bool started = false;
    int64_t startMicros = 0;
    bool finishing = false;
  };
  void Step();
  void EnsureRunning();
  Entry* Find(const GraffitiAnimatorOperation* op);

  fw::Timer timer_;
  std::vector<Entry> entries_;
  ProgressHandler progress_;
  CompleteHandler complete_;
  bool preserveTimes_ = true;
  bool stopping_ = false;
  bool inStep_ = false;
  std::shared_ptr<bool> alive_;
};

}  // namespace graffiti
