// Writes a small TIFF of one strip by hand, for the depths, colour models
// and compression schemes ordinary writers do not offer (12-bit samples,
// CMYK, PackBits, Deflate) and with an ICC tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace image_testing {

struct TiffFile {
  int width = 0, height = 0;
  int bitsPerSample = 8;
  int samplesPerPixel = 3;
  int photometric = 2;           // 1 grey, 2 RGB, 5 CMYK
  std::vector<uint8_t> samples;  // the strip as stored (packed for depths under 8 bits and 12 bits)
  std::string profile;           // tag 34675 when not empty
  bool bigEndian = false;
  int compression = 1;  // 1 none; the scheme the samples are stored in (see CompressStrip)
  int sampleFormat = 0;            // tag 339 when not 0 (1 integers, 3 floating point)
  std::vector<uint16_t> depths;    // each sample's bits when not empty, in place of bitsPerSample
  std::vector<uint16_t> colourMap; // tag 320 when not empty: its red values, then green, then blue
  // With `rowsPerStrip` under the height (0: one strip), or with tiles of
  // tileSide² (0: strips), the image is in many strips or tiles that all
  // name the same bytes, `samples`.
  int rowsPerStrip = 0, tileSide = 0;
};

bool WriteTiff(const std::string& path, const TiffFile& file);

// A first directory laid out entry by entry, for the files no writer makes:
// a tag given twice, many entries naming one table, counts that declare more
// than the file holds. Classic or BigTIFF, either byte order.
struct TiffEntry {
  uint16_t tag = 0;
  uint16_t type = 3;             // SHORT; 1 BYTE, 4 LONG, 7 UNDEFINED, 16 LONG8
  std::vector<uint64_t> values;  // integers of the type's size
  std::string bytes;             // or the values as stored (BYTE, UNDEFINED), when not empty
  std::optional<uint64_t> count; // the declared count, when not that of the values
  // The offset the entry names for its values, when they are elsewhere in
  // the file (in `data`, or past the bytes written): then none are written.
  std::optional<uint64_t> at;
};
struct TiffDirectory {
  bool big = false, bigEndian = false;
  std::string data;  // the bytes after the header, before the directory (at TiffDataOffset)
  std::vector<TiffEntry> entries;
};
// An entry of the integers given, and one naming `count` values at `at`
// (written elsewhere in the file, or not at all).
TiffEntry TiffTag(uint16_t tag, uint16_t type, std::vector<uint64_t> values);
TiffEntry TiffTagAt(uint16_t tag, uint16_t type, uint64_t count, uint64_t at);
// Where `data` begins: after the header of 8 bytes, or a BigTIFF's 16.
inline uint64_t TiffDataOffset(const TiffDirectory& d) { return d.big ? 16 : 8; }
// The file: header, data, the directory (its entries in the order given),
// then the values that do not fit in their entries, in the entries' order.
std::string TiffBytes(const TiffDirectory& d);
// Integers of `size` bytes each in the byte order, as a table in `data`.
std::string TiffValues(const std::vector<uint64_t>& values, int size, bool bigEndian);

// A JPEG-coded (scheme 7) grey picture of `side` × `side` whose one strip,
// at 4096 and `strip.bytes` long, is the start of a stream (FF D8), then
// `unit` again and again (fill bytes, a chain of segments) and `last` as
// its final bytes; `after` follows the strip in the file, outside its
// count. Written in pieces of a MiB, so that a strip of a gigabyte takes
// no more memory.
struct JpegStrip {
  uint32_t side = 64;
  uint64_t bytes = 0;
  std::string unit = "", last = "", after = "";
};
bool WriteJpegStripTiff(const std::string& path, const JpegStrip& strip);

// Samples as a TIFF strip stores them under `compression`: PackBits (32773),
// each row of `rowBytes` coded on its own, or Deflate (8), the strip one
// zlib stream at the best compression; empty for any other scheme.
std::vector<uint8_t> CompressStrip(int compression, const std::vector<uint8_t>& raw, size_t rowBytes);

}  // namespace image_testing
