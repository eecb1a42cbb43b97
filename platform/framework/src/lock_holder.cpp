// Who holds a lock file: the processes of this user with the file open that
// hold a lock on that open file. A program that ends or signals another one
// finds it this way, through the lock the other holds in this program's own
// lock folder, never by the other's name: programs of the same name run in
// other worlds of the same user (another session, a test run with its own
// runtime folder), and those are not ours to touch.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "services_internal.h"

namespace fw::detail {
namespace {

// The file's own identity: the same file reached by another path (a link, a
// second mount of the folder) is the same, a file of the same name in
// another folder is not.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The kernel lists, for each open file, the locks held through it (flock,
// open-file record locks, and the process's own record locks) as "lock:"
// lines of the descriptor's fdinfo; a look that only asks, or a wait for
// the lock, leaves none.
bool HoldsALockThrough(const std::string& fdinfo) {
  std::ifstream in(fdinfo);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("lock:", 0) == 0) return true;
  return false;
}

// Whether the process whose /proc folder is `procDir` holds a lock on the
// file through one of its descriptors.
bool HoldsLockOn(const std::string& procDir, const FileIdentity& file) {
  DIR* fds = opendir((procDir + "/fd").c_str());
  if (!fds) return false;  // gone, or not readable (not ours to look into)
  bool holds = false;
  while (dirent* e = readdir(fds)) {
    if (e->d_name[0] == '.') continue;
    const std::string fd = e->d_name;
    struct stat st {};
    // stat follows the descriptor's link to the open file itself.
    if (stat((procDir + "/fd/" + fd).c_str(), &st) != 0 || FileIdentity{st.st_dev, st.st_ino} != file) continue;
    if (HoldsALockThrough(procDir + "/fdinfo/" + fd)) {
      holds = true;
      break;
    }
  }
  closedir(fds);
  return holds;
}

}  // namespace

std::vector<ProcessInfo> ProcessesHoldingLock(const std::string& lockPath) {
  struct stat lock {};
  if (stat(lockPath.c_str(), &lock) != 0 || !S_ISREG(lock.st_mode)) return {};
  const FileIdentity file{lock.st_dev, lock.st_ino};
  return UserProcesses([&file](const std::string& procDir) { return HoldsLockOn(procDir, file); });
}

}  // namespace fw::detail
