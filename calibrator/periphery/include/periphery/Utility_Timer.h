// Utility_Timer, the launcher of the menu-bar utility: it starts the
// utility's program from the installed programs' folder (an argument list,
// never a shell) and then watches the utility's lock: the first look comes
// 5 s after the start, then one every second while the lock is held; once it
// is free the launcher stops. Nothing else changes when the utility ends.
// The launcher keeps itself alive through its own timers and lets go when
// it is done; nobody needs to hold it. Every request makes a launcher of its
// own.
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
  static constexpr int64_t kFirstLookMilliseconds = 5000;
  static constexpr int64_t kLookAgainMilliseconds = 1000;

  static std::shared_ptr<Utility_Timer> New();
  ~Utility_Timer();

  // Starts the utility. A missing program, or one the system does not
  // start, is reported through Utils::DisplayError and no watch begins
  // (answer False).
  bool LaunchUtility();
  // True while the utility holds its lock.
  static bool UtilityIsRunning();
  // The timers' action: with the lock held, looks again every second; with
  // it free (at any look), stops.
  void PerformAction();

  // The utility's program in the installed programs' folder (the folder of
  // this program), found through the companion look-up.
  static fw::FolderItem UtilityProgram();
  // True while the launcher is watching the lock.
  bool Watching() const { return self_ != nullptr; }

 private:
  Utility_Timer();
  void Stop();

  // True from the launch until the first look that finds the utility running.
  bool mbTimer1 = false;
  fw::Timer mTimer, mTimer2;
  // Holds the launcher alive while its timers run.
  std::shared_ptr<Utility_Timer> self_;
};
