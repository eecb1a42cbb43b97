// Row conversions into the three-byte R, G, B rows of a large picture: grey
// bytes, CMYK pixels as a JPEG decoder hands them over, and R, G, B, A
// pixels, whose alpha is dropped.
#pragma once

#include <cstdint>

namespace image {

// count CMYK pixels (4 bytes) to RGB (3 bytes): R = (255 − C)(255 − K)/255,
// rounded, likewise G from M and B from Y. With `inverted` (files with the
// Adobe marker store 255 − ink) each byte is inverted first.
void CmykToRgb(const uint8_t* source, uint8_t* destination, int64_t count, bool inverted);
// count grey bytes to RGB pixels of that grey.
void GreyToRgb(const uint8_t* source, uint8_t* destination, int64_t count);
// count RGBA pixels to RGB, the alpha dropped.
void RgbaToRgb(const uint8_t* source, uint8_t* destination, int64_t count);
// count RGB pixels to RGBA, alpha 255.
void RgbToRgba(const uint8_t* source, uint8_t* destination, int64_t count);

}  // namespace image
