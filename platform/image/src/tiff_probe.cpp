#include "image/tiff_probe.h"

#include "file_prefix.h"

namespace image {
namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  bool little;
  bool Has(uint64_t offset, uint64_t n) const { return offset <= size && n <= size - offset; }
  uint32_t U16(size_t o) const {
    return little ? data[o] | (data[o + 1] << 8) : (data[o] << 8) | data[o + 1];
  }
  uint32_t U32(size_t o) const {
    return little ? uint32_t{data[o]} | (uint32_t{data[o + 1]} << 8) | (uint32_t{data[o + 2]} << 16) |
                        (uint32_t{data[o + 3]} << 24)
                  : (uint32_t{data[o]} << 24) | (uint32_t{data[o + 1]} << 16) | (uint32_t{data[o + 2]} << 8) |
                        uint32_t{data[o + 3]};
  }
};

constexpr int kShort = 3, kLong = 4, kUndefined = 7, kByte = 1;

}  // namespace

bool IsSupportedTiffBitDepth(int bits) { return (bits >= 1 && bits <= 8) || bits == 16; }

TiffInfo ProbeTiff(const uint8_t* data, size_t size) {
  TiffInfo info;
  if (!data || size < 8) return info;
  Bytes b{data, size, false};
  if (data[0] == 'I' && data[1] == 'I') b.little = true;
  else if (!(data[0] == 'M' && data[1] == 'M')) return info;
  if (b.U16(2) != 42) return info;
  const uint32_t ifd = b.U32(4);
  if (!b.Has(ifd, 2)) {
    info.complete = false;
    return info;
  }
  const uint32_t entries = b.U16(ifd);
  if (!b.Has(ifd + 2, uint64_t{entries} * 12)) {
    info.complete = false;
    return info;
  }
  bool haveWidth = false, haveHeight = false;
  for (uint32_t e = 0; e < entries; ++e) {
    const size_t at = ifd + 2 + size_t{e} * 12;
    const uint32_t tag = b.U16(at), type = b.U16(at + 2), count = b.U32(at + 4);
    // The first value of a SHORT or LONG entry, inline or at its offset.
    auto first = [&](uint32_t& value) {
      if (count == 0) return false;
      if (type == kShort) {
        const size_t where = count <= 2 ? at + 8 : b.U32(at + 8);
        if (!b.Has(where, 2)) return info.complete = false;
        value = b.U16(where);
        return true;
      }
      if (type == kLong) {
        const size_t where = count <= 1 ? at + 8 : b.U32(at + 8);
        if (!b.Has(where, 4)) return info.complete = false;
        value = b.U32(where);
        return true;
      }
      return false;
    };
    uint32_t v = 0;
    switch (tag) {
      case 256: if (first(v)) { info.width = v; haveWidth = true; } break;
      case 257: if (first(v)) { info.height = v; haveHeight = true; } break;
      case 258: if (first(v)) info.bitsPerSample = static_cast<int>(v); break;
      case 277: if (first(v)) info.samplesPerPixel = static_cast<int>(v); break;
      case 262: if (first(v)) info.photometric = static_cast<int>(v); break;
      case 34675:
        if (type == kUndefined || type == kByte) {
          const size_t where = count <= 4 ? at + 8 : b.U32(at + 8);
          if (b.Has(where, count)) info.profile.assign(reinterpret_cast<const char*>(data + where), count);
          else info.complete = false;
        }
        break;
      default: break;
    }
  }
  info.ok = haveWidth && haveHeight && info.width > 0 && info.height > 0;
  return info;
}

TiffInfo ProbeTiffFile(const std::string& path) {
  return ProbeFilePrefix<TiffInfo>(path, [](const uint8_t* d, size_t n) { return ProbeTiff(d, n); });
}

}  // namespace image
