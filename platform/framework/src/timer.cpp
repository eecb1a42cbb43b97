#include "fw/timer.h"

#include <algorithm>

#include "fw/clock.h"
#include "internal.h"

namespace fw {

struct Timer::Core : std::enable_shared_from_this<Timer::Core> {
  Timer* owner = nullptr;
  int mode = kModeOff;
  int64_t period = 1000;  // ms
  bool enabled = true;
  bool inAction = false;
  uint64_t entry = 0;       // scheduled firing, 0 when none
  int64_t cycleStart = 0;   // µs, start of the running countdown
  std::function<void(Timer&)> handler;
  std::vector<ActionNotificationReceiver*> receivers;

  bool Armed() const { return entry != 0; }

  void Schedule(int64_t due) {
    Cancel();
    std::weak_ptr<Core> weak = shared_from_this();
    entry = detail::ScheduleAt(
        due, [weak] { if (auto c = weak.lock()) c->Fire(); },
        [weak] { auto c = weak.lock(); return c && !c->inAction; });
  }

  void Cancel() {
    if (entry) detail::Unschedule(entry);
    entry = 0;
  }

  void Start() {
    cycleStart = Microseconds();
    Schedule(cycleStart + period * 1000);
  }

  void Update() {
    if (mode == kModeOff || !enabled) Cancel();
    else if (!Armed()) Start();
  }

  void Fire() {
    auto keep = shared_from_this();
    entry = 0;  // the loop has taken the entry off its schedule
    if (!owner) return;
    if (mode == kModeSingle) {
      mode = kModeOff;
    } else if (mode == kModeMultiple) {
      // The next firing is the first beat of the rhythm after now. Beats that
      // fell due while the action ran (the entry waits, not runnable) or the
      // loop was busy collapse into one firing as soon as the timer can run
      // again; the rhythm then goes on from the countdown's start.
      const int64_t now = Microseconds();
      const int64_t step = std::max<int64_t>(period * 1000, 0);
      int64_t next = cycleStart + step;
      if (step == 0) next = now;
      else if (next <= now) next += ((now - next) / step + 1) * step;
      cycleStart = next - step;
      Schedule(next);
    } else {
      return;
    }
    inAction = true;
    struct Reset {
      Core* c;
      ~Reset() { c->inAction = false; detail::WakeLoop(); }
    } reset{this};
    if (handler) handler(*owner);
    else owner->Event_Action();
    auto list = receivers;
    for (auto* r : list) {
      if (!owner) break;
      if (std::find(receivers.begin(), receivers.end(), r) != receivers.end()) r->PerformAction();
    }
  }
};


Timer::Timer() : core_(std::make_shared<Core>()) { core_->owner = this; }

Timer::~Timer() {
  core_->Cancel();
  core_->owner = nullptr;
}

int Timer::Mode() const { return core_->mode; }

void Timer::SetMode(int mode) {
  mode = std::clamp(mode, 0, 2);
  if (mode == core_->mode) return;
  core_->mode = mode;
  core_->Update();
}

int64_t Timer::Period() const { return core_->period; }

void Timer::SetPeriod(int64_t ms) {
  core_->period = std::clamp<int64_t>(ms, 0, kMaxPeriod);
  if (core_->Armed()) core_->Schedule(core_->cycleStart + core_->period * 1000);
}

bool Timer::Enabled() const { return core_->enabled; }

void Timer::SetEnabled(bool enabled) {
  if (enabled == core_->enabled) return;
  core_->enabled = enabled;
  core_->Update();
}

void Timer::SetActionHandler(std::function<void(Timer&)> handler) { core_->handler = std::move(handler); }

void Timer::AddActionNotificationReceiver(ActionNotificationReceiver* receiver) {
  if (receiver && std::find(core_->receivers.begin(), core_->receivers.end(), receiver) == core_->receivers.end())
    core_->receivers.push_back(receiver);
}

void Timer::RemoveActionNotificationReceiver(ActionNotificationReceiver* receiver) {
  auto& r = core_->receivers;
  r.erase(std::remove(r.begin(), r.end(), receiver), r.end());
}

bool Timer::IsRunningAction() const { return core_->inAction; }

}  // namespace fw
