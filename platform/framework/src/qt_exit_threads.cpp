// Qt's own threads at the end of the process. Qt's threads are detached:
// each frees its thread data only on its way out, after its QThread object
// has already let go of it and a wait for it has returned. Under load that
// way out can still be under way when the sanitizer builds' leak checker
// looks at the process, which then finds the data unreferenced. Two kinds of
// them end only as the process exits: the global pool's threads (Qt spreads
// large image drawing, scaling and conversion over that pool) and the thread
// on which Qt keeps its D-Bus connections, stopped by a static destructor.
// At exit each is waited for, a bounded real time, before anything later in
// the exit (the leak check among the last steps) runs.
//
// The pool is emptied and its threads are waited for before anything later
// in the exit runs. The pool is made before that exit step is registered, so the step
// runs while the pool still exists: a pool already destroyed leaves nothing
// safe to call, and waiting on it could hang the exit of a finished process.
// The application's destruction destroys the pool too, having waited for
// its threads' work but not for their way out: then the step only watches
// the threads go.
#include <QThreadPool>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "graphics_internal.h"
#include "qt_exit_threads.h"
#include "sysinfo/sysinfo.h"

namespace fw::detail {
namespace {

// The names Qt gives these threads, as the kernel keeps them (15
// characters at most): the pool's, and the D-Bus connection manager's class
// name cut to that length.
constexpr std::string_view kPoolThreadName = "Thread (pooled)";
constexpr std::string_view kBusThreadName = "QDBusConnection";
// A thread on its way out is gone within milliseconds once it is scheduled;
// the bound only keeps a stuck exit from hanging.
constexpr auto kLongestWait = std::chrono::seconds(2);

// A listing that is not whole counts as one that holds the thread: the
// waits below then go on to their bound rather than end early.
bool ThreadNamedRunning(std::string_view wanted) {
  std::vector<int> ids;
  if (!sysinfo::ThreadIDs(0, &ids)) return true;
  for (const int id : ids) {
    std::string name;
    std::getline(std::ifstream("/proc/self/task/" + std::to_string(id) + "/comm"), name);
    if (name == wanted) return true;
  }
  return false;
}

void WaitUntilGone(std::string_view name, std::chrono::steady_clock::time_point until) {
  while (ThreadNamedRunning(name) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WaitForBusThread() { WaitUntilGone(kBusThreadName, std::chrono::steady_clock::now() + kLongestWait); }

}  // namespace

bool PoolThreadsRunning() { return ThreadNamedRunning(kPoolThreadName); }
bool BusThreadRunning() { return ThreadNamedRunning(kBusThreadName); }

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
  WaitUntilGone(kPoolThreadName, until);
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

// Qt makes its D-Bus thread with the first connection, and registers the
// static destructor that stops it then: a step registered before that runs
// after the destructor (exit steps run in the reverse order of their
// registration).
void WaitForBusThreadAtExit() {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(WaitForBusThread); });
}

}  // namespace fw::detail
