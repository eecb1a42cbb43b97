// Pieces shared between the sim's source files.
#pragma once

namespace sim::internal {

// Forgets the devices of the virtual bus (on a new description or Reset).
void ResetBus();

}  // namespace sim::internal
