// The tag layouts as packed records whose byte image is the tag itself. The
// multi-byte fields hold big-endian values whenever an image is copied into
// or out of a tag (ICCSupport's byte-order routines convert them); a table's
// entries are reached only through bounds-tested accessors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fw/exceptions.h"

namespace STRUCTs {

#pragma pack(push, 1)

// The first 18 bytes of a 'vcgt' tag.
struct CMVideoCardGammaHeader {
  uint32_t typeSignature = 0;  // "vcgt"
  uint32_t reserved = 0;
  uint32_t gammaType = 0;  // 0 table, 1 formula
  uint16_t channelCount = 0;
  uint16_t entryCount = 0;
  uint16_t entrySize = 0;
};

// N entries of T in a packed record. An index outside 0 … N − 1 raises the
// framework's out-of-bounds error; entries are copied in and out, so that an
// entry at an odd place in the record is never read through a misaligned
// reference.
template <class T, size_t N>
class GammaData {
 public:
  static constexpr size_t kCount = N;
  T Get(int64_t index) const {
    T value;
    std::memcpy(&value, bytes_ + Offset(index), sizeof(T));
    return value;
  }
  void Set(int64_t index, T value) { std::memcpy(bytes_ + Offset(index), &value, sizeof(T)); }

 private:
  static size_t Offset(int64_t index) {
    if (index < 0 || static_cast<uint64_t>(index) >= N)
      throw fw::OutOfBoundsException("STRUCTs: gamma data index " + std::to_string(index) + " outside 0 … " +
                                     std::to_string(N - 1));
    return static_cast<size_t>(index) * sizeof(T);
  }
  unsigned char bytes_[N * sizeof(T)] = {};
};

struct CMVideoCardGammaTable {
  uint16_t channelCount = 0;
  uint16_t entryCount = 0;
  uint16_t entrySize = 0;
  GammaData<uint8_t, 768> data;
};

struct CMVideoCardGammaTable16 {
  uint16_t channelCount = 0;
  uint16_t entryCount = 0;
  uint16_t entrySize = 0;
  GammaData<uint16_t, 3072> data;
};

struct CMVideoCardGamma {
  uint32_t gammaType = 0;
  CMVideoCardGammaTable table;
};

struct CMVideoCardGamma16 {
  uint32_t gammaType = 0;
  CMVideoCardGammaTable16 table;
};

// The whole 8-bit tag: 256 one-byte entries per channel.
struct CMVideoCardGammaType {
  uint32_t typeSignature = 0;
  uint32_t reserved = 0;
  CMVideoCardGamma gamma;
};

// The whole 16-bit tag: 1024 two-byte entries per channel.
struct CMVideoCardGammaType16 {
  uint32_t typeSignature = 0;
  uint32_t reserved = 0;
  CMVideoCardGamma16 gamma;
};

// The 8-byte header of an ICC textType tag.
struct CMTextType {
  uint32_t typeSignature = 0;  // "text"
  uint32_t reserved = 0;
};

#pragma pack(pop)

static_assert(sizeof(CMVideoCardGammaHeader) == 18);
static_assert(sizeof(CMVideoCardGammaType) == 786);
static_assert(sizeof(CMVideoCardGammaType16) == 6162);
static_assert(sizeof(CMTextType) == 8);

}  // namespace STRUCTs
