// State of the classic wizard that shared routines read: the wizard's
// current track and the displays chosen on its matching page. The wizard's
// page sheet and its matching page own and write these values; their
// classes derive from these holders, so WizardSheet::mTrack and
// TGT_Corvasync::mMatchMonitor name the same variables.
#pragma once

#include <array>
#include <cstdint>

struct WizardSheetShared {
  // 1 multi-display matching, 2 edit display information, 4 continue
  // calibration, 5 continue check calibration, anything else the normal track.
  static inline int64_t mTrack = 0;
};

struct TGT_CorvasyncShared {
  // Element i: display index i is chosen for matching (indices 0 to 5).
  static inline std::array<bool, 6> mMatchMonitor{};
};
