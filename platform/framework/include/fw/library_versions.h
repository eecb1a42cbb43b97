// The versions of the libraries the platform layer is built on, for an
// about window's version line.
#pragma once

#include <string>

namespace fw {

// "Qt 6.4.2, lcms2 2.14, libusb 1.0.26, libzip 1.7.3": the toolkit as it
// runs, the others as the build found them.
std::string LibraryVersions();

}  // namespace fw
