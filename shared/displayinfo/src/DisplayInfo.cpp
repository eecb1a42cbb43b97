#include "displayinfo/DisplayInfo.h"

namespace DisplayInfo {

void WriteDatabase(const std::string&, const std::string&) {}

}  // namespace DisplayInfo
