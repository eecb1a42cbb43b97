// The application object's work on a display's video lookup table: the
// correction switch of the display being worked on (menu items and the
// expert settings), and a recognisable test table (the known table) that can
// be loaded and waited for, until the display reports it or no longer does.
//
// The waits sleep in steps of 500 ms on the framework clock (other threads
// and events go on) and give up after the first look past 300 ticks (5 s).
#pragma once

#include <cstdint>
#include <vector>

class AppLookupTables {
 public:
  // Entries per channel of the known table.
  static constexpr int64_t kKnownLUTEntries = 1024;
  // A wait ended without seeing what it waited for.
  static constexpr int64_t kLUTWaitTimedOut = 1;

  // True while the correction is switched on, as last requested (start-up
  // sets it first).
  bool isCalibrationOn = false;

  // Switches the correction of Globals::gGamma on (computed and loaded by the
  // calibration library, which reports its own failures) or off (the
  // identity table). The flag and the check marks of MenuItemCalibrationOn
  // and MenuItemCalibrationOff (where they exist) follow the request whatever
  // the library answers; the result is the library's status, 0 for success.
  // fw::NilObjectException when no display is being worked on.
  int64_t ToolsCorrectionEnable(bool on);

  // Entry i of the known table: red i, green i + 1, blue i + 2, each capped
  // at n - 1, for a table of n entries.
  static void KnownLUT(int64_t n, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                       std::vector<uint32_t>& blue);
  // Loads the known table of 1024 entries into the display (with the
  // mean-level check); a failure only reaches the debugging sink.
  void SetKnownLUT(uint32_t displayID);
  // Waits until the display reports the known table, sleeping 500 ms once
  // more when the first look already showed it. 0 once it did;
  // kLUTWaitTimedOut after the first look past 300 ticks; the status of the
  // last read when that read failed.
  int64_t WaitForKnownLUT(uint32_t displayID);
  // Waits until the display's table is no longer the known one, sleeping
  // 500 ms once more when it differed at entry 0 or no entry was read. 0
  // once it differed; kLUTWaitTimedOut after the first look past 300 ticks;
  // the status of the last read when that read failed.
  int64_t WaitForLUT(uint32_t displayID);
};
