// Edits PNG files for tests: a chunk inserted after the header chunk with
// its CRC, and an iCCP chunk body holding a profile.
#pragma once

#include <string>

namespace image_testing {

// The file with a chunk of this type and body after IHDR; `crcDelta`
// spoils its CRC when not 0.
std::string InsertPngChunk(const std::string& png, const std::string& type, const std::string& body,
                           unsigned crcDelta = 0);
// An iCCP body: a name, NUL, compression 0 and the deflated profile.
std::string IccpBody(const std::string& profile);

}  // namespace image_testing
