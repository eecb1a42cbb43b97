// Display services of the applications over the display plug-in: rectangles
// of displays by their system display id.
#pragma once

#include <cstdint>

#include "devicesupport/STRUCTs.h"

namespace DeviceSupport {

// Fills rect with the display's bounds as the display plug-in's GetRect
// gives them (left, top, right, bottom in desktop coordinates; right and
// bottom one past the last pixel; all 0 for an unknown display). Nothing is
// taken off for panels, and the main display is treated like any other.
// Always returns 0.
int32_t GetWorkingRect(uint32_t displayID, STRUCTs::MyRect& rect);

}  // namespace DeviceSupport
