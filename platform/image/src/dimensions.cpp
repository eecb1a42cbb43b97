#include "image/dimensions.h"

namespace image {

bool CheckImageDimensions(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return false;
  // width × 3 cannot wrap (width < 2^63); height × rowBytes < cap is tested
  // by division so that it cannot wrap either.
  const uint64_t rowBytes = static_cast<uint64_t>(width) * 3;
  if (rowBytes >= kMaxImageBytes) return false;
  return static_cast<uint64_t>(height) <= (kMaxImageBytes - 1) / rowBytes;
}

}  // namespace image
