// The room-light result record that the room-light measurement sheet and the
// light-meter sheet hand to their opener, and its reading. Readers look the
// keys up by name.
//
//   "action"              Boolean  true: confirmed on the results page;
//                                  false: cancelled (the only key then)
//   "success"             Boolean  a room-light level was obtained
//   "roomLightLevel"      String   the level's name, or "Unknown" without
//                                  success; the light-meter sheet leaves it
//                                  out on success
//   "roomLightWhiteLevel" Integer  with success: recommended white, cd/m²
//   "roomLightWhitePoint" Integer  with success: recommended white, kelvin
#pragma once

#include <cstdint>
#include <string>

#include "fw/json.h"

namespace customsettings {

// {"action": false}.
fw::JSONItem RoomLightCancelRecord();

// A confirm record. With `success` it carries the two recommendations and,
// when `levelName` is not empty, the level's name; without it only the
// unknown level's text under "roomLightLevel".
fw::JSONItem RoomLightConfirmRecord(bool success, const std::string& levelName, int64_t whiteLevel,
                                    int64_t whitePoint);

}  // namespace customsettings
