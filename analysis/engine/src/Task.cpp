#include "analysis_engine/Task.h"

#include "fw/events.h"
#include "fw/exceptions.h"

Task::Task() {
  mTimer.SetActionHandler([this](fw::Timer& timer) { InternalDispatchEvents(timer); });
}

Task::~Task() { mTimer.SetMode(fw::Timer::kModeOff); }

void Task::Start() {
  self_ = shared_from_this();
  Run();
}

void Task::UpdateUI(const fw::Dictionary& arguments) {
  TaskEvent event(TaskEvent::UpdateUI);
  event.Arguments = arguments;
  InternalPushEvent(std::move(event));
}

void Task::UpdateUI(std::initializer_list<std::pair<fw::Variant, fw::Variant>> pairs) {
  fw::Dictionary arguments;
  for (const auto& [key, value] : pairs) arguments.SetValue(key, value);
  UpdateUI(arguments);
}

size_t Task::QueuedForTests() {
  mLock.Enter();
  const size_t n = mEvents.size();
  mLock.Leave();
  return n;
}

bool Task::WaitForUI() {
  if (stopped_) return false;
  waitingStep_.reset();
  Suspend();
  return !stopped_;
}

bool Task::WaitForUI(int64_t step) {
  if (stopped_) return false;
  waitingStep_ = step;
  Suspend();
  waitingStep_.reset();
  return !stopped_;
}

void Task::ResumeStep(int64_t step) {
  if (GetState() == fw::Thread::State::Suspended && waitingStep_ == step) Resume();
}

void Task::Release() {
  if (GetState() == fw::Thread::State::Suspended) Resume();
}

void Task::Stop() {
  stopped_ = true;
  if (GetState() == fw::Thread::State::Suspended) Resume();
}

namespace {
std::map<int64_t, std::shared_ptr<Task>>& RunningTests() {
  static std::map<int64_t, std::shared_ptr<Task>> tests;
  return tests;
}
}  // namespace

void Task::SetRunning(int64_t number, std::shared_ptr<Task> task) {
  if (task)
    RunningTests()[number] = std::move(task);
  else
    RunningTests().erase(number);
}

std::function<void()>& Task::BeforeEachStep() {
  static std::function<void()> hook;
  return hook;
}

std::shared_ptr<Task> Task::Running(int64_t number) {
  const auto found = RunningTests().find(number);
  return found == RunningTests().end() ? nullptr : found->second;
}

Task* Task::CurrentTask() { return dynamic_cast<Task*>(fw::Thread::Current()); }

void Task::Arm() {
  mTimer.SetPeriod(0);
  mTimer.SetMode(fw::Timer::kModeSingle);
}

void Task::InternalPushEvent(TaskEvent event) {
  mLock.Enter();
  mEvents.push_back(std::move(event));
  Arm();
  mLock.Leave();
}

void Task::Event_Run() {
  InternalPushEvent(TaskEvent(TaskEvent::Begin));
  try {
    Event_TaskRun();
  } catch (const fw::ThreadEndException&) {
    InternalPushEvent(TaskEvent(TaskEvent::Killed));
    throw;
  } catch (...) {
    // Nothing queued; the timer still fires once so that the task lets go of
    // itself after the thread has ended.
    mLock.Enter();
    Arm();
    mLock.Leave();
    throw;
  }
  InternalPushEvent(TaskEvent(TaskEvent::Finished));
}

void Task::InternalDispatchEvents(fw::Timer&) {
  for (;;) {
    mLock.Enter();
    if (mEvents.empty()) {
      mLock.Leave();
      break;
    }
    // The type and the (shared) arguments are taken out one by one: GCC 12
    // warns about a moved optional's contents it takes for uninitialised.
    const int64_t type = mEvents.front().Type;
    const fw::Dictionary arguments = mEvents.front().Arguments ? *mEvents.front().Arguments : fw::Dictionary();
    mEvents.erase(mEvents.begin());
    mLock.Leave();
    switch (type) {
      case TaskEvent::Begin: Event_Begin(); break;
      case TaskEvent::UpdateUI:
        // A stopped task's steps have no effect any more.
        if (const std::function<void()> before = BeforeEachStep(); before && !stopped_) before();
        if (!stopped_) Event_UpdateUI(arguments);
        break;
      case TaskEvent::Finished: Event_Finished(); break;
      case TaskEvent::Killed: Event_Killed(); break;
      default: break;
    }
    fw::Thread::Yield();
  }
  // The thread has ended and everything it queued is delivered: the task
  // lets go of itself, after this action has returned.
  if (self_ && GetState() == fw::Thread::State::NotRunning) fw::CallLater(0, [keep = std::move(self_)] {});
}
