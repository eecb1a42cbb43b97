/*
 * Times the first block of an import and raises the dialog's progress bar only if the whole is
 * estimated at over 40 ticks. Start sets the clock, Decide rules once, and later steps count only
 * if this object raised the bar. End lowers it but leaves the caller's flag set.
 */
#include "softproof/ImportProgress.h"

#include <cmath>

#include "prefs/Utils.h"

namespace softproof {

ProgressDecision::ProgressDecision(int64_t steps, int64_t block, int64_t rest, int64_t useCode,
                                   ImportProgress* dialog, bool& progressShown)
    : steps_(steps),
      block_(block),
      rest_(rest),
      passSteps_(steps),
      passRest_(rest),
      active_(useCode != 1 && dialog != nullptr),
      dialog_(dialog),
      shown_(progressShown) {}

ProgressDecision ProgressDecision::ForRows(int64_t height, int64_t useCode, ImportProgress* dialog,
                                           bool& progressShown) {
  const int64_t b = height / 10;
  return ProgressDecision(b > 0 ? height / b : 0, b, b > 0 ? height % b : 0, useCode, dialog, progressShown);
}

void ProgressDecision::Start() { t0_ = Utils::TickCountD(); }

void ProgressDecision::Decide() {
  if (!active_ || decided_) return;
  decided_ = true;
  const double elapsed = Utils::TickCountD() - t0_;
  const double restShare = block_ > 0 ? static_cast<double>(rest_) / static_cast<double>(block_) : 0.0;
  // With 10 steps, rest 9 of block 10 and 4 ticks elapsed: round(40 + 3.6) = 44, so the bar goes
  // up.
  const double estimate = std::round(elapsed * static_cast<double>(steps_) + restShare * elapsed);
  if (estimate <= 40) return;
  mine_ = shown_ = true;
  dialog_->SetPreviewVisibility(false, true);
  dialog_->ProgressSetMax(steps_, -steps_, 1);
  dialog_->ProgressShow();
  dialog_->ProgressIncrementBy(1);  // the block already read
}

void ProgressDecision::Step() {
  if (mine_) dialog_->ProgressIncrementBy(1);
}

void ProgressDecision::AfterRow(int64_t i) {
  if (!active_) return;
  if (block_ == 0 ? i != 0 : i % block_ != 0) return;
  // Row 0 passes the modulo test before a block is timed; under ten rows block_ is 0 and nothing
  // is ever decided.
  if (i >= 1) Decide();
  Step();
}

void ProgressDecision::CountTwoPasses() {
  if (decided_) return;
  twoPasses_ = true;
  steps_ *= 2;
  rest_ *= 2;
}

void ProgressDecision::SecondPass() {
  // A bar already up keeps its doubled maximum; otherwise the second pass is timed afresh with
  // single-pass counts.
  if (!twoPasses_ || mine_) return;
  twoPasses_ = false;
  decided_ = false;
  steps_ = passSteps_;
  rest_ = passRest_;
  Start();
}

void ProgressDecision::End() {
  if (ended_) return;
  ended_ = true;
  if (mine_) dialog_->ProgressHide();
}

}  // namespace softproof
