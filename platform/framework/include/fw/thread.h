// Cooperative threads. A Thread runs as a fiber on the main thread and is
// scheduled from the event loop: it runs until it yields (Sleep, Yield,
// Suspend, any fw wait), and only then does anything else run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/exceptions.h"

namespace fw {

class Thread {
 public:
  enum class State : int { Running = 0, Waiting = 1, Suspended = 2, Sleeping = 3, NotRunning = 4 };

  Thread();
  // The owner keeps a thread alive until it has ended (State NotRunning);
  // destroying a thread whose body is still on its stack aborts.
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the thread: it runs Event_Run from the next pass of the event
  // loop. ThreadAlreadyRunningException while it has not ended.
  void Run();

  // Stops the calling thread until Resume. Called from elsewhere it marks the
  // thread to stop at its next yield point.
  void Suspend();
  // Continues a suspended thread; on any other thread it does nothing.
  // Suspends and resumes are not counted.
  void Resume();
  // Ends the thread with ThreadEndException at its next yield point.
  void Kill();
  State GetState() const;

  // The thread that is running now, nullptr on the main thread.
  static Thread* Current();
  // The calling thread (or the main thread) waits `ms` while others run.
  // False when a quit ended the wait, as AllowEventsFor (fw/events.h).
  static bool Sleep(int64_t ms);
  // Gives every other ready thread and the event loop a turn.
  static void Yield();

  struct Fiber;  // implementation detail

 protected:
  virtual void Event_Run() {}

 private:
  friend struct ThreadAccess;
  std::unique_ptr<Fiber> fiber_;
};

// A lock for cooperative threads; the owner may enter again (entries count).
class CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;
  void Enter();     // waits (yielding) while another thread owns it
  bool TryEnter();  // false when another thread owns it
  void Leave();     // InvalidArgumentException when the caller does not own it

 private:
  const void* owner_ = nullptr;
  int count_ = 0;
};

// A semaphore with one slot.
class Semaphore {
 public:
  Semaphore() = default;
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;
  void Signal();     // takes the slot, waiting (yielding) while it is taken
  bool TrySignal();  // takes the slot when it is free
  void Release();    // frees the slot
  bool Taken() const { return taken_; }

 private:
  bool taken_ = false;
};

// A take of a named lock whose file no lock can be kept in: a folder, a FIFO,
// a device, a socket or a symbolic link lies at its path, or a file that
// cannot be opened for writing. Waiting never clears it; Path() names what
// a person has to remove.
class LockFileInTheWayException : public IOException {
 public:
  LockFileInTheWayException(const std::string& path, const std::string& why, int errorNumber = 0);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The folder of the lock files cannot be had: XDG_RUNTIME_DIR names no
// private folder of this user's, and the fallback /tmp/tavrel-<uid> is held
// by another user or is no private folder (runtimefolder.h). Folder() names
// it, Why() says what it is in words that follow "it ".
class RuntimeFolderRefusedException : public IOException {
 public:
  RuntimeFolderRefusedException(const std::string& folder, const std::string& why);
  const std::string& Folder() const { return folder_; }
  const std::string& Why() const { return why_; }

 private:
  std::string folder_;
  std::string why_;
};

// A lock shared by every process of the user, kept as an flock on a file in
// the runtime folder (runtimefolder.h: $XDG_RUNTIME_DIR when it is private
// to the user, else /tmp/tavrel-<uid>). The kernel releases it when the
// holding process ends, however it ends. Every member that needs the
// folder throws RuntimeFolderRefusedException when it cannot be had.
class NamedLock {
 public:
  // Names are plain words: letters, digits, '.', '-' and '_'.
  // InvalidArgumentException otherwise.
  explicit NamedLock(const std::string& name);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // False while another holder has it; LockFileInTheWayException, at once,
  // when its file cannot hold a lock.
  bool TryEnter();
  // True while another holder has the lock: it cannot be taken at once. The
  // look takes nothing, so a start that tries the lock at the same moment
  // is not refused because of it. A lock file that cannot hold a lock is
  // not held; the look opens nothing that could wait.
  static bool HeldElsewhere(const std::string& name);
  // The folder of the lock files (made when it is the fallback and missing).
  static std::string Folder();
  // What lies at the lock's path when its file cannot hold a lock ("a FIFO",
  // "a symbolic link", ...), looked at without opening it; empty when
  // nothing or a regular file is there.
  static std::string InTheWay(const std::string& name);
  // Tries every `stepMs` until `boundMs` have passed, letting events and
  // threads run in between (inside a thread it yields). Both are real time,
  // whatever the clock: the holder is another process. True when taken;
  // the exception of TryEnter at once.
  bool Enter(int64_t boundMs, int64_t stepMs = 50);
  void Leave();
  bool Held() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  std::string Path() const;

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace fw
