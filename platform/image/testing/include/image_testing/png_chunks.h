// Edits PNG files for tests: a chunk inserted after the header chunk with
// its CRC, and an iCCP chunk body holding a profile; and grey PNGs of any
// declared size.
#pragma once

#include <string>

namespace image_testing {

// The file with a chunk of this type and body after IHDR; `crcDelta`
// spoils its CRC when not 0.
std::string InsertPngChunk(const std::string& png, const std::string& type, const std::string& body,
                           unsigned crcDelta = 0);
// An iCCP body: a name, NUL, compression 0 and the deflated profile.
std::string IccpBody(const std::string& profile);

// An 8-bit grey PNG whose header declares `width` × `height` (Adam7
// interlaced when `interlaced`), written straight through zlib: pixel x of
// row y is (x + 3y) mod 256, as WriteTiffThroughLibtiff's grey rows are.
// Its image data holds the first `rows` rows of the file's row stream (all
// of them when `rows` is −1) and is closed there, so that a file of a few
// hundred bytes can declare gigabytes.
std::string GreyPng(int width, int height, int rows = -1, bool interlaced = false);

}  // namespace image_testing
