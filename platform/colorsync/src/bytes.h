// Big-endian reads and writes shared by the ICC code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace colorsync::detail {

// Converts 16- and 32-bit numbers to and from big-endian bytes one byte at a time, so host byte
// order and pointer alignment don't matter; callers guarantee the 2 or 4 bytes.
inline uint16_t Get16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
// Widened before shifting: a top byte of 0x80 or more would overflow a signed int.
inline uint32_t Get32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

}  // namespace colorsync::detail
