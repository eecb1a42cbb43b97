// The helper's single instance, kept by two named locks of the user's
// runtime folder. The copy that runs holds "TavrelEngage" from its start
// until the kernel gives it back at the process's exit, and
// "TavrelEngage.running" until its end begins. Between the two a copy is
// ending: the utility ends the running helper and starts a fresh one at
// once, and the old one may still be closing its push client and its URL
// socket then. A new copy that finds the first lock held and the second
// free waits for that end (bounded) instead of taking itself for a second
// copy, which would leave no helper at all once the old one is gone.
#pragma once

#include <cstdint>

#include "fw/thread.h"

namespace notifier {

class SingleInstance {
 public:
  static constexpr const char* kLockName = "TavrelEngage";
  static constexpr const char* kRunningLockName = "TavrelEngage.running";
  // How long a new copy waits for the end of one that is ending (real time:
  // the holder is another process).
  static constexpr int64_t kEndingWaitMs = 10000;
  // Said once when a new copy begins to wait for that end.
  static constexpr const char* kWaitingLine = "Waiting for the instance that is ending";

  SingleInstance();

  // True once this process is the copy that runs: at once when no copy holds
  // the lock, or as soon as a copy that was ending has ended. False while
  // another copy runs, and when one that is ending has not ended within
  // kEndingWaitMs. Before the application exists: it waits by sleeping.
  bool Take();
  // This copy's end has begun: a copy started from now on waits for it.
  void BeginEnd();

 private:
  fw::NamedLock lock_;
  fw::NamedLock running_;
};

}  // namespace notifier
