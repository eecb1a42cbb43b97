// Reads a root-window property of an X server (kept apart from the tests
// because Xlib's macros clash with our names).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace colorsync::testing {

// The bytes of an 8-bit CARDINAL property of the default root window; empty
// when the server or the property is missing.
std::vector<uint8_t> RootProperty(const std::string& display, const char* name);

}  // namespace colorsync::testing
