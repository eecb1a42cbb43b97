// Qt's global thread pool at the end of the process. Qt spreads large image
// drawing, scaling and conversion over that pool. Its threads are detached:
// each frees its thread data only on its way out, after the pool has already
// let go of it. Under load that way out can still be under way when the
// sanitizer builds' leak checker looks at the process, which then finds the
// data unreferenced. At exit the pool is therefore emptied and its threads
// are waited for, a bounded real time, before anything later in the exit
// runs. The pool is made before that exit step is registered, so the step
// runs while the pool still exists: a pool already destroyed leaves nothing
// safe to call, and waiting on it could hang the exit of a finished process.
// The application's destruction destroys the pool too, having waited for
// its threads' work but not for their way out: then the step only watches
// the threads go.
#include <QThreadPool>

#include <dirent.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "graphics_internal.h"

namespace fw::detail {
namespace {

// The name Qt gives the pool's threads (15 characters, within the kernel's
// limit for thread names).
constexpr const char* kPoolThreadName = "Thread (pooled)";
constexpr auto kLongestWait = std::chrono::seconds(2);

}  // namespace

bool PoolThreadsRunning() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return false;
  bool found = false;
  while (dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    std::string name;
    std::getline(std::ifstream(std::string("/proc/self/task/") + e->d_name + "/comm"), name);
    if (name == kPoolThreadName) {
      found = true;
      break;
    }
  }
  closedir(tasks);
  return found;
}

namespace {

// The pool while it exists: set when the exit step is registered, cleared by
// the pool's own destruction.
QThreadPool* gPool = nullptr;

}  // namespace

void EndPoolThreads() {
  if (!PoolThreadsRunning()) return;
  const auto until = std::chrono::steady_clock::now() + kLongestWait;
  // Removes every thread from the pool, waiting for the work it still does.
  if (gPool) gPool->waitForDone(static_cast<int>(std::chrono::milliseconds(kLongestWait).count()));
  while (PoolThreadsRunning() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool EndPoolThreadsAtExit() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Made first, the pool is destroyed after the exit step below has run
    // (exit steps run in the reverse order of their registration).
    gPool = QThreadPool::globalInstance();
    if (gPool) QObject::connect(gPool, &QObject::destroyed, [] { gPool = nullptr; });
    std::atexit(EndPoolThreads);
  });
  return true;
}

}  // namespace fw::detail
