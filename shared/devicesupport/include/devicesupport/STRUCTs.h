// Plain structures shared by the display routines.
#pragma once

#include <cstdint>
#include <string_view>

namespace STRUCTs {

// A display rectangle in desktop coordinates: left, top, right, bottom.
// Its byte image is the four fields in that order, 4 bytes each, in the
// machine's (little-endian) order.
struct MyRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;

  static constexpr size_t kImageSize = 16;

  // Reverses the byte order of each field in place.
  void EndianSwap();
  // Copies the image's bytes over the four fields (a shorter image leaves the
  // fields past its end alone, a longer one is cut); an image written in
  // big-endian order (`littleEndian` false) is swapped after, so the fields
  // always hold machine-order values.
  void StringValue(bool littleEndian, std::string_view image);
  // The image, in the machine's order.
  std::string_view Image() const;
};

}  // namespace STRUCTs
