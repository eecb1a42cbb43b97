#include "image/tiff_probe.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstring>

#include "byte_ranges.h"
#include "header_bytes.h"
#include "image/decoder_process.h"
#include "image/png_probe.h"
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
  // An unsigned integer of `size` bytes (1, 2, 4 or 8) at p.
  static uint64_t Value(const uint8_t* p, uint32_t size, bool little) {
    uint64_t v = 0;
    for (uint32_t i = 0; i < size; ++i) v |= uint64_t{p[little ? i : size - 1 - i]} << (8 * i);
    return v;
  }
  uint8_t Byte(uint64_t o) const {
    const uint8_t* p = At(o, 1);
    return p ? p[0] : 0;
  }
  uint32_t U16(uint64_t o) const {
    const uint8_t* p = At(o, 2);
    return p ? static_cast<uint32_t>(Value(p, 2, little)) : 0;
  }
  uint32_t U32(uint64_t o) const {
    const uint8_t* p = At(o, 4);
    return p ? static_cast<uint32_t>(Value(p, 4, little)) : 0;
  }
  uint64_t U64(uint64_t o) const {
    const uint8_t* p = At(o, 8);
    return p ? Value(p, 8, little) : 0;
  }
  // n bytes at `offset`, which Has, for a walk through a table apart from
  // the windows: read into `buffer`, or where the bytes given hold them;
  // nullptr when the file does not give them.
  const uint8_t* Run(uint64_t offset, size_t n, std::vector<uint8_t>& buffer) const {
    if (data_) return data_ + offset;
    buffer.resize(n);
    return ReadAt(offset, buffer.data(), n) == n ? buffer.data() : nullptr;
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

  static constexpr size_t kWindow = size_t{64} << 10;

 private:
  size_t ReadAt(uint64_t offset, void* out, size_t n) const { return ReadUpTo(fd_, offset, out, n); }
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

// Whether a JPEG stream (the data of one strip or tile, `bytes` long from
// `at`) is coded arithmetically, by the frame marker before its first scan.
// The look is a moment whatever the stream: it takes at most kLookSteps
// markers or fill bytes, within the first kLookBytes of the stream, and a
// stream whose frame marker it has not met by then (a real one's comes
// after a few tables) is taken as arithmetic-coded, which holds any size:
// its data is left to the decoder to judge. False when the stream is
// Huffman-coded, or ends (its bytes, or the file) before any frame marker.
constexpr uint64_t kLookBytes = uint64_t{64} << 10;
constexpr int kLookSteps = 64;
bool ArithmeticJpeg(const Bytes& b, uint64_t at, uint64_t bytes) {
  if (bytes < 2 || !b.Has(at, 2) || b.Byte(at) != 0xFF || b.Byte(at + 1) != 0xD8) return false;
  const uint64_t end = at + bytes, lookEnd = at + std::min(bytes, kLookBytes);
  uint64_t p = at + 2;
  for (int step = 0; step < kLookSteps; ++step) {
    if (p > end || end - p < 4) return false;  // the stream ends before any frame
    // Past the look's bytes, or past the bytes given: left to the decoder.
    if (p > lookEnd || lookEnd - p < 4 || !b.Has(p, 4)) return true;
    if (b.Byte(p) != 0xFF) return false;  // no marker where one must be
    const uint8_t marker = b.Byte(p + 1);
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return false;  // a scan or the end before any frame
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return marker >= 0xC9;
    p += 2 + ((uint32_t{b.Byte(p + 2)} << 8) | b.Byte(p + 3));
  }
  return true;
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

// A tag's entry as the probe reads it: the first of the tag in the
// directory (libtiff reads the first of a tag given twice and passes over
// the others).
struct Entry {
  bool present = false;
  uint64_t index = 0;  // its place in the directory
  uint32_t type = 0;
  uint64_t count = 0;  // as declared: a BigTIFF's may pass any file's size
  uint64_t field = 0;  // where its value, or the offset of its values, is
  // The bytes of `n` of its values (integers, or bytes of BYTE and
  // UNDEFINED); UINT64_MAX past any file.
  uint64_t BytesOf(uint64_t n) const {
    const uint64_t size = type == kUndefined ? 1 : IntegerSize(type);
    uint64_t bytes = 0;
    return __builtin_mul_overflow(n, size, &bytes) ? UINT64_MAX : bytes;
  }
  // Where its values are: inline, when all it declares fit in the entry,
  // or at the offset it holds.
  uint64_t ValuesAt(const Bytes& b, const Layout& layout) const {
    return BytesOf(count) <= layout.InlineBytes() ? field : layout.Offset(b, field);
  }
  // The later of two entries in the directory, or the one present.
  static const Entry& Later(const Entry& a, const Entry& b) {
    if (!b.present) return a;
    if (!a.present) return b;
    return a.index > b.index ? a : b;
  }
};

// The first `n` integer values of an entry, read in order a window at a
// time and decoded a window at a time; past them the entry reads as zeros
// (as libtiff pads a strip table shorter than the image's strips).
class Values {
 public:
  Values(const Bytes& b, const Entry& entry, const Layout& layout, uint64_t n)
      : b_(b), at_(entry.ValuesAt(b, layout)), size_(IntegerSize(entry.type)), left_(size_ ? n : 0) {}
  [[gnu::always_inline]] uint64_t Next() {
    if (next_ == end_) [[unlikely]] Decode();
    return *next_++;
  }

 private:
  template <typename T>
  static T Swapped(T v) {
    if constexpr (sizeof(T) == 2) return __builtin_bswap16(v);
    else if constexpr (sizeof(T) == 4) return __builtin_bswap32(v);
    else if constexpr (sizeof(T) == 8) return __builtin_bswap64(v);
    else return v;
  }
  template <typename T>
  void DecodeAs(const uint8_t* p, bool swap) {
    for (uint64_t& v : decoded_) {
      T x;
      std::memcpy(&x, p, sizeof x);
      v = swap ? Swapped(x) : x;
      p += sizeof x;
    }
  }
  [[gnu::noinline]] void Decode() {
    const uint64_t n = left_ ? std::min<uint64_t>(left_, Bytes::kWindow / 8) : Bytes::kWindow / 8;
    decoded_.assign(static_cast<size_t>(n), 0);
    next_ = decoded_.data();
    end_ = next_ + n;
    if (left_ == 0) return;
    const uint8_t* p = b_.Run(at_, n * size_, buffer_);
    at_ += n * size_;
    left_ -= n;
    if (!p) return;  // the file gave less than it held when the probe began: zeros
    const bool swap = b_.little != (std::endian::native == std::endian::little);
    switch (size_) {
      case 1: DecodeAs<uint8_t>(p, swap); break;
      case 2: DecodeAs<uint16_t>(p, swap); break;
      case 4: DecodeAs<uint32_t>(p, swap); break;
      default: DecodeAs<uint64_t>(p, swap); break;
    }
  }
  const Bytes& b_;
  uint64_t at_;
  uint32_t size_;
  uint64_t left_;
  std::vector<uint8_t> buffer_;
  std::vector<uint64_t> decoded_;
  const uint64_t *next_ = nullptr, *end_ = nullptr;
};

// Whether the strips or tiles the directory lists lie inside the file and
// can hold the declared image, each byte of the file counted once however
// many of them name it. Of each table the probe reads as many values as
// the image has strips or tiles (`units`), as libtiff does: the rest of a
// longer table is passed over, a shorter one taken as padded with zeros,
// which libtiff does up to a million strips and refuses past that. A table
// that is not within the bytes given is left to a longer read
// (info.complete), or, when the bytes given are the whole file, points
// past its end.
bool DataFits(const Bytes& b, const Layout& layout, uint64_t fileSize, const TiffInfo& info, const Entry& offsets,
              const Entry& counts, uint64_t units, uint32_t compression, bool& complete) {
  if (!offsets.present || offsets.count == 0) return false;  // no image data at all
  // Tables of no integer type hold no strips either.
  if (IntegerSize(offsets.type) == 0 || (counts.present && IntegerSize(counts.type) == 0)) return false;
  constexpr uint64_t kMostPadded = 1000000;
  if (units > kMostPadded && (offsets.count < units || (counts.present && counts.count < units))) return false;
  auto read = [&](const Entry& t) { return t.present ? std::min(t.count, units) : 0; };
  const bool wholeFile = b.Held() >= fileSize;
  for (const Entry* t : {&offsets, &counts}) {
    if (!t->present || b.Has(t->ValuesAt(b, layout), t->BytesOf(read(*t)))) continue;
    if (wholeFile) return false;
    complete = false;
    return true;
  }
  // Signed values are taken as unsigned: a negative one lies past the end.
  // The ranges in the file's order (as real files have them) are counted
  // as they come; tables in another order are gathered and sorted, up to
  // a million ranges, past which no real file's table goes unsorted.
  constexpr uint64_t kMostUnsorted = uint64_t{1} << 20;
  Values offset(b, offsets, layout, read(offsets)), count(b, counts, layout, read(counts));
  uint64_t first = fileSize, firstOffset = 0, firstBytes = 0, inOrder = 0, reach = 0;
  std::pair<uint64_t, uint64_t> last{0, 0};
  bool sorted = true;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  for (uint64_t i = 0; i < units; ++i) {
    const uint64_t at = offset.Next(), n = count.Next();
    if (at > fileSize || n > fileSize - at) return false;
    if (i == 0) {
      firstOffset = at;
      firstBytes = n;
    }
    first = std::min(first, at);
    // A strip naming the bytes the one before it named adds none.
    const std::pair<uint64_t, uint64_t> range(at, at + n);
    if (n == 0 || range == last) continue;
    if (sorted && range < last) {
      if (units > kMostUnsorted) return false;
      sorted = false;
      // The ranges so far are counted again with the rest.
      Values offsetAgain(b, offsets, layout, read(offsets)), countAgain(b, counts, layout, read(counts));
      for (uint64_t j = 0; j < i; ++j) {
        const uint64_t a = offsetAgain.Next(), m = countAgain.Next();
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
  if (!counts.present || (units == 1 && stored == 0)) stored = fileSize - first;
  // JPEG data beyond the bytes given is taken as arithmetic-coded. A
  // strip without a byte count is read to the end of the file.
  if (!counts.present || firstBytes == 0) firstBytes = fileSize - firstOffset;
  const bool arithmetic = compression == 7 && (!b.Has(firstOffset, 2) || ArithmeticJpeg(b, firstOffset, firstBytes));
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

// The tags the probe reads.
enum Slot {
  kWidth, kHeight, kBits, kCompression, kPhotometric, kStripOffsets, kSamples, kRowsPerStrip, kStripCounts,
  kPlanar, kColourMap, kTileWidth, kTileLength, kTileOffsets, kTileCounts, kSampleFormat, kProfile, kSlots
};
int SlotOf(uint32_t tag) {
  switch (tag) {
    case 256: return kWidth;
    case 257: return kHeight;
    case 258: return kBits;
    case 259: return kCompression;
    case 262: return kPhotometric;
    case 273: return kStripOffsets;
    case 277: return kSamples;
    case 278: return kRowsPerStrip;
    case 279: return kStripCounts;
    case 284: return kPlanar;
    case 320: return kColourMap;
    case 322: return kTileWidth;
    case 323: return kTileLength;
    case 324: return kTileOffsets;
    case 325: return kTileCounts;
    case 339: return kSampleFormat;
    case 34675: return kProfile;
    default: return -1;
  }
}

// libtiff's count of the rows or columns of strips or tiles (TIFFhowmany_32),
// 0 where it overflows 32 bits.
uint64_t Across(uint64_t size, uint64_t side) {
  return size < UINT32_MAX - (side - 1) ? (size + side - 1) / side : 0;
}

// The most strips or tiles the decoder holds the tables of. libtiff reads
// a directory's offsets and byte counts whole, 8 bytes each for every
// strip or tile, before any pixel: the decoder's memory beyond its base
// (its libraries and the file's header, whatever the picture's size) is
// for the pixels, so tables of more than that base are more than the
// decoder of any picture holds within its bound. The profile the probe
// takes (of `profileBytes`) shares that base, as the decoder holds it:
// twenty-three million strips or tiles without one, ten million beside a
// profile as long as the cap.
uint64_t MostUnits(uint64_t profileBytes) {
  const uint64_t base = DecoderBoundsFor(PictureKind::kTiff).baseBytes;
  return (base - std::min(base, TiffDecoderProfileBytes(profileBytes))) / 16;
}

TiffInfo Probe(Bytes& b, uint64_t fileSize, bool readProfile = true) {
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
  // libtiff refuses a directory of more than 4,096 entries (an offset
  // that points at no directory, to it), and so does the probe.
  if (entries > 4096) return info;
  if (!b.Has(ifd + layout.CountBytes(), entries * layout.EntryBytes())) {
    info.complete = false;
    return info;
  }
  // Each tag's first entry; a later one of the same tag is passed over.
  Entry entry[kSlots];
  for (uint64_t e = 0; e < entries; ++e) {
    const uint64_t at = ifd + layout.CountBytes() + e * layout.EntryBytes();
    const int slot = SlotOf(b.U16(at));
    if (slot < 0 || entry[slot].present) continue;
    Entry& x = entry[slot];
    x.present = true;
    x.index = e;
    x.type = b.U16(at + 2);
    x.count = layout.big ? b.U64(at + layout.CountAt()) : b.U32(at + layout.CountAt());
    x.field = at + layout.ValueAt();
  }
  // The first value of a SHORT, LONG or LONG8 entry, inline or at its
  // offset (a LONG8 past 32 bits is no size).
  auto first = [&](const Entry& x, uint32_t& v) {
    if (!x.present || x.count == 0) return false;
    const uint32_t size = x.type == kShort ? 2 : x.type == kLong ? 4 : x.type == kLong8 && layout.big ? 8 : 0;
    if (size == 0) return false;
    const uint64_t where = x.ValuesAt(b, layout);
    if (!b.Has(where, size)) return info.complete = false;
    const uint64_t wide = size == 2 ? b.U16(where) : size == 4 ? b.U32(where) : b.U64(where);
    if (wide > UINT32_MAX) return false;
    v = static_cast<uint32_t>(wide);
    return true;
  };
  uint32_t v = 0, width = 0, height = 0;
  const bool haveWidth = first(entry[kWidth], width), haveHeight = first(entry[kHeight], height);
  info.width = width;
  info.height = height;
  uint32_t compression = 1;
  if (first(entry[kCompression], v)) compression = v;
  if (first(entry[kSampleFormat], v)) info.sampleFormat = static_cast<int>(v);
  if (first(entry[kSamples], v)) info.samplesPerPixel = static_cast<int>(v);
  if (first(entry[kPhotometric], v)) info.photometric = static_cast<int>(v);
  const uint64_t samples = static_cast<uint64_t>(std::max(info.samplesPerPixel, 1));
  // The depth as libtiff reads it: one value for every sample, or one for
  // each, of which it compares the first `samples` (later ones it passes
  // over); an integer of 16 bits at the most, of any integer type. It
  // refuses the directory otherwise.
  if (const Entry& bits = entry[kBits]; bits.present) {
    const uint64_t n = bits.count == 1 ? 1 : samples;
    const uint32_t size = IntegerSize(bits.type);
    const bool integer = size != 0 && bits.type != 13 && bits.type != 18;  // not an IFD
    const bool signedType = bits.type == 6 || bits.type == 8 || bits.type == 9 || bits.type == 17;
    info.depthsAgree = integer && bits.count >= n;
    const uint64_t read = integer ? std::min(n, bits.count) : 0;
    if (read > 0 && !b.Has(bits.ValuesAt(b, layout), bits.BytesOf(read))) {
      info.complete = false;
    } else if (read > 0) {
      Values depths(b, bits, layout, read);
      const uint64_t depth = depths.Next();
      if ((signedType && (depth >> (8 * size - 1)) != 0) || depth > 0xFFFF) {
        info.depthsAgree = false;
      } else {
        info.bitsPerSample = static_cast<int>(depth);
      }
      for (uint64_t i = 1; i < read && info.depthsAgree; ++i) info.depthsAgree = depths.Next() == depth;
    }
  }
  // The profile, when it is no longer than the PNG probe's cap: a longer
  // one is none, and is not read. libtiff reads a profile's tag of any type
  // of bytes or integers into as many bytes as its values take.
  if (const Entry& icc = entry[kProfile]; icc.present) {
    info.profileTagBytes = icc.type == 2 ? icc.count : icc.BytesOf(icc.count);
  }
  if (const Entry& icc = entry[kProfile]; readProfile && icc.present &&
                                          (icc.type == kUndefined || icc.type == kByte) &&
                                          icc.count <= kMaxProfileBytes) {
    const uint64_t where = icc.ValuesAt(b, layout);
    if (!b.Has(where, icc.count)) info.complete = false;
    else if (!b.Copy(where, static_cast<size_t>(icc.count), info.profile)) info.profile.clear();
  }
  info.ok = haveWidth && haveHeight && info.width > 0 && info.height > 0;
  info.compression = compression;
  info.codingKnown = compression <= 0xFFFF && TIFFIsCODECConfigured(static_cast<uint16_t>(compression));
  if (info.ok) {
    // The strips or tiles the image has, as libtiff counts them (tiled
    // when the directory gives a tile's size; its planes apart when
    // planar), 0 for a layout libtiff refuses.
    const uint64_t planes = first(entry[kPlanar], v) && v == 2 ? samples : 1;
    uint64_t units = 0;
    if (entry[kTileWidth].present || entry[kTileLength].present) {
      uint32_t across = 0, down = 0;
      if (first(entry[kTileWidth], across) && first(entry[kTileLength], down) && across && down) {
        units = Across(width, across) * Across(height, down);
      }
    } else if (uint32_t rows = UINT32_MAX; !entry[kRowsPerStrip].present || (first(entry[kRowsPerStrip], rows) && rows)) {
      units = rows == UINT32_MAX ? 1 : Across(height, rows);
    }
    units *= planes;
    if (units > UINT32_MAX) units = 0;
    // libtiff takes the strips' or tiles' tables from whichever of their
    // tags comes later.
    const Entry& offsets = Entry::Later(entry[kStripOffsets], entry[kTileOffsets]);
    const Entry& counts = Entry::Later(entry[kStripCounts], entry[kTileCounts]);
    info.dataFits = units != 0 && units <= MostUnits(info.profile.size()) &&
                    DataFits(b, layout, fileSize, info, offsets, counts, units, compression, info.complete);
    // A palette's colour map holds red, green and blue for each of its
    // 2^bits entries; libtiff drops one of another count.
    if (info.photometric == 3 && info.bitsPerSample >= 1 && info.bitsPerSample <= 16 &&
        entry[kColourMap].count != uint64_t{3} << info.bitsPerSample) {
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
  const TiffInfo info = ProbeTiffDescriptor(fd);
  ::close(fd);
  return info;
}

TiffInfo ProbeTiffDescriptor(int descriptor, bool readProfile) {
  struct stat st {};
  if (::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode)) return TiffInfo{};
  Bytes b(descriptor, static_cast<uint64_t>(st.st_size));
  return Probe(b, static_cast<uint64_t>(st.st_size), readProfile);
}

}  // namespace image
