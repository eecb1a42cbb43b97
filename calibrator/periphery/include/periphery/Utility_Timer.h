// Utility_Timer, the launcher of the menu-bar utility: it starts the
// utility's program from the installed programs' folder (an argument list,
// never a shell) and then watches the utility's lock on its own timer until
// the utility has let it go. The launcher keeps itself alive through its
// timer and lets go when it is done; nobody needs to hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "fw/timer.h"

class Utility_Timer : public std::enable_shared_from_this<Utility_Timer> {
 public:
  // The lock the utility holds for its whole run.
  static constexpr const char* kUtilityLock = "Tavrel3Utility";
  static constexpr const char* kUtilityProgramName = "TavrelUtility.app";
  static constexpr int64_t kLookMilliseconds = 1000;
  // The utility takes its lock while it starts: the launcher looks this
  // many times before it counts a free lock as an ended utility.
  static constexpr int64_t kStartLooks = 10;

  static std::shared_ptr<Utility_Timer> New();
  ~Utility_Timer();

  // Starts the utility. A missing program, or one the system cannot start,
  // is reported through Utils::DisplayError and nothing else happens
  // (answer False).
  bool LaunchUtility();
  // One look at the lock: once the utility has held it and let it go, or
  // never took it in the first looks, the launcher stops.
  void PerformAction();

  // The utility's program in the installed programs' folder (the folder of
  // this program), named from its bundle as the suite's programs are.
  static fw::FolderItem UtilityProgram();
  // True while the launcher is watching the lock.
  bool Watching() const { return self_ != nullptr; }

 private:
  Utility_Timer();
  void Stop();

  fw::Timer look_;
  int64_t looks_ = 0;
  bool seenRunning_ = false;
  // Holds the launcher alive while its timer runs.
  std::shared_ptr<Utility_Timer> self_;
};
