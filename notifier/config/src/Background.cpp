#include "notifier/Background.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "fw/events.h"
#include "fw/thread.h"

namespace notifier {
namespace {

class Task : public fw::Thread {
 public:
  explicit Task(std::function<void()> work) : work_(std::move(work)) {}
  bool started = false;

 protected:
  void Event_Run() override;

 private:
  std::function<void()> work_;
};

// Never destroyed: at exit the scheduler the threads belong to may be gone
// already, and the threads left then are only ended ones awaiting a reap.
std::vector<std::unique_ptr<Task>>& Tasks() {
  static auto* tasks = new std::vector<std::unique_ptr<Task>>;
  return *tasks;
}

bool Ended(const std::unique_ptr<Task>& t) { return t->started && t->GetState() == fw::Thread::State::NotRunning; }

// Drops the threads that have ended; called from the main loop, never from a
// thread's own body.
void Reap() { std::erase_if(Tasks(), Ended); }

void Task::Event_Run() {
  std::function<void()> work = std::move(work_);
  work();
  fw::CallLater(0, Reap);
}

}  // namespace

void RunInBackground(std::function<void()> work) {
  Reap();
  auto task = std::make_unique<Task>(std::move(work));
  task->Run();
  task->started = true;
  Tasks().push_back(std::move(task));
}

bool BackgroundWorkPending() {
  return std::any_of(Tasks().begin(), Tasks().end(), [](const auto& t) { return !Ended(t); });
}

}  // namespace notifier
