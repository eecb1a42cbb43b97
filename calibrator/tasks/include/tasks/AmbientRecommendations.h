// The white luminances recommended for each band of room light, in cd/m²,
// from the darkest band up. The classic room-light page shows them, and the
// room-light calibration targets entries 2, 1 and 0 for its "_high",
// "_med" and "_low" profiles.
#pragma once

#include <array>
#include <cstdint>

namespace TGT_AmbientMeasurement {

inline std::array<int64_t, 5> gWlRecc = {90, 120, 180, 200, 200};

}  // namespace TGT_AmbientMeasurement
