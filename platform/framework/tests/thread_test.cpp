/*
 * Checks the framework's threads: turn taking, sleeping, suspending, killing, locks, and keeping
 * C++ exception state apart between threads. A test wraps lambdas in FnThread objects, starts them
 * with Run, which returns before the body has run, and then gives them turns from the main thread
 * through DoEvents, AllowEventsFor or RunToEnd. Bodies hand control over at yields and waits, so
 * they write to plain locals such as a shared log without locking. The fixture installs a driven
 * clock that starts at zero, which lets wake-up times be compared exactly. The parameterized
 * suites run one test body over a table of waits or exception scenarios.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/thread.h"
#include "fw/timer.h"
#include "test_threads.h"

namespace {

using Log = std::vector<std::string>;

class ThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<fw::DrivenClock>(0);
    fw::SetClockSource(clock);
  }
  // The handlers that tests install capture locals of the test body by reference, so none may stay
  // installed once that body has returned.
  void TearDown() override { fw::SetUnhandledExceptionHandler(nullptr); }
  // Runs the loop until every given thread has ended (bounded).
  static void RunToEnd(std::initializer_list<fw::Thread*> threads) {
    // FAIL returns from this helper only; the calling test goes on to its own expectations after
    // the failure is recorded.
    if (!RunThreadsToEnd(threads, 1000)) FAIL() << "threads did not end";
  }
  std::shared_ptr<fw::DrivenClock> clock;
};

TEST_F(ThreadTest, ThreadsTakeTurnsAtEachYield) {
  Log log;
  FnThread a([&] {
    for (int i = 1; i <= 3; ++i) {
      log.push_back("a" + std::to_string(i));
      fw::Thread::Yield();
    }
  });
  FnThread b([&] {
    for (int i = 1; i <= 2; ++i) {
      log.push_back("b" + std::to_string(i));
      fw::DoEvents();  // a yield inside a thread
    }
  });
  a.Run();
  b.Run();
  EXPECT_TRUE(log.empty());  // Run returns at once
  RunToEnd({&a, &b});
  // The threads alternate while both live. b has only two steps, so a takes its third with no b
  // entry after it.
  EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2", "a3"}));
}

TEST_F(ThreadTest, SleepersWakeInDeadlineOrderAtTheirTimes) {
  Log log;
  auto sleeper = [&](const std::string& name, int64_t ms) {
    // name and ms are copied because sleeper has returned, and its parameters are gone, long
    // before the body runs.
    return std::make_unique<FnThread>([&log, name, ms] {
      fw::Thread::Sleep(ms);
      log.push_back(name + "@" + std::to_string(fw::Microseconds() / 1000));
    });
  };
  auto t30 = sleeper("c", 30), t10 = sleeper("a", 10), t20 = sleeper("b", 20);
  t30->Run();
  t10->Run();
  t20->Run();
  RunToEnd({t30.get(), t10.get(), t20.get()});
  // Started in the order 30, 10, 20 but logged by deadline, each at exactly its own time: the
  // sleeps overlap instead of adding up to 60 ms.
  EXPECT_EQ(log, (Log{"a@10", "b@20", "c@30"}));
}

TEST_F(ThreadTest, SuspendWaitsForResumeAndResumesAreNotCounted) {
  Log log;
  FnThread t([&] {
    log.push_back("before");
    fw::Thread::Current()->Suspend();
    log.push_back("middle");
    fw::Thread::Current()->Suspend();
    log.push_back("after");
  });
  // If this were remembered, the first Suspend would return at once and "middle" would already be
  // in the log at the first check.
  t.Resume();  // not started: nothing
  t.Run();
  fw::AllowEventsFor(5);
  EXPECT_EQ(t.GetState(), fw::Thread::State::Suspended);
  EXPECT_EQ(log, Log{"before"});
  t.Resume();
  // Both resumes come before the thread gets another turn. Were they counted, the second would
  // cancel the next Suspend and "after" would be logged too early.
  t.Resume();  // a second resume is not kept for the next suspend
  fw::AllowEventsFor(5);
  EXPECT_EQ(log, (Log{"before", "middle"}));
  EXPECT_EQ(t.GetState(), fw::Thread::State::Suspended);
  t.Resume();
  RunToEnd({&t});
  EXPECT_EQ(log, (Log{"before", "middle", "after"}));
  t.Resume();  // ended: nothing
  EXPECT_EQ(t.GetState(), fw::Thread::State::NotRunning);
}

TEST_F(ThreadTest, SuspendFromOutsideStopsAThreadAtItsYieldPoint) {
  int steps = 0;
  FnThread t([&] {
    for (int i = 0; i < 10; ++i) {
      ++steps;
      fw::Thread::Yield();
    }
  });
  t.Run();
  fw::DoEvents();
  fw::DoEvents();
  t.Suspend();
  // Read after Suspend and compared once 10 ticks have passed: a thread still being scheduled
  // would have added steps meanwhile.
  const int seen = steps;
  fw::AllowEventsFor(10);
  EXPECT_EQ(steps, seen);
  t.Resume();
  RunToEnd({&t});
  EXPECT_EQ(steps, 10);
}

// Kill ends the thread at its next yield point, whatever it waits for.
struct KillCase {
  const char* name;
  // Receives the thread itself because Suspend is called on an object; the other waits are static
  // or free functions and ignore it.
  std::function<void(fw::Thread&)> wait;
};

class ThreadKill : public ThreadTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ThreadKill, EndsWithTheThreadEndException) {
  Log log;
  // The body reads this pointer through a reference, so it has to be set after t is constructed
  // and before t first runs.
  FnThread* self = nullptr;
  FnThread t([&] {
    try {
      for (;;) {
        log.push_back("waiting");
        GetParam().wait(*self);
      }
    } catch (const fw::RuntimeException&) {  // the thread-end exception is one
      log.push_back("ending");
      // Rethrown so that the thread-end exception still leaves the body. The catch stands outside
      // the loop, so the kill also breaks the endless waiting.
      throw;
    }
  });
  self = &t;
  t.Run();
  fw::DoEvents();
  t.Kill();
  RunToEnd({&t});
  // A single "waiting" shows that the wait never returned normally: Kill cut it short, even the
  // 100000 ms sleep.
  EXPECT_EQ(log, (Log{"waiting", "ending"}));
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ThreadKill,
    ::testing::Values(KillCase{"yield", [](fw::Thread&) { fw::Thread::Yield(); }},
                      KillCase{"sleep", [](fw::Thread&) { fw::Thread::Sleep(100000); }},
                      KillCase{"suspend", [](fw::Thread& t) { t.Suspend(); }},
                      KillCase{"allow_events", [](fw::Thread&) { fw::AllowEventsFor(600); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThreadTest, KillBeforeTheFirstTurnRunsNothing) {
  bool ran = false;
  FnThread t([&] { ran = true; });
  t.Run();
  // The thread has been started but has had no turn yet, so the kill must take effect before the
  // body is entered at all.
  t.Kill();
  RunToEnd({&t});
  EXPECT_FALSE(ran);
}

TEST_F(ThreadTest, RunWhileRunningThrowsAndAnEndedThreadRunsAgain) {
  int runs = 0;
  FnThread t([&] {
    ++runs;
    fw::Thread::Yield();
  });
  t.Run();
  EXPECT_THROW(t.Run(), fw::ThreadAlreadyRunningException);
  RunToEnd({&t});
  t.Run();
  RunToEnd({&t});
  // One run for each successful Run; the call that threw must not have queued another.
  EXPECT_EQ(runs, 2);
}

TEST_F(ThreadTest, AnExceptionLeavingTheBodyReachesTheUnhandledHandler) {
  std::string seen;
  // An exception_ptr cannot be inspected directly, so the handler rethrows it and reads the
  // message in a catch block.
  fw::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      seen = ex.what();
    }
  });
  FnThread t([] { throw fw::KeyNotFoundException("no such key"); });
  t.Run();
  RunToEnd({&t});
  EXPECT_EQ(seen, "no such key");
}

TEST_F(ThreadTest, TimersRunWhileAThreadWaits) {
  Log log;
  fw::Timer timer;
  timer.SetActionHandler([&](fw::Timer&) { log.push_back("timer@" + std::to_string(fw::Microseconds() / 1000)); });
  timer.SetPeriod(50);
  timer.SetMode(fw::Timer::kModeSingle);
  FnThread t([&] {
    // A tick is a sixtieth of a second, so 6 ticks are 100 ms. The 50 ms timer falls due halfway,
    // and its entry must come first in the log.
    fw::AllowEventsFor(6);  // 100 ms
    log.push_back("thread@" + std::to_string(fw::Microseconds() / 1000));
  });
  t.Run();
  RunToEnd({&t});
  EXPECT_EQ(log, (Log{"timer@50", "thread@100"}));
}

TEST_F(ThreadTest, CriticalSectionMakesOthersWait) {
  Log log;
  fw::CriticalSection cs;
  FnThread a([&] {
    cs.Enter();
    cs.Enter();  // the owner may enter again
    log.push_back("a in");
    fw::Thread::Sleep(50);
    log.push_back("a out");
    cs.Leave();
    // The section is entered twice and so must be left twice; b gets in only after this second
    // Leave.
    cs.Leave();
  });
  FnThread b([&] {
    cs.Enter();
    log.push_back("b in");
    cs.Leave();
  });
  a.Run();
  b.Run();
  fw::DoEvents();
  // After one pass of the loop, a sleeps inside the section and b waits for it. The main thread
  // can neither enter nor leave on a's behalf.
  EXPECT_FALSE(cs.TryEnter());  // the main thread is another owner
  EXPECT_THROW(cs.Leave(), fw::InvalidArgumentException);
  RunToEnd({&a, &b});
  EXPECT_EQ(log, (Log{"a in", "a out", "b in"}));
  EXPECT_TRUE(cs.TryEnter());
  cs.Leave();
}

TEST_F(ThreadTest, SemaphoreHasOneSlot) {
  fw::Semaphore s;
  // TrySignal takes the slot and Release gives it back, so the second attempt fails without
  // waiting.
  EXPECT_TRUE(s.TrySignal());
  EXPECT_FALSE(s.TrySignal());
  Log log;
  FnThread t([&] {
    s.Signal();  // waits for the release below
    log.push_back("taken");
  });
  t.Run();
  fw::AllowEventsFor(5);
  EXPECT_TRUE(log.empty());
  s.Release();
  RunToEnd({&t});
  EXPECT_EQ(log, Log{"taken"});
  // The slot stays taken after the thread that took it has ended, and the main thread may release
  // it: unlike the critical section, it has no owner.
  EXPECT_TRUE(s.Taken());
  s.Release();
  EXPECT_TRUE(s.TrySignal());
}

// --- exceptions across yields ----------------------------------------------------
//
// Each thread and the main thread see only their own exceptions: a yield
// inside a catch block, or during unwinding, must not let another context's
// exceptions show through `throw;`, std::current_exception or
// std::uncaught_exceptions.

struct Tagged {
  std::string tag;
};

// What the exception being handled says, "none" when nothing is handled.
std::string Handled() {
  // Null outside any catch block. The rethrow below is caught within this function, so on return
  // the caller's own exception is again the one being handled.
  std::exception_ptr e = std::current_exception();
  if (!e) return "none";
  try {
    std::rethrow_exception(e);
  } catch (const Tagged& t) {
    return t.tag;
  } catch (...) {
    return "something else";
  }
}

// The exception leaving `body`, by its tag.
std::string Caught(const std::function<void()>& body) {
  // Catches Tagged only; anything else passes through to the caller. "nothing" means that the body
  // returned normally.
  try {
    body();
  } catch (const Tagged& t) {
    return t.tag;
  }
  return "nothing";
}

struct ExceptionCase {
  const char* name;
  int threads;
  // The body of thread `name`; what it logs is compared with `expected`.
  std::function<void(const std::string& name, Log& log)> body;
  std::function<Log(int threads)> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ExceptionCase& c, std::ostream* os) { *os << c.name; }

class ThreadExceptions : public ThreadTest, public ::testing::WithParamInterface<ExceptionCase> {};

TEST_P(ThreadExceptions, EachThreadSeesOnlyItsOwn) {
  const ExceptionCase& c = GetParam();
  Log log;
  std::vector<std::unique_ptr<FnThread>> threads;
  for (int i = 0; i < c.threads; ++i) {
    std::string name(1, static_cast<char>('a' + i));
    // The name is copied because it is local to this loop pass; the case and the log outlive the
    // threads and are held by reference.
    threads.push_back(std::make_unique<FnThread>([&c, &log, name] { c.body(name, log); }));
  }
  // The main thread handles an exception of its own the whole time.
  std::string mainSaw = Caught([&] {
    try {
      // The threads are started and run to their end inside this handler, so every switch happens
      // while the main thread has an exception in hand.
      throw Tagged{"main"};
    } catch (const Tagged&) {
      for (auto& t : threads) t->Run();
      // Bounded at 1000 waits of one tick, so a thread that never ends leads to failed
      // expectations and not to a hang.
      for (int i = 0; i < 1000; ++i) {
        bool all = true;
        for (auto& t : threads) all = all && t->GetState() == fw::Thread::State::NotRunning;
        if (all) break;
        fw::AllowEventsFor(1);
      }
      EXPECT_EQ(Handled(), "main");
      EXPECT_EQ(std::uncaught_exceptions(), 0);
      // A bare throw takes whatever the runtime holds as the current exception. If a thread's
      // exception had leaked through, mainSaw would carry that thread's tag.
      throw;
    }
  });
  EXPECT_EQ(mainSaw, "main");
  EXPECT_EQ(Handled(), "none");
  // Both lists are sorted because how the threads' lines interleave is not under test; what each
  // one saw, and how often, is.
  std::sort(log.begin(), log.end());
  Log expected = c.expected(c.threads);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(log, expected);
}

// "<thread> <what>" for each thread name.
Log EachThread(int threads, std::initializer_list<const char*> lines) {
  Log out;
  for (int i = 0; i < threads; ++i)
    for (const char* l : lines) out.push_back(std::string(1, static_cast<char>('a' + i)) + " " + l);
  return out;
}

void RethrowAfterYield(const std::string& name, Log& log) {
  // Caught runs while the argument is being built, so "handles" is logged before "rethrew". The
  // yield and the sleep between catch and rethrow let the other threads throw and handle their own
  // exceptions meanwhile.
  log.push_back(name + " rethrew " + Caught([&] {
    try {
      throw Tagged{name};
    } catch (const Tagged&) {
      fw::Thread::Yield();
      log.push_back(name + " handles " + Handled());
      fw::Thread::Sleep(5);
      throw;
    }
  }));
}

// "<thread> handles <thread>", "<thread> rethrew <thread>" for each thread.
Log OwnTags(int threads) {
  Log out;
  for (int i = 0; i < threads; ++i) {
    const std::string n(1, static_cast<char>('a' + i));
    out.push_back(n + " handles " + n);
    out.push_back(n + " rethrew " + n);
  }
  return out;
}

// A destructor that yields while its scope unwinds still sees the exception in
// flight; the other threads, running meanwhile, see none.
struct YieldingGuard {
  std::string name;
  Log& log;
  ~YieldingGuard() {
    fw::Thread::Yield();
    log.push_back(name + " unwinding " + std::to_string(std::uncaught_exceptions()));
  }
};

INSTANTIATE_TEST_SUITE_P(
    Cases, ThreadExceptions,
    ::testing::Values(
        ExceptionCase{"two_threads_rethrow_their_own", 2, RethrowAfterYield, OwnTags},
        ExceptionCase{"three_threads_rethrow_their_own", 3, RethrowAfterYield, OwnTags},
        ExceptionCase{"nested_catch_blocks_unwind_in_order", 2,
                      [](const std::string& name, Log& log) {
                        try {
                          // Two handlers are open at once, with a yield at each depth. Leaving the
                          // inner one must bring the outer exception back, and leaving both must
                          // leave none.
                          throw Tagged{name + "-outer"};
                        } catch (const Tagged&) {
                          fw::Thread::Yield();
                          try {
                            throw Tagged{name + "-inner"};
                          } catch (const Tagged&) {
                            fw::Thread::Yield();
                            // Logs "ok" on a match and otherwise the tag actually seen, so a
                            // failure names the thread whose exception showed through.
                            log.push_back(name + " inner " + (Handled() == name + "-inner" ? "ok" : Handled()));
                          }
                          fw::Thread::Yield();
                          log.push_back(name + " outer " + (Handled() == name + "-outer" ? "ok" : Handled()));
                        }
                        fw::Thread::Yield();
                        log.push_back(name + " after " + Handled());
                      },
                      [](int n) { return EachThread(n, {"inner ok", "outer ok", "after none"}); }},
        ExceptionCase{"uncaught_count_during_unwinding_across_a_yield", 2,
                      [](const std::string& name, Log& log) {
                        if (name == "b") {
                          // Runs while a's destructor is parked mid-unwinding.
                          for (int i = 0; i < 3; ++i) {
                            log.push_back(name + " in flight " + std::to_string(std::uncaught_exceptions()));
                            fw::Thread::Yield();
                          }
                          return;
                        }
                        Caught([&] {
                          // Constructed before the throw, so its destructor, and the yield in it,
                          // runs while the exception is still on its way to Caught.
                          YieldingGuard guard{name, log};
                          throw Tagged{name};
                        });
                        log.push_back(name + " after " + std::to_string(std::uncaught_exceptions()));
                      },
                      [](int) {
                        // Written out by hand because the two threads do different things: a
                        // counts its one exception in flight, while b must count zero on all three
                        // turns.
                        return Log{"a unwinding 1", "a after 0", "b in flight 0", "b in flight 0", "b in flight 0"};
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts live instances, so a test sees that a handled exception was destroyed.
struct Counted {
  static int live;
  Counted() { ++live; }
  // Copies are counted too, so live balances even if the exception object is copied.
  Counted(const Counted&) { ++live; }
  ~Counted() { --live; }
};
int Counted::live = 0;

TEST_F(ThreadTest, AThreadKilledInsideACatchEndsAndLeavesNoExceptionBehind) {
  Log log;
  FnThread victim([&] {
    try {
      throw Counted();
    } catch (const Counted&) {
      log.push_back("handling");
      fw::Thread::Sleep(100000);  // killed here
      log.push_back("not reached");
    }
  });
  FnThread other([&] {
    try {
      throw Tagged{"second"};
    } catch (const Tagged&) {
      // Keeps a second handler open for 20 ms, so the victim's exception is cleaned up while
      // another thread still handles its own.
      fw::Thread::Sleep(20);  // the victim dies meanwhile
      log.push_back("second handles " + Handled());
    }
  });
  victim.Run();
  other.Run();
  fw::DoEvents();
  // Both threads have had their first turn, and the victim sleeps inside its handler, which keeps
  // its exception object alive.
  EXPECT_EQ(Counted::live, 1);
  victim.Kill();
  RunToEnd({&victim, &other});
  EXPECT_EQ(log, (Log{"handling", "second handles second"}));
  // The kill unwound the victim's handler, and leaving that handler destroyed the exception.
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(Handled(), "none");
  EXPECT_EQ(std::uncaught_exceptions(), 0);
}

TEST_F(ThreadTest, AThreadEndingWithARethrowReportsItsOwnException) {
  std::vector<std::string> seen;
  fw::SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const Tagged& t) {
      seen.push_back(t.tag);
    }
  });
  auto body = [](std::string tag) {
    // The tag is copied into the returned lambda, which outlives this call.
    return [tag] {
      try {
        throw Tagged{tag};
      } catch (const Tagged&) {
        // Hands over between catch and rethrow, so both threads have a handler open when the first
        // one rethrows.
        fw::Thread::Yield();
        throw;
      }
    };
  };
  FnThread a(body("a")), b(body("b"));
  a.Run();
  b.Run();
  RunToEnd({&a, &b});
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
