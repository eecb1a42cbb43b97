// Qt's global thread pool at the end of the process. Qt spreads large image
// drawing, scaling and conversion over that pool. Its threads are detached:
// each frees its thread data only on its way out, after the pool (destroyed
// among the static objects at exit) has already let go of it. Under load
// that way out can still be under way when the sanitizer builds' leak
// checker looks at the process, which then finds the data unreferenced. At
// exit the pool is therefore emptied and its threads are waited for, a
// bounded real time, before anything later in the exit runs.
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

void EndPoolThreads() {
  if (!PoolThreadsRunning()) return;
  const auto until = std::chrono::steady_clock::now() + kLongestWait;
  // Null once the pool has been destroyed; its threads are ending then.
  if (QThreadPool* pool = QThreadPool::globalInstance())
    pool->waitForDone(static_cast<int>(std::chrono::milliseconds(kLongestWait).count()));
  while (PoolThreadsRunning() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool EndPoolThreadsAtExit() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(EndPoolThreads); });
  return true;
}

}  // namespace fw::detail
