// tavrel-helper-locks: the run scripts' look at the helper's lock files
// (scripts/helper.sh), made of the same routines the helper itself uses, so
// that the scripts choose the same runtime folder and tell a lock file in the
// way as the helper does. Nothing it looks at is opened in a way that could
// wait.
//
//   tavrel-helper-locks folder    prints the folder of the lock files
//   tavrel-helper-locks check     status 0 when neither lock file is in the
//                                 way (a regular file or nothing there)
//   tavrel-helper-locks running   status 0 while a helper holds its running
//                                 mark, 1 while none does
//
// A lock file in the way, or a runtime folder that cannot be had, is told in
// one line on standard error, as the helper tells it, with status 2. A
// passed-over XDG_RUNTIME_DIR is told by check only.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fw/text.h"
#include "fw/thread.h"
#include "notifier/SingleInstance.h"
#include "texts/Vask3_10_Strings.h"
#include "texts/start_refusals.h"

namespace {

constexpr int kInTheWay = 2;

// The helper's line for a lock file in the way; true when one was told.
bool ToldInTheWay(const char* name) {
  const std::string kind = fw::NamedLock::InTheWay(name);
  if (kind.empty()) return false;
  std::string text = Vask3_10_Strings::IDS_LockFileInTheWay();
  fw::ReplaceAll(text, "#1", "TavrelEngage");
  fw::ReplaceAll(text, "#2", fw::NamedLock(name).Path());
  std::fprintf(stderr, "%s\n", text.c_str());
  return true;
}

// A passed-over XDG_RUNTIME_DIR is told by the script's first look (check),
// once; the looks after it, many a second while the helper starts, keep it
// to themselves. A folder that cannot be had is told by each.
void PassOverQuietly() {
  std::fflush(stderr);
  const int kept = dup(2);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (kept < 0 || nowhere < 0 || dup2(nowhere, 2) < 0) {
    if (kept >= 0) close(kept);
    if (nowhere >= 0) close(nowhere);
    return;
  }
  close(nowhere);
  try {
    fw::NamedLock::Folder();
  } catch (const fw::RuntimeFolderRefusedException&) {
    // Told by the look itself, below.
  }
  std::fflush(stderr);
  dup2(kept, 2);
  close(kept);
}

int Look(const std::string& command) {
  using notifier::SingleInstance;
  if (command != "check") PassOverQuietly();
  if (command == "folder") {
    const std::string lock = fw::NamedLock(SingleInstance::kLockName).Path();
    std::printf("%s\n", lock.substr(0, lock.rfind('/')).c_str());
    return 0;
  }
  if (command == "check") {
    for (const char* name : {SingleInstance::kLockName, SingleInstance::kRunningLockName})
      if (ToldInTheWay(name)) return kInTheWay;
    return 0;
  }
  if (command == "running") {
    if (ToldInTheWay(SingleInstance::kRunningLockName)) return kInTheWay;
    return fw::NamedLock::HeldElsewhere(SingleInstance::kRunningLockName) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: tavrel-helper-locks folder|check|running\n");
  return 64;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Look(argc == 2 ? argv[1] : "");
  } catch (const fw::RuntimeFolderRefusedException& e) {
    std::fprintf(stderr, "%s\n", texts::RuntimeFolderRefused("TavrelEngage", e.Folder(), e.Why()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tavrel-helper-locks: %s\n", e.what());
  }
  return kInTheWay;
}
