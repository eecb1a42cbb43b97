#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

#include "fw/clock.h"
#include "fw/exceptions.h"
#include "fw/thread.h"
#include "child_answer.h"
#include "temp_dir.h"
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

// --- lock files that cannot hold a lock ---------------------------------------

// What a child process with `runtime` as its runtime folder saw of the lock
// `name`: the look's answer, then the take's, and after a take that was in
// the way a wait's, which must be in the way at once as well. nullopt when
// the child hung.
std::optional<std::string> LookAndTake(const std::string& name, const std::string& runtime, bool asOrdinaryUser) {
  return AnswerOfChild(
      [&] {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        std::string seen = fw::NamedLock::HeldElsewhere(name) ? "look held" : "look free";
        fw::NamedLock lock(name);
        try {
          return seen + (lock.TryEnter() ? ", take taken" : ", take refused");
        } catch (const fw::LockFileInTheWayException& e) {
          seen += ", take in the way: " + e.Path();
        }
        try {
          lock.Enter(60000);
          return seen + ", wait ended";
        } catch (const fw::LockFileInTheWayException& e) {
          return seen + ", wait in the way: " + e.Path();
        }
      },
      asOrdinaryUser);
}

bool MakeSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) close(fd);
  return bound;
}

// What lies at the lock file's path, made in `folder` (the test's own);
// false when this machine does not let it be made.
struct LockFileCase {
  const char* what;
  std::function<bool(const std::string& path, const std::string& folder)> make;
  bool inTheWay;
  bool asOrdinaryUser;  // a wall the superuser would pass
};

// Whatever lies at the lock's path, a look answers at once and a take (or a
// wait) either takes the lock or says at once which file is in the way, and
// changes nothing there: nothing is followed, opened to wait or replaced.
TEST_F(NamedLockTest, WhatCannotHoldALockIsNotHeldAndItsTakeNamesItAtOnce) {
  const LockFileCase cases[] = {
      {"a sound lock", [](const std::string&, const std::string&) { return true; }, false, false},
      {"a FIFO", [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600) == 0; }, true, false},
      {"a folder", [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0700) == 0; }, true, false},
      {"a link to a file",
       [](const std::string& p, const std::string& folder) {
         fw::WriteFileAtomically(folder + "/target", "kept");
         return symlink((folder + "/target").c_str(), p.c_str()) == 0;
       },
       true, false},
      {"a dangling link",
       [](const std::string& p, const std::string& folder) {
         return symlink((folder + "/nowhere").c_str(), p.c_str()) == 0;
       },
       true, false},
      {"a socket", [](const std::string& p, const std::string&) { return MakeSocket(p); }, true, false},
      {"a device",
       [](const std::string& p, const std::string&) { return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
       true, false},
      {"a file the user may not write",
       [](const std::string& p, const std::string&) {
         const int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0400);
         return fd >= 0 && close(fd) == 0;
       },
       true, true},
  };
  for (const LockFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string runtime = dir.File("run"), path = runtime + "/x.lock";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    if (!c.make(path, dir.Path())) {
      // Making a device node needs a privilege that containers and ordinary
      // users lack; a socket's path may be too long for one under a long
      // temporary folder. The other rows still run, so the test is not
      // reported as skipped.
      std::cout << "note: the row of " << c.what << " is left out: it cannot be made here (" << std::strerror(errno)
                << ")\n";
      continue;
    }
    if (c.asOrdinaryUser && RunningAsSuperuser()) {
      ASSERT_EQ(chmod(dir.Path().c_str(), 0711), 0);
      ASSERT_EQ(chown(runtime.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
      ASSERT_EQ(lchown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    }
    struct stat before {};
    const bool existed = lstat(path.c_str(), &before) == 0;
    EXPECT_EQ(LookAndTake("x", runtime, c.asOrdinaryUser),
              c.inTheWay ? "look free, take in the way: " + path + ", wait in the way: " + path
                         : std::string("look free, take taken"));
    struct stat after {};
    if (existed) {
      ASSERT_EQ(lstat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode) << "left as it was";
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_NE(access(dir.File("nowhere").c_str(), F_OK), 0) << "no link was followed";
    EXPECT_EQ(fw::ReadFile(dir.File("target")).value_or("kept"), "kept");
  }

  // The control, while another process holds it.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtime, nullptr);
  const pid_t child = HoldInChild(name);
  ASSERT_GT(child, 0);
  EXPECT_EQ(LookAndTake(name, runtime, false), "look held, take refused");
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
}

TEST_F(NamedLockTest, NamesThatCouldLeaveTheLockFolderAreRefused) {
  for (const char* bad : {"", "../x", "a/b", ".hidden", "sp ace"})
    EXPECT_THROW(fw::NamedLock{bad}, fw::InvalidArgumentException) << bad;
  EXPECT_NO_THROW(fw::NamedLock{"Tavrel3Busy"});
}

}  // namespace
