// The reload of the calibrated displays' lookup tables: every display of the
// display list that is bound to a record and takes part in calibration gets
// its current profile assigned again, which loads the profile's curves into
// its table; a start-up load also writes status-log entries. LUTLoadTimer
// is the deferred reload job (after a wake, a display change, a deferral).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fw/timer.h"
#include "globals/PluginClasses.h"

namespace utility {

class UtilityApp;

namespace LoadLUTs {

// Loads every calibrated display; `startup` writes the status-log entries,
// framed by two empty ones, and applies "StartupDialogs".
void MyLoadAllLUTs(UtilityApp& app, bool startup);
// One display; the library's status (0 success). `name` is left as given.
int64_t LoadOneLUT(UtilityApp& app, const plugins::Lumtra& display, std::string& name, bool startup);
// Shows nothing and changes nothing (traced).
void DisplayStartupDialog(const plugins::Lumtra& display, const std::string& name, int64_t status);
// No effect.
void MyClearAllLUTs();
// Tests only: another load in place of the library's (nullptr: the
// library's again), to see what a failed load does.
void SetLoaderForTesting(std::function<int64_t(const plugins::Lumtra&)> loader);

}  // namespace LoadLUTs

class LUTLoadTimer : public fw::Timer {
 public:
  // Stopped, enabled.
  LUTLoadTimer();
  void Enable() { fEnabled = true; }
  void Disable() { fEnabled = false; }
  // Arms the job once after `ms` (−1: "LoadLookUpTables" minutes); after the
  // run's first Start, a period preference below 1 stops it instead.
  void Start(int64_t ms);
  void SetPeriod(int64_t ms);
  void Stop();
  bool Running() const { return Mode() != kModeOff; }
  // The job's work: with the job on, the start-up load and the flags
  // cleared; off, the next try after the configured period.
  void LUTLoadTimerEvent();

  bool fEnabled = true;
  // Set while the utility has not armed the job yet (one for the run).
  static bool firstTime;

 protected:
  void Event_Action() override;
};

}  // namespace utility
