/*
 * Builds one text from the running Qt's version and versions fixed at compile time.
 */
#include "fw/library_versions.h"

#include <QtGlobal>

namespace fw {

std::string LibraryVersions() {
  return std::string("Qt ") + qVersion() + ", lcms2 " TAVREL_LCMS2_VERSION ", libusb " TAVREL_LIBUSB_VERSION
         ", libzip " TAVREL_LIBZIP_VERSION;
}

}  // namespace fw
