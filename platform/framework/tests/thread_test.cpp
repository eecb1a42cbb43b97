#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/exceptions.h"
#include "fw/thread.h"
#include "fw/timer.h"

namespace {

using Log = std::vector<std::string>;

// A thread whose body is a function.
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

class ThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<fw::DrivenClock>(0);
    fw::SetClockSource(clock);
  }
  void TearDown() override { fw::SetUnhandledExceptionHandler(nullptr); }
  // Runs the loop until every given thread has ended (bounded).
  static void RunToEnd(std::initializer_list<fw::Thread*> threads) {
    for (int i = 0; i < 1000; ++i) {
      bool all = true;
      for (auto* t : threads) all = all && t->GetState() == fw::Thread::State::NotRunning;
      if (all) return;
      fw::AllowEventsFor(1);
    }
    FAIL() << "threads did not end";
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
  EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2", "a3"}));
}

TEST_F(ThreadTest, SleepersWakeInDeadlineOrderAtTheirTimes) {
  Log log;
  auto sleeper = [&](const std::string& name, int64_t ms) {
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
  t.Resume();  // not started: nothing
  t.Run();
  fw::AllowEventsFor(5);
  EXPECT_EQ(t.GetState(), fw::Thread::State::Suspended);
  EXPECT_EQ(log, Log{"before"});
  t.Resume();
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
  std::function<void(fw::Thread&)> wait;
};

class ThreadKill : public ThreadTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(ThreadKill, EndsWithTheThreadEndException) {
  Log log;
  FnThread* self = nullptr;
  FnThread t([&] {
    try {
      for (;;) {
        log.push_back("waiting");
        GetParam().wait(*self);
      }
    } catch (const fw::RuntimeException&) {  // the thread-end exception is one
      log.push_back("ending");
      throw;
    }
  });
  self = &t;
  t.Run();
  fw::DoEvents();
  t.Kill();
  RunToEnd({&t});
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
  EXPECT_EQ(runs, 2);
}

TEST_F(ThreadTest, AnExceptionLeavingTheBodyReachesTheUnhandledHandler) {
  std::string seen;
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
  EXPECT_FALSE(cs.TryEnter());  // the main thread is another owner
  EXPECT_THROW(cs.Leave(), fw::InvalidArgumentException);
  RunToEnd({&a, &b});
  EXPECT_EQ(log, (Log{"a in", "a out", "b in"}));
  EXPECT_TRUE(cs.TryEnter());
  cs.Leave();
}

TEST_F(ThreadTest, SemaphoreHasOneSlot) {
  fw::Semaphore s;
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
  EXPECT_TRUE(s.Taken());
  s.Release();
  EXPECT_TRUE(s.TrySignal());
}

}  // namespace
