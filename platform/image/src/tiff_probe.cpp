#include "image/tiff_probe.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

// Where an entry's SHORT or LONG values are: inline or at its offset.
struct Table {
  bool present = false;
  uint32_t type = 0, count = 0;
  size_t where = 0;
  uint64_t Bytes() const { return uint64_t{count} * (type == kShort ? 2 : 4); }
};

// Whether the strips or tiles the directory lists lie inside the file and,
// for uncompressed data, can hold the declared image. A table that is not
// within the bytes given is left to a longer read (info.complete), or,
// when the bytes given are the whole file, points past its end.
bool DataFits(const Bytes& b, uint64_t fileSize, const TiffInfo& info, const Table& offsets, const Table& counts,
              uint32_t compression, bool& complete) {
  if (!offsets.present || offsets.count == 0) return false;  // no image data at all
  auto typed = [](const Table& t) { return t.type == kShort || t.type == kLong; };
  if (!typed(offsets) || (counts.present && !typed(counts))) return true;  // a form this check does not read
  const bool wholeFile = b.size >= fileSize;
  for (const Table* t : {&offsets, &counts}) {
    if (!t->present || b.Has(t->where, t->Bytes())) continue;
    if (wholeFile) return false;
    complete = false;
    return true;
  }
  auto value = [&](const Table& t, uint32_t i) -> uint64_t {
    return t.type == kShort ? b.U16(t.where + size_t{i} * 2) : b.U32(t.where + size_t{i} * 4);
  };
  uint64_t stored = 0, first = fileSize;
  for (uint32_t i = 0; i < offsets.count; ++i) {
    const uint64_t at = value(offsets, i);
    const uint64_t n = counts.present && i < counts.count ? value(counts, i) : 0;
    if (at > fileSize || n > fileSize - at) return false;
    stored += n;
    first = std::min(first, at);
  }
  if (compression != 1) return true;
  // Without byte counts the decoder takes the declared size as stored: the
  // file from the first strip on is the most the strips can hold.
  if (!counts.present) stored = fileSize - first;
  // Uncompressed samples take width × height × samples × bits / 8 bytes at
  // the least (rows may be padded to whole bytes, never shortened).
  const unsigned __int128 bits = static_cast<unsigned __int128>(info.width) * static_cast<uint64_t>(info.height) *
                                 static_cast<uint64_t>(info.samplesPerPixel) *
                                 static_cast<uint64_t>(info.bitsPerSample);
  return static_cast<unsigned __int128>(stored) * 8 >= bits;
}

}  // namespace

bool IsSupportedTiffBitDepth(int bits) { return (bits >= 1 && bits <= 8) || bits == 16; }

TiffInfo ProbeTiff(const uint8_t* data, size_t size) { return ProbeTiff(data, size, size); }

TiffInfo ProbeTiff(const uint8_t* data, size_t size, uint64_t fileSize) {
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
  Table stripOffsets, stripCounts, tileOffsets, tileCounts;
  uint32_t compression = 1;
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
    auto table = [&](Table& t) {
      t.present = true;
      t.type = type;
      t.count = count;
      t.where = t.Bytes() <= 4 ? at + 8 : b.U32(at + 8);
    };
    uint32_t v = 0;
    switch (tag) {
      case 259: if (first(v)) compression = v; break;
      case 273: table(stripOffsets); break;
      case 279: table(stripCounts); break;
      case 324: table(tileOffsets); break;
      case 325: table(tileCounts); break;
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
  if (info.ok) {
    const bool tiled = tileOffsets.present;
    info.dataFits = DataFits(b, fileSize, info, tiled ? tileOffsets : stripOffsets, tiled ? tileCounts : stripCounts,
                             compression, info.complete);
  }
  return info;
}

TiffInfo ProbeTiffFile(const std::string& path) {
  std::error_code ec;
  const uint64_t fileSize = std::filesystem::file_size(path, ec);
  if (ec) return TiffInfo{};
  return ProbeFilePrefix<TiffInfo>(path, [fileSize](const uint8_t* d, size_t n) { return ProbeTiff(d, n, fileSize); });
}

}  // namespace image
