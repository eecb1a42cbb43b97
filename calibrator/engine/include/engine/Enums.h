// The task codes of a measurement run. The codes have no names; every Part
// of the engine and of the task variants refers to them by number.
#pragma once

#include <cstdint>

namespace Enums {

using eCS = int64_t;

}  // namespace Enums
