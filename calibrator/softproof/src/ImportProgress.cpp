#include "softproof/ImportProgress.h"

#include <cmath>

#include "prefs/Utils.h"

namespace softproof {

ProgressDecision::ProgressDecision(int64_t height, int64_t useCode, ImportProgress* dialog, bool& progressShown)
    : active_(useCode != 1 && dialog != nullptr), dialog_(dialog), shown_(progressShown) {
  b_ = height / 10;
  if (b_ > 0) {
    steps_ = height / b_;
    rest_ = height % b_;
  }
}

void ProgressDecision::Start() { t0_ = Utils::TickCountD(); }

void ProgressDecision::AfterRow(int64_t i) {
  if (!active_) return;
  if (b_ == 0 ? i != 0 : i % b_ != 0) return;
  if (i >= 1 && !decided_) {
    decided_ = true;
    const double elapsed = Utils::TickCountD() - t0_;
    const double estimate =
        std::round(elapsed * static_cast<double>(steps_) + static_cast<double>(rest_) / static_cast<double>(b_) * elapsed);
    if (estimate > 40) {
      shown_ = true;
      dialog_->SetPreviewVisibility(false, true);
      dialog_->ProgressSetMax(steps_, -steps_, 1);
      dialog_->ProgressShow();
      dialog_->ProgressIncrementBy(1);  // the block already read
    }
  }
  if (shown_ && decided_) dialog_->ProgressIncrementBy(1);
}

void ProgressDecision::End() {
  if (ended_) return;
  ended_ = true;
  if (active_ && shown_ && decided_) dialog_->ProgressHide();
}

}  // namespace softproof
