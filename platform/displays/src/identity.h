// Display identity shared by the backends: what the EDID says, the UUID and
// the 32-bit id derived from it, and table resampling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "displays/displays.h"

namespace displays::internal {

struct EdidIdentity {
  bool valid = false;  // a base block with the EDID header
  uint32_t vendorNumber = 0;   // bytes 8-9, big-endian
  uint32_t productNumber = 0;  // bytes 10-11, little-endian
  uint32_t serialNumber = 0;   // bytes 12-15, little-endian
  std::string productName;     // descriptor 0xFC, printable ASCII, trimmed
  std::string serialText;      // descriptor 0xFF, the same
};

EdidIdentity ParseEdid(const std::vector<uint8_t>& edid);

// A name-based (version 5) UUID in canonical upper-case form.
std::string NameUuid(const std::string& name);
// The display id that goes with a UUID: its first 32 bits (never 0).
DisplayID IdFromUuid(const std::string& uuid);

// Fills what the EDID gives (vendor, product, serial, product name), the
// localised name when empty, the UUID when empty (from EDID vendor, product
// and serial, else from the connector) and the id when 0 (from the UUID).
// UUIDs and ids that would repeat within the list are made unique: a
// repeated UUID is derived again with the connector name added, a repeated id
// counts up.
void CompleteIdentities(std::vector<DisplayInfo>& list);

// Linear resampling of a table to `count` entries (a copy when the sizes are
// equal). `in` has at least 2 entries.
std::vector<float> Resample(const std::vector<float>& in, size_t count);
std::vector<float> Resample(const float* in, size_t inCount, size_t count);

}  // namespace displays::internal
