#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "fw/exceptions.h"
#include "fw/thread.h"

namespace {

class NamedLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name = "fwtest-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  std::string name;
};

// A child process that takes the lock, reports through a pipe and then waits
// to be killed.
pid_t HoldInChild(const std::string& name, int* readyFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    fw::NamedLock lock(name);
    char ok = lock.TryEnter() ? '1' : '0';
    if (write(fds[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(fds[1]);
  *readyFd = fds[0];
  return pid;
}

TEST_F(NamedLockTest, ProcessesExcludeEachOtherAndDeathReleases) {
  int ready = -1;
  pid_t child = HoldInChild(name, &ready);
  ASSERT_GT(child, 0);
  char ok = 0;
  ASSERT_EQ(read(ready, &ok, 1), 1);
  close(ready);
  ASSERT_EQ(ok, '1');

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

TEST_F(NamedLockTest, TwoHoldersInOneProcessAlsoExclude) {
  fw::NamedLock a(name), b(name);
  EXPECT_TRUE(a.TryEnter());
  EXPECT_FALSE(b.TryEnter());
  a.Leave();
  EXPECT_TRUE(b.TryEnter());
}

TEST_F(NamedLockTest, NamesThatCouldLeaveTheLockFolderAreRefused) {
  for (const char* bad : {"", "../x", "a/b", ".hidden", "sp ace"})
    EXPECT_THROW(fw::NamedLock{bad}, fw::InvalidArgumentException) << bad;
  EXPECT_NO_THROW(fw::NamedLock{"Tavrel3Busy"});
}

}  // namespace
