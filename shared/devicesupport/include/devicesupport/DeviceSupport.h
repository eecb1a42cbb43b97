// Display services of the applications, by system display id: the name
// under which the system knows a display, its rectangle on the desktop, and
// reading and loading its video lookup table. Each operation forwards to its
// counterpart in DeviceSupportMac, which does the work over platform/displays
// and the display plug-in.
//
// Three libraries, so that each application links what it uses:
//   devicesupport         GetMonitorRect, GetWorkingRect       (every application)
//   devicesupport_naming  GetMonitorNameNEW and its texts      (every application)
//   devicesupport_lut     the lookup-table operations          (main application only)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devicesupport/STRUCTs.h"

namespace DeviceSupport {

// --- names and rectangles -------------------------------------------------------

// The display's name: its product name (else its screen name) followed by "-"
// and its position in the active display list counted from 1; "UNKNOWN-X"
// for an id that is no active display.
std::string GetMonitorNameNEW(uint32_t displayID);

// Fills rect with the display's bounds as the display plug-in's GetRect
// gives them (left, top, right, bottom in desktop coordinates; right and
// bottom one past the last pixel; all 0 for an unknown display). Always 0.
int32_t GetMonitorRect(uint32_t displayID, STRUCTs::MyRect& rect);
// The same rectangle: nothing is taken off for panels, and the main display
// is treated like any other. Always 0.
int32_t GetWorkingRect(uint32_t displayID, STRUCTs::MyRect& rect);

// --- lookup tables ------------------------------------------------------------------
//
// A table travels as three arrays (red, green, blue) with an entry count n.
// Reads resize the caller's arrays to n and fill them; writes only read them.
// Scales: the plain pair 0 … n − 1 for a display table of n entries (the
// write divides by the smallest 2^k − 1 not below the largest value of any
// channel); the 16-bit pair 0 … 65535. The status is the display service's
// error code (0 success), or one of the two below.

// The written table failed the mean-level check; the display kept its table.
constexpr int64_t kLUTSanityCheckFailed = 1101;
// A white-point load of red, green and blue all 0 (a beep, nothing loaded).
constexpr int64_t kWhitePointAllZero = 1102;

int64_t GetLUT(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
               std::vector<uint32_t>& blue, int64_t& entryCount);
int64_t GetLUT_16bit(uint32_t displayID, std::vector<uint32_t>& red, std::vector<uint32_t>& green,
                     std::vector<uint32_t>& blue, int64_t& entryCount);
// fw::OutOfBoundsException, before anything is loaded, when an array is
// shorter than entryCount (or entryCount is negative).
int64_t SetLUT(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
               const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck);
int64_t SetLUT_16bit(uint32_t displayID, const std::vector<uint32_t>& red, const std::vector<uint32_t>& green,
                     const std::vector<uint32_t>& blue, int64_t entryCount, bool sanityCheck);

// The white-point trim: each channel's top entry in 255ths. The outputs keep
// their values when the read fails.
int64_t GetWhitepointLUT(uint32_t displayID, int64_t& red, int64_t& green, int64_t& blue);
// Loads straight ramps from black up to value ÷ 255 on each channel.
int64_t SetWhitepointLUT(uint32_t displayID, int64_t red, int64_t green, int64_t blue);

}  // namespace DeviceSupport
