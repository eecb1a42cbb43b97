// Cooperative threads as ucontext fibers on the main thread.
//
// The main thread is the scheduler: fibers run only when it switches to one
// from the event loop, and a fiber gives control back at each yield point.
// Under AddressSanitizer every switch is announced, so the sanitizer knows
// which stack is live.
//
// A switch also exchanges the C++ runtime's per-thread exception record,
// which the runtime keeps per operating-system thread and so would otherwise
// be shared by every fiber: each fiber and the main thread keep their own
// stack of exceptions being handled and their own count of exceptions in
// flight, so `throw;`, std::current_exception and std::uncaught_exceptions
// see only the running context's exceptions.
#include "fw/thread.h"

#include <cxxabi.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

#include "fw/clock.h"
#include "fw/exceptions.h"
#include "internal.h"

#if defined(__SANITIZE_ADDRESS__)
#define FW_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FW_ASAN 1
#endif
#endif

#ifdef FW_ASAN
extern "C" {
void __sanitizer_start_switch_fiber(void** fake_stack_save, const void* bottom, size_t size);
void __sanitizer_finish_switch_fiber(void* fake_stack_save, const void** bottom_old, size_t* size_old);
}
#endif

namespace fw {

struct ThreadAccess {
  static void Body(Thread& t) { t.Event_Run(); }
};

namespace {
#ifdef FW_ASAN
constexpr size_t kStackSize = 2u << 20;
#else
constexpr size_t kStackSize = 512u << 10;
#endif

#if defined(__ARM_EABI_UNWINDER__)
#error "the ARM EH runtime keeps a third field in its exception record; switch it too before building here"
#endif

// The record that __cxa_get_globals gives, as the Itanium C++ ABI lays it
// out (GCC's libsupc++ and LLVM's libc++abi alike): the innermost exception
// being handled, which links to the ones it interrupted, and the number of
// exceptions thrown and not yet caught.
struct ExceptionState {
  void* caughtExceptions = nullptr;
  unsigned int uncaughtExceptions = 0;
};

ExceptionState& LiveExceptionState() { return *reinterpret_cast<ExceptionState*>(abi::__cxa_get_globals()); }

// Called by the side that is about to give up the processor: keeps its own
// exception state in `leaving` and puts the entered side's in place.
void ExchangeExceptionState(ExceptionState& leaving, const ExceptionState& entering) {
  ExceptionState& live = LiveExceptionState();
  leaving = live;
  live = entering;
}

}  // namespace

struct Thread::Fiber {
  Thread* owner = nullptr;
  State state = State::NotRunning;
  bool onStack = false;  // the body has begun and not yet returned
  bool killed = false;
  ucontext_t context{};
  void* stack = nullptr;  // mapping, with a guard page at its low end
  size_t mapped = 0;
  // what a parked fiber waits for
  int64_t wakeAt = detail::kNever;
  std::function<bool()> done;
  bool io = false;
  std::exception_ptr failure;
  void* fakeStack = nullptr;
  ExceptionState exceptions;  // kept here while another context runs

  ~Fiber() {
    if (stack) munmap(stack, mapped);
  }
};

namespace {

struct Scheduler {
  ucontext_t mainContext{};
  Thread::Fiber* current = nullptr;
  Thread::Fiber* starting = nullptr;
  std::deque<Thread::Fiber*> ready;
  std::vector<Thread::Fiber*> parked;  // sleeping or waiting
  std::vector<Thread::Fiber*> live;    // begun and not yet ended, in order of starting
  const void* mainBottom = nullptr;
  size_t mainSize = 0;
  void* mainFakeStack = nullptr;
  ExceptionState mainExceptions;  // the main thread's, while a fiber runs
  char mainToken = 0;
};

// Never destroyed: a thread object that outlives main (held by a static of
// the program that quit while its test ran) still takes itself off the
// lists as it goes.
Scheduler& S() {
  static Scheduler& s = *new Scheduler;
  return s;
}

void Unpark(Thread::Fiber* f) {
  auto& p = S().parked;
  p.erase(std::remove(p.begin(), p.end(), f), p.end());
}

void Unlive(Thread::Fiber* f) {
  auto& l = S().live;
  l.erase(std::remove(l.begin(), l.end(), f), l.end());
}

void Unready(Thread::Fiber* f) {
  auto& r = S().ready;
  r.erase(std::remove(r.begin(), r.end(), f), r.end());
}

void MakeReady(Thread::Fiber* f) {
  Unpark(f);
  if (std::find(S().ready.begin(), S().ready.end(), f) == S().ready.end()) S().ready.push_back(f);
  f->state = Thread::State::Waiting;
  detail::WakeLoop();
}

// Fiber side: gives control to the main thread until the scheduler comes back.
void SwitchToMain(Thread::Fiber* f, bool finished) {
  Scheduler& s = S();
  ExchangeExceptionState(f->exceptions, s.mainExceptions);
#ifdef FW_ASAN
  __sanitizer_start_switch_fiber(finished ? nullptr : &f->fakeStack, s.mainBottom, s.mainSize);
#endif
  if (finished) {
    setcontext(&s.mainContext);
    std::abort();  // not reached
  }
  swapcontext(&f->context, &s.mainContext);
#ifdef FW_ASAN
  __sanitizer_finish_switch_fiber(f->fakeStack, &s.mainBottom, &s.mainSize);
#endif
  s.current = f;
}

// Main side: runs `f` until it yields or ends.
void SwitchTo(Thread::Fiber* f) {
  Scheduler& s = S();
  s.current = f;
  s.starting = f;  // read by Entry when this is the fiber's first switch
  f->state = Thread::State::Running;
  ExchangeExceptionState(s.mainExceptions, f->exceptions);
#ifdef FW_ASAN
  __sanitizer_start_switch_fiber(&s.mainFakeStack, static_cast<char*>(f->stack) + getpagesize(),
                                 f->mapped - getpagesize());
#endif
  swapcontext(&s.mainContext, &f->context);
#ifdef FW_ASAN
  __sanitizer_finish_switch_fiber(s.mainFakeStack, nullptr, nullptr);
#endif
  s.current = nullptr;
}

void Entry() {
  Scheduler& s = S();
  Thread::Fiber* f = s.starting;
  s.starting = nullptr;
#ifdef FW_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &s.mainBottom, &s.mainSize);
#endif
  s.current = f;
  if (!f->killed) {
    try {
      ThreadAccess::Body(*f->owner);
    } catch (const ThreadEndException&) {
      // killed: the thread simply ends
    } catch (...) {
      f->failure = std::current_exception();
    }
  }
  f->onStack = false;
  f->state = Thread::State::NotRunning;
  Unlive(f);
  SwitchToMain(f, true);
}

// After a fiber comes back from a yield point: a kill takes effect here.
void CheckKilled(Thread::Fiber* f) {
  f->state = Thread::State::Running;
  if (f->killed && std::uncaught_exceptions() == 0) throw ThreadEndException("thread killed");
}

}  // namespace

namespace detail {

bool InThread() { return S().current != nullptr; }

const void* CurrentOwnerToken() {
  return S().current ? static_cast<const void*>(S().current) : static_cast<const void*>(&S().mainToken);
}

void RunReadyThreads() {
  Scheduler& s = S();
  if (s.current) return;
  const int64_t now = Microseconds();
  // Parked fibers whose wait is over join the ready queue in wake order.
  std::vector<Thread::Fiber*> woken;
  for (auto* f : s.parked)
    if (f->wakeAt <= now || (f->done && f->done())) woken.push_back(f);
  std::stable_sort(woken.begin(), woken.end(),
                   [](auto* a, auto* b) { return a->wakeAt < b->wakeAt; });
  for (auto* f : woken) MakeReady(f);
  // One turn for each fiber ready now; those that yield again wait for the next pass.
  size_t turns = s.ready.size();
  while (turns-- > 0 && !s.ready.empty()) {
    Thread::Fiber* f = s.ready.front();
    s.ready.pop_front();
    SwitchTo(f);
    if (f->state == Thread::State::NotRunning && f->failure) {
      auto e = f->failure;
      f->failure = nullptr;
      ReportUnhandled(e);
    }
  }
}

int64_t EarliestThreadWake() {
  Scheduler& s = S();
  if (!s.ready.empty()) return Microseconds();
  int64_t next = kNever;
  for (auto* f : s.parked) {
    if (f->done && f->done()) return Microseconds();
    next = std::min(next, f->wakeAt);
  }
  return next;
}

bool ThreadsAlive() { return !S().live.empty(); }

std::vector<std::string> LiveThreadNames() {
  std::vector<std::string> names;
  for (auto* f : S().live) {
    const char* mangled = typeid(*f->owner).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    names.emplace_back(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
  }
  return names;
}

void KillAllThreads() {
  const std::vector<Thread::Fiber*> live = S().live;
  for (auto* f : live) f->owner->Kill();
}

bool ThreadsWaitForIO() {
  for (auto* f : S().parked)
    if (f->io) return true;
  return false;
}

bool ParkCurrent(const std::function<bool()>& done, int64_t deadline, bool io) {
  Thread::Fiber* f = S().current;
  for (;;) {
    if (done && done()) return true;
    if (Microseconds() >= deadline) return false;
    f->wakeAt = deadline;
    f->done = done;
    f->io = io;
    f->state = done ? Thread::State::Waiting : Thread::State::Sleeping;
    S().parked.push_back(f);
    WakeLoop();
    SwitchToMain(f, false);
    f->done = nullptr;
    f->io = false;
    f->wakeAt = kNever;
    CheckKilled(f);
  }
}

}  // namespace detail

Thread::Thread() : fiber_(std::make_unique<Fiber>()) { fiber_->owner = this; }

Thread::~Thread() {
  if (fiber_->onStack && detail::ApplicationHasQuit()) {
    // A thread that did not end when the quit killed it, destroyed by the
    // exit steps: its stack is left as it is (it never runs again), kept
    // where the process can still reach it.
    static auto* abandoned = new std::vector<std::unique_ptr<Fiber>>;
    Unready(fiber_.get());
    Unpark(fiber_.get());
    Unlive(fiber_.get());
    fiber_->owner = nullptr;
    abandoned->push_back(std::move(fiber_));
    return;
  }
  if (fiber_->onStack) {
    std::fprintf(stderr, "fw: a Thread was destroyed while its body was still running\n");
    std::abort();
  }
  Unready(fiber_.get());
  Unpark(fiber_.get());
  Unlive(fiber_.get());
}

void Thread::Run() {
  Fiber* f = fiber_.get();
  if (f->state != State::NotRunning) throw ThreadAlreadyRunningException("the thread is already running");
  if (!f->stack) {
    f->mapped = kStackSize + getpagesize();
    void* p = mmap(nullptr, f->mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                   -1, 0);
    if (p == MAP_FAILED) throw OutOfMemoryException("no memory for a thread stack");
    mprotect(p, getpagesize(), PROT_NONE);
    f->stack = p;
  }
  getcontext(&f->context);
  f->context.uc_stack.ss_sp = static_cast<char*>(f->stack) + getpagesize();
  f->context.uc_stack.ss_size = kStackSize;
  f->context.uc_link = nullptr;
  makecontext(&f->context, &Entry, 0);
  // Once the application has quit, a thread started (by a timer of the
  // unwinding, say) never runs its body: nothing would wait for it to end.
  f->killed = detail::ApplicationHasQuit();
  f->failure = nullptr;
  f->exceptions = ExceptionState{};  // a fresh body handles nothing yet
  f->onStack = true;
  S().live.push_back(f);
  MakeReady(f);
}

Thread::State Thread::GetState() const { return fiber_->state; }

Thread* Thread::Current() { return S().current ? S().current->owner : nullptr; }

void Thread::Suspend() {
  Fiber* f = fiber_.get();
  if (f->state == State::NotRunning) return;
  if (S().current == f) {
    f->state = State::Suspended;
    SwitchToMain(f, false);
    CheckKilled(f);
    return;
  }
  // Any other thread is parked at a yield point already: it stops there.
  Unready(f);
  Unpark(f);
  f->state = State::Suspended;
}

void Thread::Resume() {
  Fiber* f = fiber_.get();
  if (f->state == State::Suspended) MakeReady(f);
}

void Thread::Kill() {
  Fiber* f = fiber_.get();
  if (f->state == State::NotRunning) return;
  f->killed = true;
  if (S().current != f) MakeReady(f);
}

bool Thread::Sleep(int64_t ms) {
  detail::WaitFor({}, Microseconds() + std::max<int64_t>(ms, 0) * 1000, false);
  return !detail::AWaitHereEndsForQuit();
}

void Thread::Yield() {
  Fiber* f = S().current;
  if (!f) {
    detail::PumpOnce(true);
    return;
  }
  MakeReady(f);
  SwitchToMain(f, false);
  CheckKilled(f);
}

}  // namespace fw
