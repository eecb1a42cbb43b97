// The display's name as the system gives it, the one the records' file
// names, "DisplayName" values and name matches use.
#pragma once

#include <cstdint>
#include <string>

namespace DisplayInfo::internal {

// The product name of the active display with this id followed by "-" and
// its position in the active display list, counted from 1; "UNKNOWN-X" when
// no active display has the id.
std::string SystemDisplayName(uint32_t displayID);

}  // namespace DisplayInfo::internal
