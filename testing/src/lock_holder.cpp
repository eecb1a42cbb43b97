/*
 * A forked child takes the named lock and reports over one pipe whether it got it, holds it until
 * the parent closes a second pipe or ten seconds pass, and reports over a third once its lock
 * object is gone.
 */
#include "test_world/lock_holder.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fw/thread.h"

namespace test_world {

LockHolder::LockHolder(const std::string& name) {
  int ready[2], release[2], released[2];
  if (pipe(ready) != 0 || pipe(release) != 0 || pipe(released) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    // The child's own copy of the write end would keep this pipe open, so the parent's close could
    // not wake the poll.
    close(release[1]);
    close(released[0]);
    char ok = '0';
    {
      fw::NamedLock lock(name);
      ok = lock.TryEnter() ? '1' : '0';
      if (write(ready[1], &ok, 1) != 1) _exit(2);
      pollfd p{release[0], POLLIN, 0};
      poll(&p, 1, 10000);
    }
    if (write(released[1], &ok, 1) != 1) _exit(2);
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  close(released[1]);
  release_ = release[1];
  released_ = released[0];
  char ok = 0;
  held_ = read(ready[0], &ok, 1) == 1 && ok == '1';
  close(ready[0]);
}

LockHolder::~LockHolder() {
  Release();
  if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

void LockHolder::Release() {
  if (release_ < 0) return;
  close(release_);  // wakes the helper's poll
  release_ = -1;
  char ok = 0;
  if (read(released_, &ok, 1) != 1) ok = 0;
  close(released_);
  released_ = -1;
}

}  // namespace test_world
