// The event loop: fw's own schedule of timed entries and cooperative threads,
// run from Qt's loop by a pump timer, and fw's waits, which run events while
// they wait on the main thread and park the caller inside a thread.
//
// Nothing of the schedule ever runs on a thread's stack: a thread that waits
// (sleep, DoEvents, AllowEventsFor, a modal dialog, a lock) parks and yields
// to the main thread, whose loop runs timers, deferred calls, dialogs and the
// other threads, each on its own stack.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/painting.h"
#include "fw/thread.h"
#include "internal.h"
#include "qt_exit_threads.h"
#include "session_bus.h"
#include "ui_internal.h"
#include "sim/sim.h"

namespace fw {
namespace detail {
namespace {

struct Entry {
  uint64_t id;
  std::function<void()> fn;
  std::function<bool()> canRun;
};

using Key = std::pair<int64_t, uint64_t>;  // due, order of scheduling

struct Loop {
  std::map<Key, Entry> entries;
  std::unordered_map<uint64_t, Key> keys;
  uint64_t nextId = 1;
  QTimer* pump = nullptr;   // runs the schedule while Qt's own loop runs
  QTimer* waker = nullptr;  // bounds a blocking wait for events
  int applicationRuns = 0;  // RunApplicationLoop calls under way
  int mainWaits = 0;        // WaitFor calls under way on the main thread
  UnhandledExceptionHandler unhandled;

  bool Runnable(const Entry& e) const { return !e.canRun || e.canRun(); }

  int64_t EarliestDue() const {
    for (const auto& [key, e] : entries)
      if (Runnable(e)) return key.first;
    return kNever;
  }

  void RunDue() {
    const int64_t now = Microseconds();
    std::vector<uint64_t> due;
    for (const auto& [key, e] : entries) {
      if (key.first > now) break;
      if (Runnable(e)) due.push_back(e.id);
    }
    for (uint64_t id : due) {
      auto k = keys.find(id);
      if (k == keys.end()) continue;  // cancelled by an earlier entry
      auto it = entries.find(k->second);
      if (!Runnable(it->second)) continue;
      std::function<void()> fn = std::move(it->second.fn);
      entries.erase(it);
      keys.erase(k);
      try {
        fn();
      } catch (...) {
        ReportUnhandled(std::current_exception());
      }
    }
  }

  void ArmPump();
};

Loop& GetLoop() {
  static Loop* loop = [] {
    EnsureApplication();
    auto* l = new Loop;
    l->pump = new QTimer;
    l->pump->setSingleShot(true);
    l->pump->setTimerType(Qt::PreciseTimer);
    // A Qt loop nested on a thread's stack (a widget's own exec) must not run
    // the schedule there; the thread's next yield arms the pump again.
    QObject::connect(l->pump, &QTimer::timeout, [] {
      if (!InThread()) PumpOnce(false);
    });
    // Before Qt sleeps, whatever its handlers changed may have met the
    // condition a parked thread waits for (a dialog was answered, a window
    // hidden): look again, so the thread goes on at once.
    if (QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher())
      QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] {
        if (!InThread()) GetLoop().ArmPump();
      });
    l->waker = new QTimer;
    l->waker->setSingleShot(true);
    l->waker->setTimerType(Qt::PreciseTimer);
    QObject::connect(l->waker, &QTimer::timeout, [] {});
    return l;
  }();
  return *loop;
}

void Loop::ArmPump() {
  int64_t next = std::min(EarliestDue(), EarliestThreadWake());
  if (next == kNever) {
    pump->stop();
    return;
  }
  int64_t wait = next - Microseconds();
  if (wait > 0 && Clock().Driven()) {
    pump->stop();  // a driven clock moves only inside fw's own waits
    return;
  }
  int64_t realMs = wait <= 0 ? 0 : (Clock().RealMicrosecondsFor(wait) + 999) / 1000;
  pump->start(static_cast<int>(std::min<int64_t>(realMs, 1 << 30)));
}

// Blocks in Qt until an event arrives or `realMicros` have passed.
void WaitForQtEvents(Loop& l, int64_t realMicros) {
  int64_t ms = (realMicros + 999) / 1000;
  l.waker->start(static_cast<int>(std::clamp<int64_t>(ms, 0, 1 << 30)));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  l.waker->stop();
}

// Whether a driven clock moves with real time in a wait for nothing outside
// the process: while a person at the display watches the run, and while a
// program that runs until it is quit runs its loop (RunApplicationLoop) and
// the tests do not drive sim time (TAVREL_SIM_PACING=driven). Such a program
// is run for a person, on a real display or under the offscreen platform
// alike; jumping would run its periodic jobs back to back for as long as it
// runs. Tools and tests that end by themselves keep jumping.
bool TimePassesAsForAPerson(const Loop& l) {
  return APersonIsAtTheDisplay() || (l.applicationRuns > 0 && !sim::DrivenPacing());
}

// Nothing is due before `next`: let time pass until then (or until an event).
// A driven clock jumps there, unless the wait is for the outside or time
// passes as for a person (TimePassesAsForAPerson): then it moves with real
// time, so that a window shown for 15 s stays 15 s and periodic timers do
// not spin.
void Idle(Loop& l, int64_t next, bool io) {
  ClockSource& clock = Clock();
  const int64_t now = clock.NowMicroseconds();
  if (next <= now) return;
  constexpr int64_t kIoSlice = 20000;  // real µs between looks at a driven clock
  if (clock.Driven() && !io && next != kNever) io = TimePassesAsForAPerson(l);
  if (!clock.Driven()) {
    WaitForQtEvents(l, clock.RealMicrosecondsFor(next - now));
  } else if (io || next == kNever) {
    QElapsedTimer real;
    real.start();
    WaitForQtEvents(l, next == kNever ? kIoSlice : std::min(kIoSlice, next - now));
    if (io && next != kNever) clock.AdvanceTo(std::min<int64_t>(next, now + real.nsecsElapsed() / 1000));
  } else {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    clock.AdvanceTo(next);
  }
}

}  // namespace

uint64_t ScheduleAt(int64_t due, std::function<void()> fn, std::function<bool()> canRun) {
  Loop& l = GetLoop();
  uint64_t id = l.nextId++;
  Key key{due, id};
  l.entries.emplace(key, Entry{id, std::move(fn), std::move(canRun)});
  l.keys.emplace(id, key);
  l.ArmPump();
  return id;
}

void Unschedule(uint64_t id) {
  Loop& l = GetLoop();
  auto k = l.keys.find(id);
  if (k == l.keys.end()) return;
  l.entries.erase(k->second);
  l.keys.erase(k);
}

void WakeLoop() { GetLoop().ArmPump(); }

void WaitRealMicroseconds(int64_t realMicros) {
  const int64_t until = RealMicroseconds() + realMicros;
  for (int64_t left = realMicros; left > 0 && !WaitsEndForQuit(); left = until - RealMicroseconds())
    WaitFor({}, Microseconds() + std::max<int64_t>(Clock().ClockMicrosecondsFor(left), 1), true);
}

void WakeAfterRealMicroseconds(int64_t realMicros) {
  QTimer::singleShot(static_cast<int>(std::clamp<int64_t>((realMicros + 999) / 1000, 0, 1 << 30)),
                     Qt::PreciseTimer, QCoreApplication::instance(), [] { WakeLoop(); });
}

void TakeHandedOver();

void PumpOnce(bool qt) {
  Loop& l = GetLoop();
  if (qt) {
    l.pump->stop();  // this pass does the pump's work itself
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  TakeHandedOver();
  l.RunDue();
  if (!InThread()) RunReadyThreads();
  l.ArmPump();
}

bool AtTopLevel() {
  return !InThread() && GetLoop().mainWaits <= 1 && HandlerDepth() == 0;
}

bool WaitsEndForQuit() {
  return !InThread() && QuitUnwinding() && (GetLoop().mainWaits > 1 || HandlerDepth() > 0);
}

bool AWaitHereEndsForQuit() {
  return !InThread() && QuitUnwinding() && (GetLoop().mainWaits > 0 || HandlerDepth() > 0);
}

bool WaitFor(const std::function<bool()>& done, int64_t deadline, bool io, bool cancellable) {
  if (InThread()) return ParkCurrent(done, deadline, io);
  Loop& l = GetLoop();
  struct Nested {
    Loop& l;
    explicit Nested(Loop& loop) : l(loop) { ++l.mainWaits; }
    ~Nested() { --l.mainWaits; }
  } nested(l);
  for (;;) {
    PumpOnce(true);
    if (done && done()) return true;
    // A quit ends every wait nested above the outermost loop, so that its
    // callers return and the quit's steps run beneath none of them.
    if (cancellable && WaitsEndForQuit()) return false;
    const int64_t now = Microseconds();
    if (now >= deadline) return false;
    int64_t next = std::min({deadline, l.EarliestDue(), EarliestThreadWake()});
    if (next <= now) continue;
    Idle(l, next, io || ThreadsWaitForIO());
  }
}

void RunApplicationLoop(const std::function<bool()>& quit) {
  Loop& l = GetLoop();
  struct Running {
    Loop& l;
    explicit Running(Loop& loop) : l(loop) { ++l.applicationRuns; }
    ~Running() { --l.applicationRuns; }
  } running(l);
  WaitFor(quit, kNever, false);
}

void ReportUnhandled(std::exception_ptr e) {
  Loop& l = GetLoop();
  if (l.unhandled) {
    try {
      l.unhandled(e);
      return;
    } catch (...) {
      e = std::current_exception();
    }
  }
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "fw: unhandled exception: %s\n", ex.what());
  } catch (...) {
    std::fprintf(stderr, "fw: unhandled exception\n");
  }
  std::abort();
}

// Calls handed over from other threads, taken into the schedule by the main
// thread.
struct HandOver {
  std::mutex mutex;
  std::vector<std::function<void()>> calls;
};

HandOver& GetHandOver() {
  static HandOver* h = new HandOver;  // never destroyed: threads may outlive main
  return *h;
}

void TakeHandedOver() {
  std::vector<std::function<void()>> calls;
  {
    HandOver& h = GetHandOver();
    std::lock_guard<std::mutex> lock(h.mutex);
    calls.swap(h.calls);
  }
  for (auto& fn : calls) CallLater(0, std::move(fn));
}

}  // namespace detail

void CallOnMainThread(std::function<void()> fn) {
  {
    detail::HandOver& h = detail::GetHandOver();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.calls.push_back(std::move(fn));
  }
  // Posting to the application object is safe from any thread and wakes a
  // loop that waits for events; without one the next pass takes the call.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [] { detail::TakeHandedOver(); }, Qt::QueuedConnection);
}

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "tavrel";
  static char* argv[] = {name, nullptr};
  detail::SettleSessionBus();
  detail::WaitForBusThreadAtExit();
  new QCoreApplication(argc, argv);
}

bool Painting() { return detail::InPaint(); }

void DoEvents() {
  if (detail::InPaint()) {
    detail::DoEventsAfterPaint();
    return;
  }
  if (detail::InThread()) {
    Thread::Yield();
    return;
  }
  detail::PumpOnce(true);
}

void RunModalLoop(const std::function<bool()>& done) {
  if (!done) throw InvalidArgumentException("a modal loop needs the condition that ends it");
  detail::WaitFor(done, detail::kNever, false);
}

void WaitRealTime(int64_t ms) { detail::WaitRealMicroseconds(std::max<int64_t>(ms, 0) * 1000); }

namespace {
std::atomic<bool> gOutsideWaitsMoveTheClock{true};
}  // namespace

void SetOutsideWaitsMoveTheClockForTesting(bool move) { gOutsideWaitsMoveTheClock = move; }

OutsideWait::OutsideWait() : lastReal_(detail::RealMicroseconds()) {}

void OutsideWait::Pass() {
  const int64_t real = detail::RealMicroseconds();
  ClockSource& clock = Clock();
  if (clock.Driven() && real > lastReal_ && gOutsideWaitsMoveTheClock) {
    clock.AdvanceTo(clock.NowMicroseconds() + clock.ClockMicrosecondsFor(real - lastReal_));
  }
  lastReal_ = real;
}

bool AllowEventsFor(int64_t ticks) {
  if (ticks <= 0) {
    DoEvents();
  } else {
    detail::WaitFor({}, Microseconds() + ticks * 1000000 / 60, false);
  }
  return !detail::AWaitHereEndsForQuit();
}

CallLaterID CallLater(int64_t ms, std::function<void()> fn) {
  return detail::ScheduleAt(Microseconds() + std::max<int64_t>(ms, 0) * 1000, std::move(fn));
}

void CancelCallLater(CallLaterID id) { detail::Unschedule(id); }

void ReportUnhandledException(std::exception_ptr e) { detail::ReportUnhandled(std::move(e)); }

void SetUnhandledExceptionHandler(UnhandledExceptionHandler handler) {
  detail::GetLoop().unhandled = std::move(handler);
}

}  // namespace fw
