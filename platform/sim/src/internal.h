// Pieces shared between the sim's source files.
#pragma once

#include <cstdint>
#include <string>

#include "sim/sim.h"

namespace sim::internal {

// What the described colorimeter of this description place
// ("colorimeters[0]") measures: at its described display and point, or where
// MoveColorimeter has put it since.
Xyz MeasureForColorimeter(const std::string& place, uint32_t display, double x, double y);

// Whether the described colorimeter of this place is plugged in.
bool ColorimeterPlugged(const std::string& place);

// Forgets the devices of the virtual bus (on a new description or Reset).
void ResetBus();

// Registers the colorimeter kinds that come with the sim (once per process;
// devices/devices.cpp). The bus calls it before it creates the described
// colorimeters.
void RegisterBuiltInColorimeterKinds();

}  // namespace sim::internal
