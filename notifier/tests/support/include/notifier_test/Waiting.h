// Waiting in real time for what another process (a broker, a child) does,
// while the event loop runs: bounded, never a fixed pause.
#pragma once

#include <chrono>
#include <functional>

#include "fw/events.h"

namespace notifier_test {

// True once `done` holds; false after `seconds` of real time without it.
inline bool WaitUntil(const std::function<bool()>& done, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    fw::WaitRealTime(10);
  }
  return true;
}

}  // namespace notifier_test
