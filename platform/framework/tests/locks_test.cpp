#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include "fw/clock.h"
#include "fw/exceptions.h"
#include "fw/thread.h"
#include "test_threads.h"

namespace {

class NamedLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name = "fwtest-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised tests
  }
  std::string name;
};

// A child process that takes the lock and then waits to be killed; its pid
// once it holds the lock, else -1.
pid_t HoldInChild(const std::string& name) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return -1;
  }
  if (pid == 0) {
    close(fds[0]);
    fw::NamedLock lock(name);
    char ok = lock.TryEnter() ? '1' : '0';
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(fds[1]);
  char ok = 0;
  const bool holds = read(fds[0], &ok, 1) == 1 && ok == '1';
  close(fds[0]);
  if (holds) return pid;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

TEST_F(NamedLockTest, ProcessesExcludeEachOtherAndDeathReleases) {
  pid_t child = HoldInChild(name);
  ASSERT_GT(child, 0);

  fw::NamedLock lock(name);
  EXPECT_FALSE(lock.TryEnter());
  EXPECT_FALSE(lock.Enter(200, 50));  // bounded wait gives up

  kill(child, SIGKILL);  // no chance to release: the kernel does it
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(lock.TryEnter());
  EXPECT_TRUE(lock.Held());
  lock.Leave();
  EXPECT_FALSE(lock.Held());
}

// A child process that holds the lock for `holdMs` of real time and then ends.
pid_t HoldFor(const std::string& name, int holdMs) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    try {
      fw::NamedLock lock(name);
      char ok = lock.TryEnter() ? '1' : '0';
      if (write(fds[1], &ok, 1) != 1) _exit(2);
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  close(fds[1]);
  char ok = 0;
  const bool told = read(fds[0], &ok, 1) == 1 && ok == '1';
  close(fds[0]);
  return told ? pid : -1;
}

struct ClockCase {
  const char* name;
  std::function<std::shared_ptr<fw::ClockSource>()> make;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class NamedLockWait : public NamedLockTest, public ::testing::WithParamInterface<ClockCase> {
 protected:
  void SetUp() override {
    NamedLockTest::SetUp();
    fw::SetClockSource(GetParam().make());
  }
  // Runs Enter(bound) in a thread while the others go on; gives whether the
  // lock was taken and how many steps another thread made meanwhile.
  std::pair<bool, int> EnterFromAThread(fw::NamedLock& lock, int64_t boundMs) {
    bool entered = false;
    Bystanders others;
    RunWhileOthersGoOn([&] { entered = lock.Enter(boundMs); }, 50, others);
    EXPECT_TRUE(others.ended);
    EXPECT_EQ(others.firingsOnAThreadStack, 0);
    return {entered, others.steps};
  }
};

TEST_P(NamedLockWait, WaitsInRealTimeForAnotherProcessWhileOtherThreadsRun) {
  pid_t child = HoldFor(name, 1000);
  ASSERT_GT(child, 0);
  fw::NamedLock lock(name);
  auto [entered, steps] = EnterFromAThread(lock, 5000);
  EXPECT_TRUE(entered);
  EXPECT_GT(steps, 1);
  int status = 0;
  waitpid(child, &status, 0);
}

TEST_P(NamedLockWait, GivesUpWhenItsRealTimeBoundHasPassed) {
  pid_t child = HoldFor(name, 3000);
  ASSERT_GT(child, 0);
  fw::NamedLock lock(name);
  const auto start = std::chrono::steady_clock::now();
  auto [entered, steps] = EnterFromAThread(lock, 200);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(entered);
  EXPECT_GE(waited, std::chrono::milliseconds(200));  // not given up early
  EXPECT_GT(steps, 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, NamedLockWait,
    ::testing::Values(ClockCase{"driven", [] { return std::make_shared<fw::DrivenClock>(0); }},
                      ClockCase{"steady", [] { return std::make_shared<fw::SteadyClock>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NamedLockTest, TwoHoldersInOneProcessAlsoExclude) {
  fw::NamedLock a(name), b(name);
  EXPECT_TRUE(a.TryEnter());
  EXPECT_FALSE(b.TryEnter());
  a.Leave();
  EXPECT_TRUE(b.TryEnter());
}

// What a look says: a holder in another process or another holder in this
// one is seen, a free lock and one never taken are not, and a look leaves
// no file behind.
TEST_F(NamedLockTest, ALookSeesEveryOtherHolder) {
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(name));
  EXPECT_NE(access(fw::NamedLock(name).Path().c_str(), F_OK), 0) << "a look creates no lock file";

  pid_t child = HoldInChild(name);
  ASSERT_GT(child, 0);
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere(name)) << "another process holds it";
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(name)) << "its death released it";

  fw::NamedLock mine(name);
  ASSERT_TRUE(mine.TryEnter());
  EXPECT_TRUE(fw::NamedLock::HeldElsewhere(name)) << "another holder in this process";
  mine.Leave();
  EXPECT_FALSE(fw::NamedLock::HeldElsewhere(name));
}

// Another process looks at the lock over and over, as the programs' timers
// look at each other's, while this one takes it and gives it back: no take
// is refused because of a look.
TEST_F(NamedLockTest, ALookNeverRefusesATake) {
  fw::NamedLock lock(name);
  ASSERT_TRUE(lock.TryEnter());  // the file exists for the looker from now on
  lock.Leave();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t looker = fork();
  if (looker == 0) {
    close(fds[0]);
    fw::NamedLock::HeldElsewhere(name);
    if (write(fds[1], "1", 1) != 1) _exit(2);
    for (;;) fw::NamedLock::HeldElsewhere(name);
  }
  close(fds[1]);
  char looking = 0;
  ASSERT_EQ(read(fds[0], &looking, 1), 1);
  close(fds[0]);
  int refused = 0;
  for (int i = 0; i < 20000; ++i) {
    if (lock.TryEnter())
      lock.Leave();
    else
      ++refused;
  }
  kill(looker, SIGKILL);
  int status = 0;
  waitpid(looker, &status, 0);
  EXPECT_EQ(refused, 0) << "takes refused while nobody held the lock";
}

TEST_F(NamedLockTest, NamesThatCouldLeaveTheLockFolderAreRefused) {
  for (const char* bad : {"", "../x", "a/b", ".hidden", "sp ace"})
    EXPECT_THROW(fw::NamedLock{bad}, fw::InvalidArgumentException) << bad;
  EXPECT_NO_THROW(fw::NamedLock{"Tavrel3Busy"});
}

}  // namespace
