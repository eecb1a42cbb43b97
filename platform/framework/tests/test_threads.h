// Threads for tests: a thread whose body is a function, running threads to
// their end, and what goes on beside a thread that waits.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "fw/events.h"
#include "fw/thread.h"
#include "fw/timer.h"

class FnThread : public fw::Thread {
 public:
  explicit FnThread(std::function<void()> body) : body_(std::move(body)) {}
  ~FnThread() override {
    // Tests must leave no body on a stack; make a failure visible rather than abort.
    if (GetState() != State::NotRunning) {
      Kill();
      for (int i = 0; i < 100 && GetState() != State::NotRunning; ++i) fw::DoEvents();
    }
  }

 protected:
  void Event_Run() override { body_(); }

 private:
  std::function<void()> body_;
};

// Runs the event loop until every given thread has ended; false when they
// have not after `passes` passes of a tick each.
inline bool RunThreadsToEnd(std::initializer_list<fw::Thread*> threads, int passes = 100000) {
  for (int i = 0; i < passes; ++i) {
    bool all = true;
    for (auto* t : threads) all = all && t->GetState() == fw::Thread::State::NotRunning;
    if (all) return true;
    fw::AllowEventsFor(1);
  }
  return false;
}

// What goes on while a thread waits: another thread counting its steps (one
// each 10 ms of the clock) and a repeating timer, which must never fire on a
// thread's stack.
struct Bystanders {
  int steps = 0;
  int firings = 0;
  int firingsOnAThreadStack = 0;
  bool ended = false;  // the waiting thread and the counter both ended
};

// Runs `wait` in a thread with the bystanders going on until it returns.
inline void RunWhileOthersGoOn(const std::function<void()>& wait, int64_t timerPeriodMs, Bystanders& b) {
  bool waiting = true;
  FnThread waiter([&] {
    wait();
    waiting = false;
  });
  FnThread counter([&] {
    while (waiting) {
      ++b.steps;
      fw::Thread::Sleep(10);
    }
  });
  fw::Timer timer;
  timer.SetActionHandler([&](fw::Timer&) {
    ++b.firings;
    if (fw::Thread::Current() != nullptr) ++b.firingsOnAThreadStack;
  });
  timer.SetPeriod(timerPeriodMs);
  timer.SetMode(fw::Timer::kModeMultiple);
  waiter.Run();
  counter.Run();
  b.ended = RunThreadsToEnd({&waiter, &counter});
}
