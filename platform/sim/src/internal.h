// Pieces shared between the sim's source files.
#pragma once

namespace sim::internal {

// Forgets the devices of the virtual bus (on a new description or Reset).
void ResetBus();

// Registers the colorimeter kinds that come with the sim (once per process;
// devices/devices.cpp). The bus calls it before it creates the described
// colorimeters.
void RegisterBuiltInColorimeterKinds();

}  // namespace sim::internal
