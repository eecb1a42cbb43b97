// Shared between fw's source files; not part of the public interface.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace fw::detail {

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// --- clock (clock.cpp) --------------------------------------------------------
// Real steady time, whatever clock is installed: waits for other processes
// are bounded by it.
int64_t RealMicroseconds();

// --- lock files (locks.cpp) ---------------------------------------------------
// Opens the lock file at `path` (`flags`: the access mode, O_CREAT with
// `mode` for a new file) without
// waiting for anything: what is no regular file is not opened (the open of
// a FIFO waits for its other end, a device's may do anything), a link is
// not followed, and what was put there between the look and the open is
// closed again. -1 with errno set when it cannot be opened; EINVAL, and
// `inTheWay` (when given) telling what lies there, when that is no regular
// file.
int OpenLockFile(const std::string& path, int flags, unsigned mode, std::string* inTheWay);

// --- replacing files (atomic_file.cpp) -----------------------------------------
// Writes all of `data` to `fd`, going on after an interrupted or short
// write; false, with errno set, when a write fails.
bool WriteAll(int fd, const char* data, size_t size);

// The new content of the file at `path`, written into a temporary beside it
// (the name WriteFileAtomically uses, which readers ignore) and put in its
// place only by Commit, so the old file stays whole until the new one is.
// Dropped without Commit, the temporary is removed; a killed writer leaves
// it for the next writer of the file to remove.
class ReplacementFile {
 public:
  // IOException when no temporary can be made beside `path`.
  explicit ReplacementFile(const std::string& path);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // The temporary, open for writing.
  int Descriptor() const { return fd_; }
  // Flushes the temporary to disk and renames it over the file; IOException
  // (the temporary removed, the old file kept) when that fails.
  void Commit();

 private:
  std::string path_, temp_;
  int fd_ = -1;
};

// --- event loop (eventloop.cpp) ---------------------------------------------
// Timed entries run from the event loop in (due, order of scheduling) order.
// An entry whose canRun answers false is left waiting and does not count as
// due (a timer whose action is still running).
uint64_t ScheduleAt(int64_t due, std::function<void()> fn, std::function<bool()> canRun = {});
void Unschedule(uint64_t id);

// One pass: Qt events (when `qt`), due entries, one turn for ready threads.
void PumpOnce(bool qt);

// Waits until `done` answers true or the clock reaches `deadline`. On the
// main thread events run meanwhile; inside a thread the thread parks and
// others run. `io` marks a wait for outside input (sockets): a driven clock
// then moves with real time instead of jumping. True when `done` was met.
// While a quit unwinds, a `cancellable` wait on the main thread nested above
// the outermost loop returns false at once (see WaitsEndForQuit); a wait for
// a lock is not cancellable, since its caller goes on as the owner.
bool WaitFor(const std::function<bool()>& done, int64_t deadline, bool io, bool cancellable = true);

// On the main thread, beneath no handler and no wait but the outermost one:
// where the application loop itself runs.
bool AtTopLevel();
// True while a quit unwinds and the caller is on the main thread above the
// outermost loop: its waits end as cancelled, and loops that wait in steps
// should stop waiting.
bool WaitsEndForQuit();
// The same for a wait the caller would begin now (or has just ended): true
// while a quit unwinds and such a wait would be nested above the outermost
// loop. AllowEventsFor and Thread::Sleep answer it after their wait, when
// the wait's own nesting has ended again.
bool AWaitHereEndsForQuit();
// Wakes the loop after `realMicros` of real time, whatever the clock.
void WakeAfterRealMicroseconds(int64_t realMicros);

// The run loop of a program that runs until it is quit (Application::Run):
// events run until `quit` answers true. Such a program is one a person uses:
// while its loop runs, a driven clock moves with real time in every wait of
// the process unless the tests drive it (sim::DrivenPacing), so that the
// program idles between its periodic jobs instead of running them back to
// back.
void RunApplicationLoop(const std::function<bool()>& quit);

// --- the application (application.cpp) ----------------------------------------
// Whether the application object has quit. The desktop's own dialogs that
// wait for an answer then end as cancelled: the quit closes every window, and
// a quit that comes while one is open (the end of the session) must not
// wait for a person.
bool ApplicationHasQuit();
// True from the moment a quit is decided until its exit steps begin: the
// nested loops end, the threads are ended, and the stack unwinds to the
// application loop.
bool QuitUnwinding();

// Lets `realMicros` of real time pass in one fw wait that counts as a wait
// for the outside (see `io` above): inside a thread the thread parks, on the
// main thread events run.
void WaitRealMicroseconds(int64_t realMicros);

// --- services (services.cpp) -------------------------------------------------
// A person sits at a real display server before a run on the virtual
// hardware whose description scripts no dialog: they answer its message
// boxes and watch its timers, so its waits follow real time.
bool APersonIsAtTheDisplay();

// Makes the Qt side of the loop look at the schedule again, also at the
// conditions that parked threads wait for.
void WakeLoop();

void ReportUnhandled(std::exception_ptr e);

// --- threads (thread.cpp) ---------------------------------------------------
bool InThread();  // true while a fiber runs
const void* CurrentOwnerToken();  // the running fiber, or a token for the main thread
void RunReadyThreads();           // main thread only
// Now when a thread is ready or a parked thread's condition holds, kNever
// when none waits.
int64_t EarliestThreadWake();
bool ThreadsWaitForIO();
// Threads begun and not yet ended (suspended ones too), and the names of
// their classes.
bool ThreadsAlive();
std::vector<std::string> LiveThreadNames();
// Kills every thread that has not ended: each ends at its next yield point.
void KillAllThreads();
bool ParkCurrent(const std::function<bool()>& done, int64_t deadline, bool io);

}  // namespace fw::detail

namespace fw::detail {

// --- windowing (window.cpp) ----------------------------------------------------------
// True while a window or canvas paints. DoEvents asked for then runs right
// after the paint, from the event loop.
bool InPaint();
void DoEventsAfterPaint();

}  // namespace fw::detail
