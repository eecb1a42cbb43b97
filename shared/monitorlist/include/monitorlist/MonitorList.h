// The make-and-model list of known displays ("spectrum"). So far this holds
// only what the display records need from it: the vendor and product
// numbers of an attached display in the list's hexadecimal form. The list
// itself, its look-ups and its update come with the module's later parts.
#pragma once

#include <cstdint>
#include <string>

namespace MonitorList {

// Upper-case hexadecimal digits, "0" in front up to four digits; a number
// that needs more keeps them all. Negative numbers are written as their
// 64-bit two's complement.
std::string Hex4(int64_t number);

// For the active display with this id: vid := Hex4 of its vendor number
// (EDID bytes 8 and 9, the first as the high byte), pid := Hex4 of its
// product number (bytes 10 and 11, the second as the high byte); answers 0.
// Answers 1 and leaves both unchanged when no active display has the id.
int64_t GetMonitorVIDPID(uint32_t displayID, std::string& vid, std::string& pid);

}  // namespace MonitorList
