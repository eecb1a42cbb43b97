// Primaries of the eight reference colour spaces, red, green, blue, as
// chromaticity with luminance and in CIE 1976 u′v′.
//
// Each operation writes elements 0 to 2 of the caller's array in place and
// leaves any further element; it throws the framework's OutOfBoundsException,
// writing nothing, when the array has fewer than three elements.
#pragma once

#include <vector>

#include "colour/types.h"

namespace ColorSpaces {

void GetColorspaceAdobeRGB_xyY(std::vector<Types::xyYColor>& primaries);
void GetColorspaceSRGB_xyY(std::vector<Types::xyYColor>& primaries);
void GetColorspaceNTSC_xyY(std::vector<Types::xyYColor>& primaries);
void GetColorspaceP3_xyY(std::vector<Types::xyYColor>& primaries);
void GetColorspaceRec2020_xyY(std::vector<Types::xyYColor>& primaries);
void GetColorspaceACESAP1_xyY(std::vector<Types::xyYColor>& primaries);
void GetColorspaceACESAP0_xyY(std::vector<Types::xyYColor>& primaries);
void GetColorspaceDavinci_xyY(std::vector<Types::xyYColor>& primaries);

void GetColorspaceAdobeRGB_uv(std::vector<Types::uvColor>& primaries);
void GetColorspaceSRGB_uv(std::vector<Types::uvColor>& primaries);
void GetColorspaceNTSC_uv(std::vector<Types::uvColor>& primaries);
void GetColorspaceP3_uv(std::vector<Types::uvColor>& primaries);
void GetColorspaceRec2020_uv(std::vector<Types::uvColor>& primaries);
void GetColorspaceACESAP1_uv(std::vector<Types::uvColor>& primaries);
void GetColorspaceACESAP0_uv(std::vector<Types::uvColor>& primaries);
void GetColorspaceDavinci_uv(std::vector<Types::uvColor>& primaries);

}  // namespace ColorSpaces
