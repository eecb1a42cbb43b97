// A thread whose body is a function, for tests.
#pragma once

#include <functional>
#include <utility>

#include "fw/events.h"
#include "fw/thread.h"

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
