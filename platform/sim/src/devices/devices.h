// The colorimeter kinds that come with the sim. Each kind's file has one
// registration function; RegisterBuiltInColorimeterKinds (in devices.cpp)
// calls them all before the bus creates the described colorimeters.
#pragma once

#include <string>

#include "sim/usb_device.h"

namespace sim {

// Registers `kind` unless a factory for it is registered already (a test's
// own factory wins).
void RegisterBuiltInKind(const std::string& kind, ColorimeterFactory factory);

// "X" and "H" (devices/tavrel_xh.cpp).
void RegisterTavrelXHKinds();

// "Tavrel5" (devices/tavrel5.cpp, declared in sim/tavrel5.h).
void RegisterTavrel5Kind();

}  // namespace sim
