// Records of the tag layouts, with every field in host byte order; the tags
// themselves are big-endian bytes built and read by ICCSupport.
#pragma once

#include <cstdint>

namespace STRUCTs {

// The first 18 bytes of a 'vcgt' tag.
struct CMVideoCardGammaHeader {
  uint32_t typeSignature = 0;  // "vcgt"
  uint32_t reserved = 0;
  uint32_t gammaType = 0;  // 0 table, 1 formula
  uint16_t channelCount = 0;
  uint16_t entryCount = 0;
  uint16_t entrySize = 0;
};

// The 8-byte header of an ICC textType tag.
struct CMTextType {
  uint32_t typeSignature = 0;  // "text"
  uint32_t reserved = 0;
};

}  // namespace STRUCTs
