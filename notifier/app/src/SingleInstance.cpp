#include "notifier/SingleInstance.h"

#include <chrono>
#include <thread>

#include "notifier/Console.h"

namespace notifier {
namespace {

using Clock = std::chrono::steady_clock;

// A look at the holder between two tries; its end is a matter of a second.
constexpr auto kStep = std::chrono::milliseconds(20);
// Another copy's look at the running mark takes it for an instant; the copy
// that has the lock takes the mark within this.
constexpr auto kMarkBound = std::chrono::milliseconds(1000);

}  // namespace

SingleInstance::SingleInstance() : lock_(kLockName), running_(kRunningLockName) {}

bool SingleInstance::Take() {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kEndingWaitMs);
  bool told = false;
  while (!lock_.TryEnter()) {
    // The holder has not begun its end: a copy that runs. Looked at on every
    // step, since a copy that has just taken the lock takes its mark a moment
    // later.
    if (fw::NamedLock::HeldElsewhere(kRunningLockName)) return false;
    if (Clock::now() >= deadline) return false;
    if (!told) PrintLine(kWaitingLine);
    told = true;
    std::this_thread::sleep_for(kStep);
  }
  const Clock::time_point markDeadline = Clock::now() + kMarkBound;
  while (!running_.TryEnter() && Clock::now() < markDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void SingleInstance::BeginEnd() { running_.Leave(); }

}  // namespace notifier
