// Monitor facts from EDID base blocks (VESA EDID version 1, 128 bytes;
// offsets count from the block's start) and the inventory of the monitors
// attached to the graphics card connectors, which stands where the original
// read the monitors' EDID from the system registry.
//
// Characters of EDID texts are bytes taken as Latin-1 and given as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "fw/variant.h"

namespace MonitorInfo {

// The facts of one base block (at least 128 bytes; fw::OutOfBoundsException
// for a shorter one), always these nine keys:
//   "Manufacturer"      text: bytes 8-9 as one big-endian number, its 5-bit
//                       fields at bits 14-10, 9-5, 4-0 each plus 64 as a
//                       character (1 gives "A", 0 gives "@")
//   "ProductCode"       integer: byte 10 + 256 x byte 11
//   "SerialNumber"      integer: bytes 12-15, least significant first
//   "Manufacture Week"  integer: byte 16
//   "Manufacture Year"  integer: byte 17 + 1990
//   "Input Type"        "Digital" when bit 7 of byte 20 is set, else "Analog"
//   "Gamma"             real: (byte 23 + 100) / 100
//   "MonitorName"       the texts of the product-name descriptors (tag 0xFC)
//                       joined and trimmed; "Built-in Display" when the block
//                       has none
//   "MonitorSerial"     the texts of the serial descriptors (tag 0xFF) joined
//                       and trimmed; may be empty
// A descriptor's text is its bytes 5 to 17 up to the first byte 0 or line
// feed. Only the first 126 bytes are read; the checksum is not checked.
fw::Dictionary ParseWindowsEDID(std::span<const uint8_t> edid);

// The text of the first product-name descriptor (bytes 5 to 17 up to the
// first byte 0; a line feed does not end it), trimmed; "" when there is
// none. fw::OutOfBoundsException for a block shorter than 128 bytes.
std::string XParseMonitorNameFromEDID(std::span<const uint8_t> edid);

// True for a usable base block: at least 128 bytes, the EDID header, and
// bytes 0 to 127 summing to 0 modulo 256.
bool IsValidEdidBlock(std::span<const uint8_t> edid);

// The monitor's plug-and-play identifier: "Manufacturer" followed by
// "ProductCode" in four upper-case hexadecimal digits ("DEL40A3").
std::string PnPIdentifier(const fw::Dictionary& facts);

// Every monitor on a graphics card connector with a usable EDID
// (sysinfo::DrmConnectors, in connector order): its facts plus "DeviceKey"
// (the connector's name), under the key PnP identifier + "-" + its position
// among the connectors with that identifier, counted from 1. Connectors
// without a usable EDID have no entry.
fw::Dictionary GetWindowsMonitorInfoFromRegistry();

// The system hardware text of the Windows side: always "".
std::string GetWindowsSystemHardware();

}  // namespace MonitorInfo
