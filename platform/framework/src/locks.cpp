#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "fw/exceptions.h"
#include "fw/thread.h"
#include "internal.h"

namespace fw {

// --- CriticalSection -----------------------------------------------------------

void CriticalSection::Enter() {
  const void* me = detail::CurrentOwnerToken();
  if (owner_ && owner_ != me) detail::WaitFor([this] { return owner_ == nullptr; }, detail::kNever, false, false);
  owner_ = me;
  ++count_;
}

bool CriticalSection::TryEnter() {
  const void* me = detail::CurrentOwnerToken();
  if (owner_ && owner_ != me) return false;
  owner_ = me;
  ++count_;
  return true;
}

void CriticalSection::Leave() {
  if (owner_ != detail::CurrentOwnerToken()) throw InvalidArgumentException("critical section left by a thread that does not own it");
  if (--count_ == 0) {
    owner_ = nullptr;
    detail::WakeLoop();
  }
}

// --- Semaphore -----------------------------------------------------------------

void Semaphore::Signal() {
  if (taken_) detail::WaitFor([this] { return !taken_; }, detail::kNever, false, false);
  taken_ = true;
}

bool Semaphore::TrySignal() {
  if (taken_) return false;
  taken_ = true;
  return true;
}

void Semaphore::Release() {
  taken_ = false;
  detail::WakeLoop();
}

// --- NamedLock -----------------------------------------------------------------

namespace {

bool ValidLockName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name[0] == '.') return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_')) return false;
  return true;
}

// $XDG_RUNTIME_DIR when it is usable, else /tmp/tavrel-<uid> created private
// to the user (and refused when someone else owns it).
std::string LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid())
    return runtime;
  std::string dir = "/tmp/tavrel-" + std::to_string(getuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) throw IOException("cannot create the lock folder " + dir);
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
    throw IOException("the lock folder " + dir + " is not private to this user");
  return dir;
}

}  // namespace

NamedLock::NamedLock(const std::string& name) : name_(name) {
  if (!ValidLockName(name)) throw InvalidArgumentException("bad lock name \"" + name + "\"");
}

NamedLock::~NamedLock() { Leave(); }

std::string NamedLock::Path() const { return LockFolder() + "/" + name_ + ".lock"; }

bool NamedLock::TryEnter() {
  if (fd_ >= 0) return true;
  int fd = open(Path().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw IOException("cannot open the lock file for \"" + name_ + "\"");
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool NamedLock::HeldElsewhere(const std::string& name) {
  NamedLock lock(name);
  if (!lock.TryEnter()) return true;
  lock.Leave();
  return false;
}

// The holder is another process, which no clock of ours drives: the bound and
// the steps are real time also under a driven clock.
bool NamedLock::Enter(int64_t boundMs, int64_t stepMs) {
  const int64_t deadline = detail::RealMicroseconds() + std::max<int64_t>(boundMs, 0) * 1000;
  const int64_t step = std::max<int64_t>(stepMs, 1) * 1000;
  for (;;) {
    if (TryEnter()) return true;
    const int64_t left = deadline - detail::RealMicroseconds();
    if (left <= 0 || detail::WaitsEndForQuit()) return false;
    detail::WaitRealMicroseconds(std::min(left, step));
  }
}

void NamedLock::Leave() {
  if (fd_ < 0) return;
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

}  // namespace fw
