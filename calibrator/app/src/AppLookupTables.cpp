/*
 * Switches the correction on or off, writes a recognisable table to a display, and polls until
 * that table can be read back or has been replaced. SetKnownLUT writes the pattern KnownLUT
 * computes, WaitForKnownLUT waits for it to appear, and WaitForLUT waits for a table that differs
 * from it. Both waits read through LookAtTable and return 0, the last read's status or
 * kLUTWaitTimedOut. WaitForLUT can tell a new table from the old one only if the pattern was in
 * place first.
 */
#include "app/AppLookupTables.h"

#include <algorithm>
#include <string>

#include "devicesupport/DeviceSupport.h"
#include "fw/menu.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "prefs/Utils.h"

namespace {

constexpr int64_t kWaitStepMs = 500;
// Counted in units of Utils::TickCount, not in the milliseconds of kWaitStepMs.
constexpr int32_t kWaitTicks = 300;

void SetCheck(fw::MenuItem* item, bool on) {
  if (item && !item->IsNil()) item->SetChecked(on);
}

// Ticks since `start`, right across the wrap of the 32-bit tick count.
int32_t TicksSince(int32_t start) {
  // Subtracting as unsigned keeps the wrap defined: from 0x7FFFFFFE to 0x80000002 gives 4.
  return static_cast<int32_t>(static_cast<uint32_t>(Utils::TickCount()) - static_cast<uint32_t>(start));
}

// One look at the display's table: the index of the first entry (red, then
// green, then blue at each index) that differs from the known table of the
// read's size, or that size when every entry matches.
struct Look {
  int64_t status = 0;
  int64_t entries = 0;
  int64_t firstDifference = 0;
};

Look LookAtTable(uint32_t displayID, const char* routine) {
  std::vector<uint32_t> red, green, blue;
  Look look;
  look.status = DeviceSupport::GetLUT(displayID, red, green, blue, look.entries);
  if (look.status != 0)
    Utils::DebugMsgBox(std::string("DebugBuild: App.") + routine + " - GetLUT (" + std::to_string(look.status) + ")");
  const int64_t n = std::min<int64_t>({look.entries, static_cast<int64_t>(red.size()),
                                       static_cast<int64_t>(green.size()), static_cast<int64_t>(blue.size())});
  // The shortest length bounds the loop, so a short channel is not indexed past its end; an empty
  // read leaves entries and firstDifference both 0.
  look.entries = std::max<int64_t>(n, 0);
  std::vector<uint32_t> knownRed, knownGreen, knownBlue;
  AppLookupTables::KnownLUT(look.entries, knownRed, knownGreen, knownBlue);
  look.firstDifference = look.entries;
  for (int64_t i = 0; i < look.entries; ++i) {
    if (red[i] != knownRed[i] || green[i] != knownGreen[i] || blue[i] != knownBlue[i]) {
      look.firstDifference = i;
      break;
    }
  }
  return look;
}

}  // namespace

int64_t AppLookupTables::ToolsCorrectionEnable(bool on) {
  int64_t status = 0;
  if (on) {
    Globals::gGamma.GammaOn();
    status = Globals::gGamma.ApplyCorrection(1, 0);
  } else {
    Globals::gGamma.GammaOff();
    status = Globals::gGamma.SetLinear();
  }
  // The flag and the two check marks follow the request; how the switch went is told by the
  // returned status alone.
  isCalibrationOn = on;
  SetCheck(Globals::MenuItemCalibrationOn, on);
  SetCheck(Globals::MenuItemCalibrationOff, !on);
  return status;
}

void AppLookupTables::KnownLUT(int64_t n, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                               std::vector<uint32_t>& blue) {
  const int64_t count = std::max<int64_t>(n, 0);
  red.resize(count);
  green.resize(count);
  blue.resize(count);
  for (int64_t i = 0; i < count; ++i) {
    // With a count of 4, red is 0, 1, 2, 3, green 1, 2, 3, 3 and blue 2, 3, 3, 3.
    red[i] = static_cast<uint32_t>(i);
    green[i] = static_cast<uint32_t>(std::min(i + 1, count - 1));
    blue[i] = static_cast<uint32_t>(std::min(i + 2, count - 1));
  }
}

void AppLookupTables::SetKnownLUT(uint32_t displayID) {
  std::vector<uint32_t> red, green, blue;
  KnownLUT(kKnownLUTEntries, red, green, blue);
  const int64_t status = DeviceSupport::SetLUT(displayID, red, green, blue, kKnownLUTEntries, true);
  if (status != 0) Utils::DebugMsgBox("DebugBuild: App.SetKnownLUT - SetLUT (" + std::to_string(status) + ")");
}

int64_t AppLookupTables::WaitForKnownLUT(uint32_t displayID) {
  const int32_t start = Utils::TickCount();
  bool waited = false;
  Look look;
  for (;;) {
    look = LookAtTable(displayID, "WaitForKnownLUT");
    // An empty read also has firstDifference equal to entries, so the first test keeps it from
    // passing as a match.
    if (look.entries > 0 && look.firstDifference == look.entries) break;
    waited = true;
    // The quit ends the wait as a time-out does.
    if (!fw::Thread::Sleep(kWaitStepMs)) return kLUTWaitTimedOut;
    if (TicksSince(start) > kWaitTicks) break;
  }
  // A table found on the first look still gets one step of delay before the return.
  if (!waited) fw::Thread::Sleep(kWaitStepMs);
  if (look.status != 0) return look.status;
  return look.entries > 0 && look.firstDifference == look.entries ? 0 : kLUTWaitTimedOut;
}

int64_t AppLookupTables::WaitForLUT(uint32_t displayID) {
  const int32_t start = Utils::TickCount();
  bool compared = false;
  Look look;
  for (;;) {
    look = LookAtTable(displayID, "WaitForLUT");
    compared = compared || look.entries > 0;
    if (look.firstDifference < look.entries) break;
    if (!fw::Thread::Sleep(kWaitStepMs)) return kLUTWaitTimedOut;  // the quit ended the wait
    if (TicksSince(start) > kWaitTicks) break;
  }
  const bool changed = look.firstDifference < look.entries;
  // The index last compared: the first difference, or the last entry of a
  // table that still matched.
  const int64_t lastCompared = changed ? look.firstDifference : look.entries - 1;
  // One more step when no look had entries to compare, or when the last comparison ended at index
  // 0; a difference at index 5 returns without it.
  if (!compared || lastCompared == 0) fw::Thread::Sleep(kWaitStepMs);
  if (look.status != 0) return look.status;
  return changed ? 0 : kLUTWaitTimedOut;
}
