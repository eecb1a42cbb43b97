/*
 * Eases named values over time and reports them to handlers. Adding an operation files an entry,
 * playing stamps the start times and turns the repeating timer on, and each timer action runs one
 * step that works out progress, calls the handlers and drops what has ended. Stopping and
 * cancelling mark entries and leave the ending to that same step. Handlers run in the middle of a
 * step and may change the list, so the step walks a copy of the operations.
 */
#include "graffiti/animator.h"

#include <algorithm>
#include <cmath>

#include "fw/clock.h"

namespace graffiti {

double Easings::Apply(int easing, double start, double end, double t) {
  t = std::clamp(t, 0.0, 1.0);
  const double change = end - start;
  switch (easing) {
    case easeQuadIn:
      return start + change * t * t;
    case easeQuadOut:
      return start - change * t * (t - 2);
    case easeCubicOut: {
      const double u = t - 1;
      // u runs from -1 to 0, so the value moves fast first and slowly last: from 0 to 100 at t =
      // 0.5, u is -0.5 and the result is 100 * (-0.125 + 1) = 87.5.
      return start + change * (u * u * u + 1);
    }
    case easeLinear:
    default:
      return start + change * t;
  }
}

GraffitiAnimatorOperation::GraffitiAnimatorOperation(std::string name, double valueStart, double valueEnd,
                                                     int64_t lengthMs, int easing)
    : name_(std::move(name)), valueStart_(valueStart), valueEnd_(valueEnd), length_(std::max<int64_t>(lengthMs, 0)),
      easing_(easing) {}

AnimatorOperation NewOperation(std::string name, double valueStart, double valueEnd, int64_t lengthMs, int easing) {
  return std::make_shared<GraffitiAnimatorOperation>(std::move(name), valueStart, valueEnd, lengthMs, easing);
}

GraffitiAnimator::GraffitiAnimator() : alive_(std::make_shared<bool>(true)) {
  timer_.SetPeriod(kStepMilliseconds);
  timer_.SetActionHandler([this](fw::Timer&) { Step(); });
}

GraffitiAnimator::~GraffitiAnimator() {
  *alive_ = false;
  timer_.SetMode(fw::Timer::kModeOff);
}

int GraffitiAnimator::State() const { return timer_.Mode() == fw::Timer::kModeOff ? 0 : 1; }

std::vector<AnimatorOperation> GraffitiAnimator::Operations() const {
  std::vector<AnimatorOperation> ops;
  for (const auto& e : entries_) ops.push_back(e.op);
  return ops;
}

GraffitiAnimator::Entry* GraffitiAnimator::Find(const GraffitiAnimatorOperation* op) {
  for (auto& e : entries_)
    if (e.op.get() == op) return &e;
  return nullptr;
}

void GraffitiAnimator::AddAnimation(const AnimatorOperation& operation) {
  if (!operation) return;
  const int64_t now = fw::Microseconds();
  const bool running = State() == 1;
  // The start time counts only if the timer already runs; otherwise EnsureRunning overwrites it.
  Entry fresh{operation, running, now, inStep_ && stopping_};

  auto same = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return !e.finishing && e.op->Name() == operation->Name(); });
  if (same == entries_.end()) {
    entries_.push_back(std::move(fresh));
    return;
  }
  // An old operation of 1000 ms that started 340 ms ago leaves the new one 660 ms. An overdue one
  // gives a negative rest, which SetLength raises to 0, so the newcomer ends on its first step.
  if (preserveTimes_) {
    int64_t remaining = same->op->Length();
    if (same->started) remaining -= (now - same->startMicros) / 1000;
    operation->SetLength(remaining);
  }
  *same = std::move(fresh);
}

void GraffitiAnimator::EnsureRunning() {
  const int64_t now = fw::Microseconds();
  for (auto& e : entries_) {
    // Entries under way keep their start time, so playing again does not restart them.
    if (!e.started) {
      e.started = true;
      e.startMicros = now;
    }
  }
  if (!entries_.empty() && State() == 0) timer_.SetMode(fw::Timer::kModeMultiple);
}

void GraffitiAnimator::Play() {
  if (!inStep_) stopping_ = false;
  EnsureRunning();
}

void GraffitiAnimator::Stop() {
  if (entries_.empty()) return;
  for (auto& e : entries_) e.finishing = true;
  stopping_ = true;
  EnsureRunning();
}

void GraffitiAnimator::Cancel(const AnimatorOperation& operation) {
  if (!operation) return;
  Entry* e = Find(operation.get());
  if (!e) return;
  e->finishing = true;
  EnsureRunning();
}

void GraffitiAnimator::Step() {
  // Handlers may add, replace, cancel or destroy; work from the operations
  // present when the step began and look each up again before touching it.
  const std::shared_ptr<bool> alive = alive_;
  const int64_t now = fw::Microseconds();
  std::vector<AnimatorOperation> present = Operations();
  inStep_ = true;
  for (const AnimatorOperation& op : present) {
    Entry* e = Find(op.get());
    if (!e || !e->started) continue;
    double t = 1;
    // A length of 0 leaves t at 1, which also avoids dividing by zero; 17 ms into 100 ms gives
    // 0.17.
    if (!e->finishing && op->Length() > 0)
      t = std::min(1.0, static_cast<double>(now - e->startMicros) / 1000.0 / static_cast<double>(op->Length()));
    const double value = t >= 1 ? op->ValueEnd() : Easings::Apply(op->Easing(), op->ValueStart(), op->ValueEnd(), t);
    if (progress_) {
      // The call runs on a copy, so a handler can replace or detach itself while it executes.
      // Afterwards e may dangle and must not be used.
      ProgressHandler handler = progress_;
      handler(*this, op, t * 100.0, value);
      // Once the animator is destroyed no member may be touched, not even to reset inStep_.
      if (!*alive) return;
    }
    if (t < 1) continue;
    // Taken off before the completion, so that the completion can queue an
    // operation of the same name afresh.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& x) { return x.op == op; }),
                   entries_.end());
    if (complete_) {
      CompleteHandler handler = complete_;
      handler(*this, op);
      if (!*alive) return;
    }
  }
  inStep_ = false;
  if (entries_.empty()) {
    timer_.SetMode(fw::Timer::kModeOff);
    stopping_ = false;
  }
}

}  // namespace graffiti
