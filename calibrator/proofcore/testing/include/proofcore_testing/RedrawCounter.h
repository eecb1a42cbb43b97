// Stands as the open soft-proof window while it lives and counts the
// redraws a window refresh timer asks of it; no window is open after.
#pragma once

#include "proofcore/ProofTimers.h"

namespace proofcore_testing {

class RedrawCounter : public proofcore::SkippedFilesWarner {
 public:
  RedrawCounter() { proofcore::SetOpenSoftProofWindowFinder([this] { return this; }); }
  ~RedrawCounter() override { proofcore::SetOpenSoftProofWindowFinder(nullptr); }
  RedrawCounter(const RedrawCounter&) = delete;
  RedrawCounter& operator=(const RedrawCounter&) = delete;

  void WarnAllSkippedFiles() override { ++count; }
  int count = 0;
};

}  // namespace proofcore_testing
