// The base of every analysis test: a cooperative worker thread whose body
// posts the work that must happen on the main thread (showing a patch, a
// prompt or a progress step) as UpdateUI requests. The requests and the
// task's own notices (Begin, Finished, Killed) go into one first-in-first-out
// queue under mLock; a zero-period single-shot timer on the main thread
// drains it and raises the matching event there. The worker never waits for
// that work.
//
// While a handler of a task runs a modal window, that task's later notices
// wait until the handler returns (its timer is never entered again while its
// action runs); other timers and tasks keep running.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "fw/thread.h"
#include "fw/timer.h"
#include "fw/variant.h"

class TaskEvent {
 public:
  enum Types : int64_t { Begin = 0, Finished = 1, UpdateUI = 2, Killed = 3 };
  explicit TaskEvent(int64_t type) : Type(type) {}
  int64_t Type;
  // Set only for UI requests; shared with the poster, not copied.
  std::optional<fw::Dictionary> Arguments;
};

class Task : public fw::Thread, public std::enable_shared_from_this<Task> {
 public:
  Task();
  ~Task() override;

  // Starts the worker. The running thread holds the task (a strong
  // reference) until it has ended and its last notice has been delivered,
  // so the task cannot be destroyed under it.
  void Start();

  // Queues a UI request with these arguments (any thread); returns at once.
  virtual void UpdateUI(const fw::Dictionary& arguments);
  // The pairs in order into a new dictionary (a later equal key replaces the
  // earlier value), queued as above; no pairs give an empty dictionary.
  void UpdateUI(std::initializer_list<std::pair<fw::Variant, fw::Variant>> pairs = {});

  // How many notices wait (tests).
  size_t QueuedForTests();

  // The worker waits for the main thread to do the UI step it has just
  // posted: it suspends until the step's handler resumes it, or until the
  // task is stopped. True to go on; false when the task was stopped: the
  // worker then returns at once, without reading, posting or touching the
  // display. (Fibers: nothing between a post and this wait yields, so the
  // main thread cannot resume the worker before it waits.)
  bool WaitForUI();
  // The same for the numbered step just posted: only ResumeStep with that
  // number (or a plain Resume, a prompt's button) wakes it.
  bool WaitForUI(int64_t step);
  // Main thread, at the end of step `step`: resumes the worker only when it
  // is suspended waiting for that step; a worker that has gone on (a
  // prompt's button resumed it and it waits for a later step) or is not
  // suspended is left alone.
  void ResumeStep(int64_t step);
  // Main thread: a release for the worker (a prompt's button). By default
  // the worker is resumed when it is suspended; a test whose waits are
  // counted keeps the release for the wait it has not reached yet.
  virtual void Release();
  // Main thread (a Cancel): the task is stopped for good; a worker waiting
  // in WaitForUI wakes with the stopped result, a later wait returns it at
  // once. The task's later UI requests are dropped unhandled.
  void Stop();
  bool Stopped() const { return stopped_; }
  // The task whose worker is running now, nullptr outside a task's worker.
  static Task* CurrentTask();

  // The running tests by their numbers (globals::currentthread: 1 gamut,
  // 2 uniformity, 3 tone response, 4 contrast, 5 display presets, 6 colour
  // accuracy). Whoever starts a test enters it here beside its own global;
  // the run windows resume and stop it through here. nullptr: none.
  static void SetRunning(int64_t number, std::shared_ptr<Task> task);
  static std::shared_ptr<Task> Running(int64_t number);

  // Runs on the main thread before each UI step of a task that has not
  // been stopped (unset: nothing): the run may stop there, and the step of
  // a task it stopped is dropped as all its later ones are. The colorimeter
  // wrapper tells here a display lost while nothing of the run was up.
  static std::function<void()>& BeforeEachStep();

 protected:
  // The test's body, on the worker thread.
  virtual void Event_TaskRun() {}
  // The task's events on the main thread; by default nothing happens.
  virtual void Event_Begin() {}
  virtual void Event_Finished() {}
  virtual void Event_Killed() {}
  virtual void Event_UpdateUI(const fw::Dictionary& arguments) { (void)arguments; }

 private:
  // The thread's run: Begin, the body, then Finished; Killed (and the
  // thread-end exception again) when the thread was killed; any other
  // exception goes on to the unhandled-exception handling with nothing
  // queued.
  void Event_Run() final;
  void InternalPushEvent(TaskEvent event);
  void InternalDispatchEvents(fw::Timer& timer);
  void Arm();

  std::vector<TaskEvent> mEvents;
  fw::CriticalSection mLock;
  fw::Timer mTimer;
  std::shared_ptr<Task> self_;
  bool stopped_ = false;
  std::optional<int64_t> waitingStep_;
};

// A test started in its three moves: the test selector set to its number,
// a new task in the test's global (the previous one released) and entered
// as the running test of that number, its thread started.
template <class T>
std::shared_ptr<T> StartTest(int64_t number, std::shared_ptr<T>& global, int64_t& selector) {
  selector = number;
  global = std::make_shared<T>();
  Task::SetRunning(number, global);
  global->Start();
  return global;
}
