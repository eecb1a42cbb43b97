#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "fw/exceptions.h"
#include "fw/thread.h"
#include "internal.h"
#include "regularfile/regularfile.h"
#include "runtimefolder/runtimefolder.h"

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

// The runtime folder as every program chooses it. A passed-over
// XDG_RUNTIME_DIR is told once a process, on standard error.
std::string LockFolder() {
  const runtimefolder::Choice choice = runtimefolder::Choose();
  static std::once_flag told;
  std::call_once(told, [&choice] {
    const std::string line = runtimefolder::PassedOverLine(choice);
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
  });
  if (!choice.refused.empty()) throw RuntimeFolderRefusedException(runtimefolder::FallbackFolder(), choice.refused);
  return choice.folder;
}

}  // namespace

RuntimeFolderRefusedException::RuntimeFolderRefusedException(const std::string& folder, const std::string& why)
    : IOException("the runtime folder " + folder + " " + why), folder_(folder), why_(why) {}

LockFileInTheWayException::LockFileInTheWayException(const std::string& path, const std::string& why,
                                                     int errorNumber)
    : IOException("the lock file " + path + " " + why, errorNumber), path_(path) {}

namespace {

// Failures of the system rather than of what lies at the path: no other
// file there would help.
bool SystemShortage(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOSPC || error == EDQUOT ||
         error == EIO || error == EINTR;
}

}  // namespace

namespace detail {

int OpenLockFile(const std::string& path, int flags, unsigned mode, std::string* inTheWay) {
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (inTheWay) *inTheWay = regularfile::KindInWords(st.st_mode);
    errno = EINVAL;
    return -1;
  }
  const int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) {
    const int error = errno;
    // A link or a folder put there since the look.
    if (inTheWay && (error == ELOOP || error == EISDIR)) *inTheWay = error == ELOOP ? "a symbolic link" : "a folder";
    errno = error;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (inTheWay) *inTheWay = regularfile::KindInWords(st.st_mode);
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace detail

NamedLock::NamedLock(const std::string& name) : name_(name) {
  if (!ValidLockName(name)) throw InvalidArgumentException("bad lock name \"" + name + "\"");
}

NamedLock::~NamedLock() { Leave(); }

std::string NamedLock::Path() const { return LockFolder() + "/" + name_ + ".lock"; }

std::string NamedLock::Folder() { return LockFolder(); }

namespace {

// The whole file, for the record lock that a look can see.
struct flock WholeFile(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return range;
}

}  // namespace

// The lock is an flock (what other tools see, and what decides who has it)
// and, once that is taken, a record lock of the open file on the whole file.
// The record lock is there for looks: a look asks the kernel whether it could
// be set, without taking anything, where a look at an flock can only try it
// and give it back, and a start that tried during that instant would take
// itself for a second copy.
bool NamedLock::TryEnter() {
  if (fd_ >= 0) return true;
  const std::string path = Path();
  std::string inTheWay;
  const int fd = detail::OpenLockFile(path, O_RDWR | O_CREAT, 0600, &inTheWay);
  if (fd < 0) {
    const int error = errno;
    if (!inTheWay.empty()) throw LockFileInTheWayException(path, "is " + inTheWay + ", not a file", error);
    // A file of that name that this user may not write (a folder that
    // refuses the new file is not the file's fault).
    if ((error == EACCES || error == EPERM) && access(path.c_str(), F_OK) == 0)
      throw LockFileInTheWayException(path, std::string("cannot be opened for writing: ") + std::strerror(error),
                                      error);
    throw IOException("cannot open the lock file " + path + ": " + std::strerror(error), error);
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  struct flock mark = WholeFile(F_WRLCK);
  if (fcntl(fd, F_OFD_SETLK, &mark) != 0 && (errno == EAGAIN || errno == EACCES)) {
    // Someone keeps the record lock without the flock: not ours to take.
    flock(fd, LOCK_UN);
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool NamedLock::HeldElsewhere(const std::string& name) {
  NamedLock lock(name);
  const std::string path = lock.Path();
  const int fd = detail::OpenLockFile(path, O_RDONLY, 0, nullptr);
  if (fd < 0) {
    const int error = errno;
    // Never taken, or nothing a holder could keep its lock in.
    if (!SystemShortage(error)) return false;
    throw IOException("cannot open the lock file " + path + ": " + std::strerror(error), error);
  }
  struct flock probe = WholeFile(F_WRLCK);
  const bool asked = fcntl(fd, F_OFD_GETLK, &probe) == 0;
  close(fd);
  if (asked) return probe.l_type != F_UNLCK;
  // A file system without record locks: the flock is tried and given back.
  try {
    if (!lock.TryEnter()) return true;
  } catch (const LockFileInTheWayException&) {
    return false;  // readable, yet no holder could have opened it to lock it
  }
  lock.Leave();
  return false;
}

std::string NamedLock::InTheWay(const std::string& name) {
  struct stat st {};
  const std::string path = NamedLock(name).Path();
  return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? regularfile::KindInWords(st.st_mode) : "";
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
  // The record lock first, so that whoever takes the flock next finds it
  // free (the kernel keeps the same order when a holder dies).
  struct flock mark = WholeFile(F_UNLCK);
  fcntl(fd_, F_OFD_SETLK, &mark);
  flock(fd_, LOCK_UN);
  close(fd_);
  fd_ = -1;
}

}  // namespace fw
