#include "SupportRoutines.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "power/power.h"

namespace {

// Each timer runs on a thread of its own and waits on its condition between
// reports, so stopping it wakes it at once.
struct KeepAwakeTimer {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopped = false;
  std::thread thread;
};

void Stop(std::unique_ptr<KeepAwakeTimer> timer) {
  {
    std::lock_guard lock(timer->mutex);
    timer->stopped = true;
  }
  timer->wake.notify_all();
  timer->thread.join();
}

std::mutex gTimersMutex;
// Each firing declares user activity to the power management.
std::function<void()> gReport = [] { power::DeclareUserActivity(); };
std::chrono::milliseconds gPeriod{30000};
uint64_t gNextHandle = 1;

// The running timers; those still running when the library goes away are
// stopped then (declared after what their threads use, so destroyed first).
struct TimerSet {
  std::map<uint64_t, std::unique_ptr<KeepAwakeTimer>> timers;
  ~TimerSet() {
    std::map<uint64_t, std::unique_ptr<KeepAwakeTimer>> left;
    {
      std::lock_guard lock(gTimersMutex);
      left.swap(timers);
    }
    for (auto& [handle, timer] : left) Stop(std::move(timer));
  }
} gTimerSet;
auto& gTimers = gTimerSet.timers;

void ReportActivity() {
  std::function<void()> report;
  {
    std::lock_guard lock(gTimersMutex);
    report = gReport;
  }
  if (report) report();
}

// The first report is made by StayAwake itself; the thread makes the
// following ones, one a period, until the timer is stopped.
void Run(KeepAwakeTimer* t, std::chrono::milliseconds period) {
  std::unique_lock lock(t->mutex);
  while (!t->wake.wait_for(lock, period, [t] { return t->stopped; })) {
    lock.unlock();
    ReportActivity();
    lock.lock();
  }
}

}  // namespace

uint64_t StayAwake() {
  ReportActivity();
  auto timer = std::make_unique<KeepAwakeTimer>();
  std::lock_guard lock(gTimersMutex);
  uint64_t handle = gNextHandle++;
  timer->thread = std::thread(Run, timer.get(), gPeriod);
  gTimers.emplace(handle, std::move(timer));
  return handle;
}

void GoBackToSleep(uint64_t handle) {
  if (handle == 0) return;
  std::unique_ptr<KeepAwakeTimer> timer;
  {
    std::lock_guard lock(gTimersMutex);
    auto it = gTimers.find(handle);
    if (it == gTimers.end()) return;
    timer = std::move(it->second);
    gTimers.erase(it);
  }
  Stop(std::move(timer));
}

void SetActivityReporter(std::function<void()> report) {
  std::lock_guard lock(gTimersMutex);
  gReport = std::move(report);
}

void SetKeepAwakePeriod(std::chrono::milliseconds period) {
  std::lock_guard lock(gTimersMutex);
  gPeriod = period;
}

double Fixed16ToFloat(const uint8_t* p) { return p[0] + p[1] / 256.0; }
