#include "image/dimensions.h"

namespace image {

uint64_t ImageBytes(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  // Each product is checked: a width of about 2^64 / 3 would otherwise wrap
  // its row to a few bytes and pass.
  uint64_t rowBytes = 0, bytes = 0;
  if (__builtin_mul_overflow(static_cast<uint64_t>(width), kImageBytesPerPixel, &rowBytes) ||
      __builtin_mul_overflow(rowBytes, static_cast<uint64_t>(height), &bytes) || bytes >= kMaxImageBytes) {
    return 0;
  }
  return bytes;
}

bool CheckImageDimensions(int64_t width, int64_t height) { return ImageBytes(width, height) != 0; }

}  // namespace image
