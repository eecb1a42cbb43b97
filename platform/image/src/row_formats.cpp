/*
 * Converts count pixels between packed 8-bit layouts, front to back and without state; a count of
 * zero or less writes nothing.
 */
#include "image/row_formats.h"

namespace image {

void CmykToRgb(const uint8_t* source, uint8_t* destination, int64_t count, bool inverted) {
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* s = source + 4 * i;
    uint8_t* d = destination + 3 * i;
    // What each ink leaves of the paper's white: 255 − ink, which an
    // inverted file stores as it is.
    const int paperK = inverted ? s[3] : 255 - s[3];
    for (int c = 0; c < 3; ++c) {
      const int paper = inverted ? s[c] : 255 - s[c];
      // Doubling and adding 255 rounds to the nearest integer: paper 128 with paperK 128 gives
      // 33023 / 510 = 64, and 255 with 255 gives 255, so the cast never wraps.
      d[c] = static_cast<uint8_t>((2 * paper * paperK + 255) / 510);  // paper × paperK / 255, rounded
    }
  }
}

void GreyToRgb(const uint8_t* source, uint8_t* destination, int64_t count) {
  for (int64_t i = 0; i < count; ++i) destination[3 * i] = destination[3 * i + 1] = destination[3 * i + 2] = source[i];
}

void RgbaToRgb(const uint8_t* source, uint8_t* destination, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    destination[3 * i] = source[4 * i];
    destination[3 * i + 1] = source[4 * i + 1];
    destination[3 * i + 2] = source[4 * i + 2];
  }
}

// Each pixel grows from three bytes to four, so converting within one buffer from its start would
// overwrite source pixels not yet read.
void RgbToRgba(const uint8_t* source, uint8_t* destination, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    destination[4 * i] = source[3 * i];
    destination[4 * i + 1] = source[3 * i + 1];
    destination[4 * i + 2] = source[3 * i + 2];
    destination[4 * i + 3] = 255;
  }
}

}  // namespace image
