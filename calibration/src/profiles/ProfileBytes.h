// Big-endian byte strings of ICC tags and the private calibration block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace profile_bytes {

inline void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}
inline void PutBE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
inline uint16_t GetBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Host-order values at any offset.
template <class T>
void PutHost(uint8_t* p, const T& v) {
  std::memcpy(p, &v, sizeof v);
}
template <class T>
T GetHost(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Appends big-endian values to a tag under construction.
class TagWriter {
 public:
  // The 4-byte type signature and 4 zero bytes.
  explicit TagWriter(uint32_t type) {
    U32(type);
    U32(0);
  }
  TagWriter& U32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
    return *this;
  }
  TagWriter& U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  TagWriter& Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
  }
  TagWriter& Zeros(size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
  }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};

// 1 on a little-endian machine, 2 on a big-endian one.
inline uint32_t HostByteOrder() {
  const uint16_t probe = 1;
  uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 1 ? 1u : 2u;
}

// The text of a fixed NUL-terminated field; false when the field holds no
// terminator (the text is then cut at the field's end).
inline bool FieldText(const uint8_t* field, size_t width, std::string* out) {
  const void* nul = std::memchr(field, 0, width);
  size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - field) : width;
  if (out) out->assign(reinterpret_cast<const char*>(field), n);
  return nul != nullptr;
}

}  // namespace profile_bytes
