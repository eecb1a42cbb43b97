// Publishing a display's profile to X11 clients.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "displays/displays.h"

namespace colorsync::detail {

// When the display is an output of the X server named by $DISPLAY, sets the
// root window property _ICC_PROFILE (first monitor) or _ICC_PROFILE_<n> (the
// n-th monitor) to the profile's bytes. Displays that are no X output (the
// virtual displays) and sessions without X are left alone.
void PublishX11Profile(const displays::DisplayInfo& display, const std::vector<uint8_t>& bytes);

// The property name for the monitor at this index of the server's list.
std::string X11ProfileAtomName(int monitorIndex);

}  // namespace colorsync::detail
