#include "image/tiff_probe.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <tiffio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "byte_ranges.h"
#include "regularfile/regularfile.h"

namespace image {
namespace {

// The probe's reads: bytes at an offset, from a file by reads at that
// offset (through a window of 64 KiB, so that a directory and its tables
// cost few reads and no more memory, wherever they are in a file of any
// size), or from bytes given, which may be the start of a longer file.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), held_(size) {}
  Bytes(int fd, uint64_t fileSize) : fd_(fd), held_(fileSize) {}
  bool little = false;
  // The bytes held: all of the file, or the start given of it.
  uint64_t Held() const { return held_; }
  bool Has(uint64_t offset, uint64_t n) const { return offset <= held_ && n <= held_ - offset; }
  // n bytes at `offset`, which Has; nullptr when the file does not give them.
  const uint8_t* At(uint64_t offset, size_t n) const {
    if (data_) return data_ + offset;
    // Two windows, so that a strip's offset and its byte count, in two
    // tables apart, are read window by window each.
    for (int i = 0; i < 2; ++i) {
      Window& w = windows_[i];
      if (offset >= w.at && offset + n <= w.at + w.bytes.size()) {
        last_ = i;
        return w.bytes.data() + (offset - w.at);
      }
    }
    last_ = 1 - last_;
    Window& w = windows_[last_];
    w.bytes.resize(static_cast<size_t>(std::min<uint64_t>(std::max<size_t>(n, kWindow), held_ - offset)));
    w.bytes.resize(ReadAt(offset, w.bytes.data(), w.bytes.size()));
    w.at = offset;
    return w.bytes.size() >= n ? w.bytes.data() : nullptr;
  }
  uint8_t Byte(uint64_t o) const {
    const uint8_t* p = At(o, 1);
    return p ? p[0] : 0;
  }
  uint32_t U16(uint64_t o) const {
    const uint8_t* p = At(o, 2);
    if (!p) return 0;
    return little ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1];
  }
  uint32_t U32(uint64_t o) const {
    const uint8_t* p = At(o, 4);
    if (!p) return 0;
    return little ? uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24)
                  : (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  }
  uint64_t U64(uint64_t o) const {
    const uint64_t first = U32(o), second = U32(o + 4);
    return little ? first | (second << 32) : (first << 32) | second;
  }
  // n bytes at `offset`, which Has, read straight into `out`.
  bool Copy(uint64_t offset, size_t n, std::string& out) const {
    out.resize(n);
    if (data_) {
      std::memcpy(out.data(), data_ + offset, n);
      return true;
    }
    return ReadAt(offset, out.data(), n) == n;
  }

 private:
  static constexpr size_t kWindow = size_t{64} << 10;
  size_t ReadAt(uint64_t offset, void* out, size_t n) const {
    size_t got = 0;
    while (got < n) {
      const ssize_t r = ::pread(fd_, static_cast<char*>(out) + got, n - got, static_cast<off_t>(offset + got));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    return got;
  }
  const uint8_t* data_ = nullptr;
  int fd_ = -1;
  uint64_t held_;
  struct Window {
    uint64_t at = 0;
    std::vector<uint8_t> bytes;
  };
  mutable Window windows_[2];
  mutable int last_ = 0;
};

constexpr int kShort = 3, kLong = 4, kUndefined = 7, kByte = 1, kLong8 = 16;

// The size of one integer value of a field type (BYTE, SHORT, LONG, their
// signed forms, IFD, LONG8, SLONG8 and IFD8), 0 for the other types.
uint32_t IntegerSize(uint32_t type) {
  switch (type) {
    case 1: case 6: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 13: return 4;
    case 16: case 17: case 18: return 8;
    default: return 0;
  }
}

// Where an entry's integer values are: inline or at its offset.
struct Table {
  bool present = false;
  uint32_t type = 0, count = 0;
  uint64_t where = 0;
  uint64_t Bytes() const { return uint64_t{count} * IntegerSize(type); }
};

// Whether a JPEG stream (the data of one strip or tile) is coded
// arithmetically, by the frame marker before its first scan; false when it
// is Huffman-coded or no frame marker is within the bytes from `at` on.
bool ArithmeticJpeg(const Bytes& b, uint64_t at) {
  if (!b.Has(at, 2) || b.Byte(at) != 0xFF || b.Byte(at + 1) != 0xD8) return false;
  for (uint64_t p = at + 2; b.Has(p, 4) && b.Byte(p) == 0xFF;) {
    const uint8_t marker = b.Byte(p + 1);
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // a scan or the end before any frame
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return marker >= 0xC9;
    p += 2 + ((uint32_t{b.Byte(p + 2)} << 8) | b.Byte(p + 3));
  }
  return false;
}

// Whether `stored` bytes of the scheme can decode to the image the
// directory declares. Each scheme below has a most it can expand a byte
// to; the image takes width × height × samples × bits at the least (rows
// may be padded to whole bytes, never shortened), of which a YCbCr image
// may keep only the luma at full size. Schemes without such a bound are
// taken as fitting.
bool Holds(uint64_t stored, uint32_t compression, bool arithmetic, const TiffInfo& info) {
  using Wide = unsigned __int128;
  const Wide pixels = static_cast<Wide>(info.width) * static_cast<uint64_t>(info.height);
  const uint64_t fullSamples = info.photometric == 6 ? 1 : static_cast<uint64_t>(std::max(info.samplesPerPixel, 1));
  const Wide leastBits = pixels * fullSamples * static_cast<uint64_t>(std::max(info.bitsPerSample, 1));
  const Wide storedBits = static_cast<Wide>(stored) * 8;
  switch (compression) {
    case 1: return storedBits >= leastBits;  // uncompressed
    // PackBits: a run of at most 128 bytes takes two.
    case 32773: return storedBits * 64 >= leastBits;
    // LZW: codes are 9 to 12 bits, so at most one a byte, each standing for
    // a string no longer than the 4096 entries of the code table.
    case 5: return storedBits * 4096 >= leastBits;
    // Deflate: a match of 258 bytes, the longest, takes two bits at the least.
    case 8:
    case 32946: return storedBits * 1032 >= leastBits;
    // JPEG: every component is coded in some scan, whose first spends at
    // least one bit on each 8 × 8 block; the full-size component has
    // width × height / 64 blocks or more. Arithmetic coding can spend less.
    case 7: return arithmetic || storedBits * 64 >= pixels;
    default: return true;
  }
}

// Whether the strips or tiles the directory lists lie inside the file and
// can hold the declared image, each byte of the file counted once however
// many of them name it. A table that is not within the bytes given
// is left to a longer read (info.complete), or, when the bytes given are
// the whole file, points past its end.
bool DataFits(const Bytes& b, uint64_t fileSize, const TiffInfo& info, const Table& offsets, const Table& counts,
              uint32_t compression, bool& complete) {
  if (!offsets.present || offsets.count == 0) return false;  // no image data at all
  // Tables of no integer type hold no strips either.
  if (IntegerSize(offsets.type) == 0 || (counts.present && IntegerSize(counts.type) == 0)) return false;
  const bool wholeFile = b.Held() >= fileSize;
  for (const Table* t : {&offsets, &counts}) {
    if (!t->present || b.Has(t->where, t->Bytes())) continue;
    if (wholeFile) return false;
    complete = false;
    return true;
  }
  // Signed values are taken as unsigned: a negative one lies past the end.
  auto value = [&](const Table& t, uint32_t i) -> uint64_t {
    const uint64_t at = t.where + uint64_t{i} * IntegerSize(t.type);
    switch (IntegerSize(t.type)) {
      case 1: return b.Byte(at);
      case 2: return b.U16(at);
      case 4: return b.U32(at);
      default: return b.U64(at);
    }
  };
  // The ranges in the file's order (as real files have them) are counted
  // as they come; tables in another order are gathered and sorted, up to
  // a million ranges, past which no real file's table goes unsorted.
  constexpr uint32_t kMostUnsorted = uint32_t{1} << 20;
  uint64_t first = fileSize, inOrder = 0, reach = 0;
  std::pair<uint64_t, uint64_t> last{0, 0};
  bool sorted = true;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  for (uint32_t i = 0; i < offsets.count; ++i) {
    const uint64_t at = value(offsets, i);
    const uint64_t n = counts.present && i < counts.count ? value(counts, i) : 0;
    if (at > fileSize || n > fileSize - at) return false;
    first = std::min(first, at);
    // A strip naming the bytes the one before it named adds none.
    const std::pair<uint64_t, uint64_t> range(at, at + n);
    if (n == 0 || range == last) continue;
    if (sorted && range < last) {
      if (offsets.count > kMostUnsorted) return false;
      sorted = false;
      // The ranges so far are counted again with the rest.
      for (uint32_t j = 0; j < i; ++j) {
        const uint64_t a = value(offsets, j), m = counts.present && j < counts.count ? value(counts, j) : 0;
        if (m) ranges.emplace_back(a, a + m);
      }
    }
    last = range;
    if (!sorted) {
      ranges.emplace_back(range);
      continue;
    }
    const uint64_t from = std::max(at, reach);
    if (range.second > from) inOrder += range.second - from;
    reach = std::max(reach, range.second);
  }
  uint64_t stored = sorted ? inOrder : UnionBytes(std::move(ranges));
  // Without byte counts (or with a count of 0 for a single strip, which
  // the decoder takes for a missing one) the decoder takes uncompressed
  // strips at their declared size and reads compressed ones each up to the
  // end of the file, so the file from the first strip on is the most they
  // can hold.
  if (!counts.present || (offsets.count == 1 && stored == 0)) stored = fileSize - first;
  // JPEG data beyond the bytes given is taken as arithmetic-coded.
  const bool arithmetic = compression == 7 && (!b.Has(value(offsets, 0), 2) || ArithmeticJpeg(b, value(offsets, 0)));
  return Holds(stored, compression, arithmetic, info);
}

}  // namespace

bool TiffSchemeBoundsItsData(uint32_t compression) {
  switch (compression) {
    case 1: case 5: case 7: case 8: case 32773: case 32946: return true;
    default: return false;
  }
}

bool IsSupportedTiffBitDepth(int bits) { return (bits >= 1 && bits <= 8) || bits == 16; }

bool IsSupportedTiffDepth(const TiffInfo& info) {
  return IsSupportedTiffBitDepth(info.bitsPerSample) && info.depthsAgree && info.sampleFormat != 3;
}

namespace {

// The layout of a directory: a classic TIFF's (version 42: 4-byte offsets
// and counts, 12-byte entries after a 2-byte count, values of up to 4
// bytes inline) or a BigTIFF's (version 43: 8-byte offsets and counts,
// 20-byte entries after an 8-byte count, values of up to 8 bytes inline).
struct Layout {
  bool big = false;
  uint64_t Offset(const Bytes& b, uint64_t at) const { return big ? b.U64(at) : b.U32(at); }
  uint64_t EntryCount(const Bytes& b, uint64_t at) const { return big ? b.U64(at) : b.U16(at); }
  uint64_t CountBytes() const { return big ? 8 : 2; }
  uint64_t EntryBytes() const { return big ? 20 : 12; }
  // Within an entry: its count, and its value or the offset of its values.
  uint64_t CountAt() const { return 4; }
  uint64_t ValueAt() const { return big ? 12 : 8; }
  uint64_t InlineBytes() const { return big ? 8 : 4; }
};

TiffInfo Probe(Bytes& b, uint64_t fileSize) {
  TiffInfo info;
  if (!b.Has(0, 8)) return info;
  const uint8_t* order = b.At(0, 2);
  if (!order) return info;
  if (order[0] == 'I' && order[1] == 'I') b.little = true;
  else if (!(order[0] == 'M' && order[1] == 'M')) return info;
  Layout layout;
  const uint32_t version = b.U16(2);
  if (version == 43) {
    // BigTIFF: 8-byte offsets, a reserved 0, then the directory's offset.
    if (!b.Has(0, 16) || b.U16(4) != 8 || b.U16(6) != 0) return info;
    layout.big = true;
  } else if (version != 42) {
    return info;
  }
  const uint64_t ifd = layout.Offset(b, layout.big ? 8 : 4);
  if (!b.Has(ifd, layout.CountBytes())) {
    info.complete = false;
    return info;
  }
  const uint64_t entries = layout.EntryCount(b, ifd);
  // No directory holds more entries than its tags' 65,536 numbers.
  if (entries > 0xFFFF) return info;
  if (!b.Has(ifd + layout.CountBytes(), entries * layout.EntryBytes())) {
    info.complete = false;
    return info;
  }
  bool haveWidth = false, haveHeight = false;
  Table stripOffsets, stripCounts, tileOffsets, tileCounts, colourMap;
  uint32_t compression = 1;
  for (uint64_t e = 0; e < entries; ++e) {
    const uint64_t at = ifd + layout.CountBytes() + e * layout.EntryBytes();
    const uint32_t tag = b.U16(at), type = b.U16(at + 2);
    const uint64_t wideCount = layout.big ? b.U64(at + layout.CountAt()) : b.U32(at + layout.CountAt());
    // More values than any file holds: as many as the probe counts, which
    // no table of them then lies within the file.
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(wideCount, UINT32_MAX));
    const uint64_t value = at + layout.ValueAt();
    // Where `bytes` of values are: inline, or at the offset the entry holds.
    auto valuesAt = [&](uint64_t bytes) { return bytes <= layout.InlineBytes() ? value : layout.Offset(b, value); };
    // The first value of a SHORT, LONG or LONG8 entry, inline or at its
    // offset (a LONG8 past 32 bits is no size).
    auto first = [&](uint32_t& v) {
      if (count == 0) return false;
      const uint32_t size = type == kShort ? 2 : type == kLong ? 4 : type == kLong8 && layout.big ? 8 : 0;
      if (size == 0) return false;
      const uint64_t where = valuesAt(uint64_t{count} * size);
      if (!b.Has(where, size)) return info.complete = false;
      const uint64_t wide = size == 2 ? b.U16(where) : size == 4 ? b.U32(where) : b.U64(where);
      if (wide > UINT32_MAX) return false;
      v = static_cast<uint32_t>(wide);
      return true;
    };
    auto table = [&](Table& t) {
      t.present = true;
      t.type = type;
      t.count = count;
      t.where = valuesAt(t.Bytes());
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
      case 258:
        if (first(v)) {
          info.bitsPerSample = static_cast<int>(v);
          // libtiff refuses a directory whose samples differ in depth.
          Table depths;
          table(depths);
          if (type != kShort || !b.Has(depths.where, depths.Bytes())) break;
          for (uint32_t i = 1; i < count; ++i) info.depthsAgree &= b.U16(depths.where + uint64_t{i} * 2) == v;
        }
        break;
      case 339: if (first(v)) info.sampleFormat = static_cast<int>(v); break;
      case 320: table(colourMap); break;
      case 277: if (first(v)) info.samplesPerPixel = static_cast<int>(v); break;
      case 262: if (first(v)) info.photometric = static_cast<int>(v); break;
      case 34675:
        if (type == kUndefined || type == kByte) {
          const uint64_t where = valuesAt(count);
          if (!b.Has(where, count)) info.complete = false;
          else if (!b.Copy(where, count, info.profile)) info.profile.clear();
        }
        break;
      default: break;
    }
  }
  info.ok = haveWidth && haveHeight && info.width > 0 && info.height > 0;
  info.compression = compression;
  info.codingKnown = compression <= 0xFFFF && TIFFIsCODECConfigured(static_cast<uint16_t>(compression));
  if (info.ok) {
    const bool tiled = tileOffsets.present;
    info.dataFits = DataFits(b, fileSize, info, tiled ? tileOffsets : stripOffsets, tiled ? tileCounts : stripCounts,
                             compression, info.complete);
    // A palette's colour map holds red, green and blue for each of its
    // 2^bits entries; libtiff drops one of another count.
    if (info.photometric == 3 && info.bitsPerSample >= 1 && info.bitsPerSample <= 16 &&
        uint64_t{colourMap.count} != uint64_t{3} << info.bitsPerSample) {
      info.dataFits = false;
    }
  }
  return info;
}

}  // namespace

TiffInfo ProbeTiff(const uint8_t* data, size_t size) { return ProbeTiff(data, size, size); }

TiffInfo ProbeTiff(const uint8_t* data, size_t size, uint64_t fileSize) {
  if (!data) return TiffInfo{};
  Bytes b(data, size);
  return Probe(b, fileSize);
}

// Only a regular file is probed: a FIFO or a device in the file's place
// holds no directory, and opening or reading it could wait without end.
TiffInfo ProbeTiffFile(const std::string& path) {
  const int fd = regularfile::OpenForReading(path);
  if (fd < 0) return TiffInfo{};
  TiffInfo info;
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end >= 0) {
    Bytes b(fd, static_cast<uint64_t>(end));
    info = Probe(b, static_cast<uint64_t>(end));
  }
  ::close(fd);
  return info;
}

}  // namespace image
