// Atomic replacement of files and the shared-file helper: temporary, flush,
// rename (for whole contents, and for files such as printed PDFs that are
// written piece by piece); companion flock files for files other processes
// rewrite too.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "internal.h"
#include "regularfile/regularfile.h"

namespace fw {
namespace {

std::function<void(int)>& StepHook() {
  static std::function<void(int)> hook;
  return hook;
}

void Step(int n) {
  if (StepHook()) StepHook()(n);
}

std::string Folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw IOException(what + " " + path + ": " + std::strerror(errno), errno);
}

// Real time between two tries of a lock that another process holds.
constexpr int64_t kLockPollMicroseconds = 10000;

// Holds an flock on the companion lock file of a shared file. While another
// process has it, the wait polls and yields instead of blocking in flock, so
// the main loop and the other threads keep running.
class FileLock {
 public:
  // An exclusive lock, for a writer: IOException when it cannot be had.
  static FileLock ForWriting(const std::string& path) {
    const std::string lockPath = LockPathOf(path);
    std::string inTheWay;
    const int fd = detail::OpenLockFile(lockPath, O_RDWR | O_CREAT, kLockFileMode, &inTheWay);
    if (fd < 0 && !inTheWay.empty()) {
      const int error = errno;
      throw IOException("cannot lock " + path + ": its lock file " + lockPath + " is " + inTheWay, error);
    }
    if (fd < 0) Fail("cannot open the lock of", path);
    return FileLock(fd, LOCK_EX, path);
  }

  // A shared lock, for a reader, when one can be had; none otherwise. A read
  // needs no lock to see a whole file, since every writer replaces it whole:
  // the lock only keeps it from reading between the steps of an update. So
  // a reader makes its lock file only in a folder of this user's own that
  // others cannot write, and a lock file it cannot open or lock (another
  // user's, or something else in its place) leaves it reading without.
  static FileLock ForReading(const std::string& path) {
    const std::string lockPath = LockPathOf(path);
    int fd = detail::OpenLockFile(lockPath, O_RDONLY, 0, nullptr);
    if (fd < 0 && errno == ENOENT && IsOwnFolder(Folder(path)))
      fd = detail::OpenLockFile(lockPath, O_RDWR | O_CREAT, kLockFileMode, nullptr);
    return fd < 0 ? FileLock() : FileLock(fd, LOCK_SH, "");
  }

  ~FileLock() {
    if (fd_ < 0) return;
    flock(fd_, LOCK_UN);
    close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  // Other users may take a reader's lock on a file they share.
  static constexpr mode_t kLockFileMode = 0644;

  FileLock() = default;
  // Takes the lock on `fd` for the file at `path`; a reader (no path) that
  // cannot lock goes on without.
  FileLock(int fd, int how, const std::string& path) : fd_(fd) {
    try {
      while (flock(fd_, how | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
          detail::WaitRealMicroseconds(kLockPollMicroseconds);
        } else if (errno != EINTR) {
          if (!path.empty()) Fail("cannot lock", path);
          close(fd_);
          fd_ = -1;
          return;
        }
      }
    } catch (...) {  // also the thread-end exception of a thread killed while it waits
      close(fd_);
      throw;
    }
  }

  static std::string LockPathOf(const std::string& path) { return Folder(path) + "/." + BaseName(path) + ".lock"; }

  // Owned by this user and not open to others' writing: a shared folder
  // (the temporary one, /dev/shm) or another user's gets no file from a
  // mere read.
  static bool IsOwnFolder(const std::string& folder) {
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & S_IWOTH) == 0;
  }

  int fd_ = -1;
};

// The temporary names WriteFileAtomically makes for `base`: "." base "."
// six letters or digits ".tmp".
bool IsOwnTemporaryName(const std::string& name, const std::string& base) {
  const std::string head = "." + base + ".", tail = ".tmp";
  if (name.size() != head.size() + 6 + tail.size()) return false;
  if (name.compare(0, head.size(), head) != 0 || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  for (size_t i = head.size(); i < head.size() + 6; ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// A writer killed between creating its temporary and renaming it leaves the
// temporary behind. The next writer of the same file removes those that have
// not been touched for a minute; a younger one may belong to a writer still
// at work in another process.
void RemoveLeftoverTemporaries(const std::string& folder, const std::string& base) {
  constexpr time_t kLeftoverAgeSeconds = 60;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const time_t now = time(nullptr);
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (!IsOwnTemporaryName(name, base)) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kLeftoverAgeSeconds)
      unlink(path.c_str());
  }
  closedir(dir);
}

}  // namespace

namespace testing {
void SetAtomicWriteStepHook(std::function<void(int step)> hook) { StepHook() = std::move(hook); }
}  // namespace testing

namespace detail {

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

ReplacementFile::ReplacementFile(const std::string& path) : path_(path) {
  const std::string folder = Folder(path);
  RemoveLeftoverTemporaries(folder, BaseName(path));
  std::string temp = folder + "/." + BaseName(path) + ".XXXXXX.tmp";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  fd_ = mkostemps(name.data(), 4, O_CLOEXEC);
  if (fd_ < 0) Fail("cannot create a temporary file for", path);
  temp_ = name.data();
  Step(1);
  // Keep the permissions of the file being replaced; new files get 0666 less the umask.
  struct stat st {};
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd_, mode) != 0) {
    const int saved = errno;
    close(fd_);
    unlink(temp_.c_str());
    errno = saved;
    Fail("cannot set the permissions of", path);
  }
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlink(temp_.c_str());
}

void ReplacementFile::Commit() {
  auto fail = [this](const char* what) {
    const int saved = errno;
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    unlink(temp_.c_str());
    temp_.clear();
    errno = saved;
    Fail(what, path_);
  };
  Step(2);
  if (fsync(fd_) != 0) fail("cannot flush");
  Step(3);
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) fail("cannot close");
  if (rename(temp_.c_str(), path_.c_str()) != 0) fail("cannot replace");
  temp_.clear();
  Step(4);
  int dir = open(Folder(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  Step(5);
}

}  // namespace detail

void WriteFileAtomically(const std::string& path, const std::string& content) {
  detail::ReplacementFile file(path);
  if (!detail::WriteAll(file.Descriptor(), content.data(), content.size())) Fail("cannot write", path);
  file.Commit();
}

std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes) {
  return regularfile::ReadWhole(path, maxBytes);
}

void UpdateSharedFile(const std::string& path,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change,
                      size_t maxBytes) {
  WithSharedFileLock(path, [&] {
    std::optional<std::string> updated = change(ReadFile(path, maxBytes));
    if (updated) WriteFileAtomically(path, *updated);
  });
}

void WithSharedFileLock(const std::string& path, const std::function<void()>& work) {
  const FileLock lock = FileLock::ForWriting(path);
  work();
}

std::optional<std::string> ReadSharedFile(const std::string& path, size_t maxBytes) {
  // What is no regular file is refused by the read at once; no lock file
  // is made beside it (a device's folder is the system's).
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return ReadFile(path, maxBytes);
  const FileLock lock = FileLock::ForReading(path);
  return ReadFile(path, maxBytes);
}

}  // namespace fw
