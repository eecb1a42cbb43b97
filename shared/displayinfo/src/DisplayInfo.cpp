/*
 * WriteDatabase does nothing; GetValue answers kUnboundValue whatever its arguments.
 */
#include "displayinfo/DisplayInfo.h"

namespace DisplayInfo {

void WriteDatabase(const std::string&, const std::string&) {}

std::string GetValue(const plugins::Lumtra&, const std::string&, const std::string&) { return kUnboundValue; }

}  // namespace DisplayInfo
