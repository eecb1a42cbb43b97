// The one size check every image importer runs on the width and height a
// file's header claims, before anything is allocated for it: a damaged or
// hostile header must not be able to ask for more than the cap, nor make
// width × height × 3 wrap around.
#pragma once

#include <cstdint>

namespace image {

// The largest RGB buffer an import may ask for: 2^34 bytes (16 GiB), room
// for a 75,000 × 75,000 scan.
constexpr uint64_t kMaxImageBytes = uint64_t{1} << 34;

// An RGB picture's bytes a pixel.
constexpr uint64_t kImageBytesPerPixel = 3;

// True when width and height are above 0 and width × height × 3 bytes stays
// below kMaxImageBytes (each product computed without overflow).
bool CheckImageDimensions(int64_t width, int64_t height);
// width × height × 3, the RGB buffer's bytes, when the size passes
// CheckImageDimensions; else 0. Every row offset below it fits too.
uint64_t ImageBytes(int64_t width, int64_t height);

}  // namespace image
