/*
 * Builds TIFF files byte by byte, in either byte order. Every writer appends through Out or plain
 * strings, so offsets have to be worked out before the parts they point to are written. WriteTiff
 * takes a whole picture description and lays it out in a fixed order with the directory last.
 * TiffBytes is the freer way: it takes a list of entries, classic or BigTIFF, and
 * WriteJpegStripTiff uses it for the head of a file whose strip is then streamed to disk.
 */
#include "image_testing/tiff_writer.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>

namespace image_testing {
namespace {

// Append-only buffer, so bytes.size() is the current file offset. The wider writers are made of
// U16 calls and only swap the halves: U32(0x01020304) gives 01 02 03 04 when big is set, else 04
// 03 02 01.
struct Out {
  bool big;
  std::string bytes;
  void U16(uint32_t v) {
    if (big) { bytes += char(v >> 8); bytes += char(v); }
    else { bytes += char(v); bytes += char(v >> 8); }
  }
  void U32(uint32_t v) {
    if (big) { U16(v >> 16); U16(v & 0xFFFF); }
    else { U16(v & 0xFFFF); U16(v >> 16); }
  }
  void U64(uint64_t v) {
    if (big) { U32(uint32_t(v >> 32)); U32(uint32_t(v)); }
    else { U32(uint32_t(v)); U32(uint32_t(v >> 32)); }
  }
  void Value(uint64_t v, int size) {
    switch (size) {
      case 1: bytes += char(v); break;
      case 2: U16(uint32_t(v)); break;
      case 4: U32(uint32_t(v)); break;
      default: U64(v); break;
    }
  }
};

// Bytes per value of a TIFF field type. Types not listed count as eight, so the result is never
// zero and TiffBytes can divide by it.
int TypeSize(uint16_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: case 13: return 4;
    default: return 8;
  }
}

// PackBits: runs of two to 128 equal bytes as a count byte 1 − n and the
// byte, anything else as literals of at most 128 after a count byte n − 1.
void PackBitsRow(const uint8_t* row, size_t n, std::vector<uint8_t>& out) {
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      // The count byte 1 − n modulo 256: a run of 2 gives 255, one of 128 gives 129.
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(row[i]);
      i += run;
      continue;
    }
    size_t literal = 1;
    // Literals stop before a byte that equals its successor, since that pair starts the next run.
    // The row 5 5 5 9 7 7 becomes 254 5, 0 9, 255 7.
    while (i + literal < n && literal < 128 && !(i + literal + 1 < n && row[i + literal] == row[i + literal + 1])) {
      ++literal;
    }
    out.push_back(static_cast<uint8_t>(literal - 1));
    out.insert(out.end(), row + i, row + i + literal);
    i += literal;
  }
}

}  // namespace

// Handles PackBits (32773) and Deflate (8). Any other scheme, PackBits with rowBytes 0, and a zlib
// failure all give an empty vector.
std::vector<uint8_t> CompressStrip(int compression, const std::vector<uint8_t>& raw, size_t rowBytes) {
  std::vector<uint8_t> out;
  if (compression == 32773 && rowBytes > 0) {
    // Each row is packed by itself, so no run crosses a row's end; the last row may be short.
    for (size_t at = 0; at < raw.size(); at += rowBytes) {
      PackBitsRow(raw.data() + at, std::min(rowBytes, raw.size() - at), out);
    }
  } else if (compression == 8) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    out.resize(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
      return {};
    }
    // compress2 has replaced the worst-case size with the length it wrote.
    out.resize(size);
  }
  return out;
}

bool WriteTiff(const std::string& path, const TiffFile& f) {
  Out o{f.bigEndian, ""};
  o.bytes += f.bigEndian ? "MM" : "II";
  o.U16(42);
  // Layout: header (8), bits-per-sample values (2 each), strip, profile,
  // colour map, the strips' or tiles' tables, then the directory.
  const uint32_t bpsAt = 8;
  // With three samples the strip starts at 8 + 6 + 2 = 16.
  const uint32_t stripAt = bpsAt + 2 * static_cast<uint32_t>(f.samplesPerPixel) + 2;
  const uint32_t profileAt = stripAt + static_cast<uint32_t>(f.samples.size()) + 1;
  // Rounded up to an even offset, 127 to 128 while 126 stays. What follows has even length, so the
  // directory starts even too, as TIFF asks.
  const uint32_t mapAt = (profileAt + static_cast<uint32_t>(f.profile.size()) + 1) & ~1u;
  const uint32_t tablesAt = mapAt + 2 * static_cast<uint32_t>(f.colourMap.size());
  // Division rounded up: 65 pixels in tiles of 16 take 5 tiles. A tile side takes precedence over
  // rowsPerStrip.
  auto across = [](int size, int side) { return uint32_t((size + side - 1) / side); };
  const uint32_t units = f.tileSide ? across(f.width, f.tileSide) * across(f.height, f.tileSide)
                         : f.rowsPerStrip ? across(f.height, f.rowsPerStrip)
                                          : 1;
  const uint32_t ifdAt = tablesAt + (units > 1 ? 8 * units : 0);
  o.U32(ifdAt);
  for (int s = 0; s < f.samplesPerPixel; ++s) {
    o.U16(static_cast<uint32_t>(size_t(s) < f.depths.size() ? f.depths[size_t(s)] : f.bitsPerSample));
  }
  // Pads to the offset computed above. The parts must be written in exactly that order and size,
  // because a resize to a smaller offset would cut bytes off.
  o.bytes.resize(stripAt, '\0');
  o.bytes.append(f.samples.begin(), f.samples.end());
  o.bytes.resize(profileAt, '\0');
  o.bytes += f.profile;
  o.bytes.resize(mapAt, '\0');
  for (const uint16_t v : f.colourMap) o.U16(v);
  if (units > 1) {
    // Every strip or tile points at the same stored data, so samples holds one unit's bytes and
    // the picture repeats them.
    for (uint32_t i = 0; i < units; ++i) o.U32(stripAt);
    for (uint32_t i = 0; i < units; ++i) o.U32(static_cast<uint32_t>(f.samples.size()));
  }

  struct Entry { uint16_t tag, type; uint32_t count, value; };
  const bool inlineDepths = f.samplesPerPixel <= 2 && f.depths.empty();
  // TIFF wants entries in ascending tag order; the conditional pushes below keep it, so a new tag
  // has to go in at its place.
  std::vector<Entry> e = {
      {256, 4, 1, uint32_t(f.width)},
      {257, 4, 1, uint32_t(f.height)},
      {258, 3, uint32_t(f.samplesPerPixel), inlineDepths ? uint32_t(f.bitsPerSample) : bpsAt},
      {259, 3, 1, uint32_t(f.compression)},
      {262, 3, 1, uint32_t(f.photometric)},
  };
  if (!f.tileSide) e.push_back({273, 4, units, units > 1 ? tablesAt : stripAt});
  e.push_back({277, 3, 1, uint32_t(f.samplesPerPixel)});
  if (!f.tileSide) {
    e.push_back({278, 4, 1, uint32_t(f.rowsPerStrip ? f.rowsPerStrip : f.height)});
    e.push_back({279, 4, units, units > 1 ? tablesAt + 4 * units : uint32_t(f.samples.size())});
  }
  e.push_back({284, 3, 1, 1});
  if (!f.colourMap.empty()) e.push_back({320, 3, uint32_t(f.colourMap.size()), mapAt});
  if (f.tileSide) {
    e.push_back({322, 4, 1, uint32_t(f.tileSide)});
    e.push_back({323, 4, 1, uint32_t(f.tileSide)});
    e.push_back({324, 4, units, units > 1 ? tablesAt : stripAt});
    e.push_back({325, 4, units, units > 1 ? tablesAt + 4 * units : uint32_t(f.samples.size())});
  }
  if (f.sampleFormat) e.push_back({339, 3, 1, uint32_t(f.sampleFormat)});
  if (!f.profile.empty()) e.push_back({34675, 7, uint32_t(f.profile.size()), profileAt});
  o.U16(static_cast<uint32_t>(e.size()));
  for (const Entry& x : e) {
    o.U16(x.tag);
    o.U16(x.type);
    o.U32(x.count);
    // A short sits at the front of the four-byte field. Written by U32 in big-endian order, 8
    // would become 00 00 00 08 and read as 0.
    if (x.type == 3 && x.count == 1) {
      o.U16(x.value);
      o.U16(0);
    } else if (x.type == 3 && x.count == 2) {
      o.U16(x.value);
      o.U16(x.value);
    } else {
      o.U32(x.value);
    }
  }
  o.U32(0);
  std::ofstream out(path, std::ios::binary);
  out.write(o.bytes.data(), static_cast<std::streamsize>(o.bytes.size()));
  return static_cast<bool>(out);
}

TiffEntry TiffTag(uint16_t tag, uint16_t type, std::vector<uint64_t> values) {
  TiffEntry e;
  e.tag = tag;
  e.type = type;
  e.values = std::move(values);
  return e;
}

// Count and offset are written as given, without a check that the data is there, so an entry can
// declare a gigabyte that the returned bytes do not hold.
TiffEntry TiffTagAt(uint16_t tag, uint16_t type, uint64_t count, uint64_t at) {
  TiffEntry e;
  e.tag = tag;
  e.type = type;
  e.count = count;
  e.at = at;
  return e;
}

std::string TiffValues(const std::vector<uint64_t>& values, int size, bool bigEndian) {
  Out o{bigEndian, ""};
  o.bytes.reserve(values.size() * size_t(size));
  for (const uint64_t v : values) o.Value(v, size);
  return o.bytes;
}

// Entries are written in the caller's order; nothing sorts them.
std::string TiffBytes(const TiffDirectory& d) {
  Out o{d.bigEndian, ""};
  o.bytes += d.bigEndian ? "MM" : "II";
  o.U16(d.big ? 43 : 42);
  if (d.big) {
    o.U16(8);
    o.U16(0);
  }
  // The data goes right behind the header, so TiffDataOffset must equal the header's length; the
  // sum is rounded up to even.
  const uint64_t ifd = (TiffDataOffset(d) + d.data.size() + 1) & ~uint64_t{1};
  const uint64_t entryBytes = d.big ? 20 : 12, inlineBytes = d.big ? 8 : 4;
  if (d.big) o.U64(ifd); else o.U32(uint32_t(ifd));
  o.bytes += d.data;
  o.bytes.resize(ifd, '\0');
  // The values of each entry as stored.
  std::vector<std::string> stored;
  // Encoded first, because the stored size decides both the count and whether a value fits its
  // entry. Raw bytes win over values and are taken as they stand, whatever the byte order.
  for (const TiffEntry& e : d.entries) {
    stored.push_back(e.bytes.empty() ? TiffValues(e.values, TypeSize(e.type), d.bigEndian) : e.bytes);
  }
  // First offset behind the directory, where tail will go. A classic directory at 8 with 9 entries
  // gives 8 + 2 + 108 + 4 = 122.
  uint64_t after = ifd + (d.big ? 8 : 2) + entryBytes * d.entries.size() + (d.big ? 8 : 4);
  if (d.big) o.U64(d.entries.size()); else o.U16(uint32_t(d.entries.size()));
  std::string tail;
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const TiffEntry& e = d.entries[i];
    const uint64_t count = e.count ? *e.count : stored[i].size() / TypeSize(e.type);
    o.U16(e.tag);
    o.U16(e.type);
    if (d.big) o.U64(count); else o.U32(uint32_t(count));
    uint64_t where = 0;
    // A given offset wins, and the entry's own stored values are then left out of the file.
    if (e.at) {
      where = *e.at;
    } else if (stored[i].size() > inlineBytes) {
      where = after + tail.size();
      tail += stored[i];
      // Keeps the next out-of-line value at an even offset.
      if (tail.size() % 2) tail += '\0';
    } else {
      std::string field = stored[i];
      // Short values stay at the front of the field, with zeros behind them.
      field.resize(inlineBytes, '\0');
      o.bytes += field;
      continue;
    }
    if (d.big) o.U64(where); else o.U32(uint32_t(where));
  }
  if (d.big) o.U64(0); else o.U32(0);
  return o.bytes + tail;
}

}  // namespace image_testing

namespace image_testing {

bool WriteJpegStripTiff(const std::string& path, const JpegStrip& strip) {
  constexpr uint64_t kStripAt = 4096;
  TiffDirectory d;
  d.entries = {TiffTag(256, 4, {strip.side}), TiffTag(257, 4, {strip.side}), TiffTag(258, 3, {8}),
               TiffTag(259, 3, {7}),          TiffTag(262, 3, {1}),          TiffTag(273, 4, {kStripAt}),
               TiffTag(277, 3, {1}),          TiffTag(278, 4, {strip.side}), TiffTag(279, 4, {strip.bytes})};
  std::string head = TiffBytes(d);
  // Checked before the file is opened. An empty unit would keep the fill loop below from ending,
  // and a strip shorter than its two opening bytes plus last would wrap the unsigned subtraction.
  if (head.size() > kStripAt || strip.unit.empty() || strip.bytes < 2 + strip.last.size()) return false;
  head.resize(kStripAt, '\0');
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << head << "\xFF\xD8";
  // Whole units in each piece, so that the next goes on where it stopped.
  std::string piece;
  while (piece.size() < (size_t{1} << 20)) piece += strip.unit;
  // Fills what the opening marker and last leave of strip.bytes: 100 bytes with a last of 2 need
  // 96. The final write may cut a unit short, and a failed write ends the loop.
  for (uint64_t left = strip.bytes - 2 - strip.last.size(); out && left > 0;) {
    const uint64_t n = std::min<uint64_t>(left, piece.size());
    out.write(piece.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
  // last completes the declared byte count; after lies beyond the strip.
  out << strip.last << strip.after;
  return static_cast<bool>(out);
}

}  // namespace image_testing
