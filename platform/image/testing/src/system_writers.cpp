/*
 * Builds image files for tests: HEIC and AVIF pictures through libheif, DNGs put together byte by
 * byte as little-endian TIFF, and HEIC or AVIF variants that libheif would not write itself. The
 * variants start as an ordinary encoded file, which is read back into a string, searched for its
 * boxes, rebuilt from the innermost changed box outwards and written again. Growing the meta box
 * shifts the coded data behind it, so the item locations are moved by the same amount. The writers
 * return false at the first step they find to have failed.
 */
#include "image_testing/system_writers.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "image_testing/jpeg_writer.h"

namespace image_testing {

namespace {
// Declared ahead because WriteHeic calls them, while their definitions rest on the box helpers
// further down.
bool AddColour(const std::string& path, const std::string& colrBody);
std::string NclxBody(int matrix, bool fullRange);
std::string ProfileBody(size_t bytes);

// The whole file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path) {
  // A stream that failed to open yields end of file at once, which gives the empty string. The box
  // searches then find no meta box, so the callers that look for one return false.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

bool WriteHeic(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  return WriteHeic(path, width, height, rgb, HeicLayout{});
}

bool WriteHeic(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
               const HeicLayout& layout) {
  // From here each step runs only while `ok` holds, and the releases at the end run in either
  // case, so there is no early return that could leak the context, encoder or image.
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  bool ok = heif_context_get_encoder_for_format(ctx, layout.av1 ? heif_compression_AV1 : heif_compression_HEVC,
                                                &encoder).code == heif_error_Ok;
  if (ok) {
    heif_encoder_set_lossy_quality(encoder, 95);
    // Chroma subsampling is an encoder parameter, not a property of the image, so it goes in by
    // name as a string. A value the encoder refuses makes the whole write fail.
    ok = heif_encoder_set_parameter_string(encoder, "chroma", layout.chroma).code == heif_error_Ok;
  }
  // One plane of samples of the layout's bits, from channel `c` of the
  // pixels.
  auto plane = [&](heif_channel channel, int c) {
    // `image` is captured by reference and is still null when the lambda is made, so
    // heif_image_create must have succeeded first. The && chains below keep that order.
    if (heif_image_add_plane(image, channel, width, height, layout.bits).code != heif_error_Ok) return false;
    int stride = 0;
    uint8_t* to = heif_image_get_plane(image, channel, &stride);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The source is tightly packed RGB, three bytes a pixel. The size_t cast comes first so
        // that the index is not computed in int.
        const uint8_t v = rgb[(size_t(y) * width + x) * 3 + c];
        if (layout.bits == 8) {
          to[y * stride + x] = v;
        } else {
          // Repeats the top bits of the 8-bit value in the new low bits, so that full scale stays
          // full scale. With 10 bits, 255 becomes 1020 | 3 = 1023 and 128 becomes 512 | 2 = 514.
          // The shifts need a depth from 9 to 16.
          const uint16_t wide = uint16_t(v << (layout.bits - 8) | v >> (16 - layout.bits));
          // The stride counts bytes while these samples take two each, hence x * 2. The copy
          // stores them in the host's byte order.
          std::memcpy(to + y * stride + x * 2, &wide, 2);
        }
      }
    }
    return true;
  };
  // Monochrome is tested first and wins over the alpha setting; its one plane takes the green
  // samples as luma.
  if (ok && layout.monochrome) {
    ok = heif_image_create(width, height, heif_colorspace_monochrome, heif_chroma_monochrome, &image).code ==
             heif_error_Ok &&
         plane(heif_channel_Y, 1);
  } else if (ok && layout.bits != 8) {
    // Depths other than 8 go in as three separate planes, and the layout's alpha setting has no
    // effect on this path.
    ok = heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_444, &image).code == heif_error_Ok &&
         plane(heif_channel_R, 0) && plane(heif_channel_G, 1) && plane(heif_channel_B, 2);
  } else if (ok) {
    const heif_chroma interleaved = layout.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    const int bytes = layout.alpha ? 4 : 3;
    ok = heif_image_create(width, height, heif_colorspace_RGB, interleaved, &image).code == heif_error_Ok &&
         heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code == heif_error_Ok;
    if (ok) {
      int stride = 0;
      uint8_t* to = heif_image_get_plane(image, heif_channel_interleaved, &stride);
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          // Rows are found through the stride libheif reports, which may be larger than width *
          // bytes because of padding.
          uint8_t* p = to + y * stride + x * bytes;
          std::memcpy(p, rgb.data() + (size_t(y) * width + x) * 3, 3);
          // A pattern that varies along both axes and wraps at 256: pixel (1, 1) gets 20, and
          // pixel (20, 0) gets 260 - 256 = 4.
          if (layout.alpha) p[3] = uint8_t(x * 13 + y * 7);
        }
      }
    }
  }
  if (ok) {
    ok = heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
         heif_context_write_to_file(ctx, path.c_str()).code == heif_error_Ok;
  }
  // Both pointers are still null if their creation was never reached or failed, hence the tests.
  if (image) heif_image_release(image);
  if (encoder) heif_encoder_release(encoder);
  heif_context_free(ctx);
  // The colour properties are added to the finished file, so it must have been written before this
  // point. A negative matrix adds no nclx property and zero profile bytes add no profile. With
  // both set, AddColour runs twice, and the second pass reads the file the first one wrote.
  return ok && (layout.matrix < 0 || AddColour(path, NclxBody(layout.matrix, layout.fullRange))) &&
         (layout.profileBytes == 0 || AddColour(path, ProfileBody(layout.profileBytes)));
}

namespace {

struct Le {
  std::string b;
  // Appends the low byte first and drops anything above 16 bits: 0x1234 becomes the bytes 34 12.
  void U16(uint32_t v) { b += char(v); b += char(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
};

// A directory entry: its value where it fits in 4 bytes, else the offset
// of its data.
struct Entry { uint16_t tag, type; uint32_t count, value; };

// Ends the little-endian TIFF in `o` (its header first, its data blocks
// after) with the one directory of `entries`, points the header at it and
// writes the file.
bool WriteWithDirectory(Le& o, const std::vector<Entry>& entries, const std::string& path) {
  // The directory goes at the present end of the data. TIFF wants it at an even offset, so callers
  // must have aligned the buffer before they call.
  const uint32_t ifdAt = static_cast<uint32_t>(o.b.size());
  // Bytes 4 to 7 of the header hold the directory's offset. The copy uses the host's byte order,
  // so it relies on a little-endian host to match the "II" mark.
  std::memcpy(&o.b[4], &ifdAt, 4);
  o.U16(static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    o.U16(e.tag);
    o.U16(e.type);
    o.U32(e.count);
    // A single 16-bit value sits in the first two bytes of the four-byte field, and the other two
    // are filled with zero.
    if (e.type == 3 && e.count == 1) { o.U16(e.value); o.U16(0); }
    else o.U32(e.value);
  }
  // A next-directory offset of zero ends the chain, so readers see one directory.
  o.U32(0);
  std::ofstream out(path, std::ios::binary);
  out.write(o.b.data(), static_cast<std::streamsize>(o.b.size()));
  return static_cast<bool>(out);
}

}  // namespace

bool WriteDng(const std::string& path, int width, int height, double top, double bottom) {
  BayerDng dng;
  dng.width = width;
  dng.height = height;
  // Rows above height / 2 get `top` and the rest `bottom`, so with 5 rows the split is 2 and 3.
  // Both are fractions from 0 to 1 of the 16-bit range, rounded to nearest: 0.5 becomes 32768. The
  // captured references stay valid because WriteBayerDng calls this before it returns.
  dng.site = [&](int, int y) { return static_cast<uint16_t>((y < height / 2 ? top : bottom) * 65535 + 0.5); };
  return WriteBayerDng(path, dng);
}

bool WriteBayerDng(const std::string& path, const BayerDng& dng) {
  const int width = dng.width, height = dng.height;
  // Header, then the data blocks the directory points at, then the directory.
  Le o;
  // The TIFF header: "II" for little-endian, the number 42, then the offset that
  // WriteWithDirectory fills in.
  o.b = "II";
  o.U16(42);
  o.U32(0);  // directory offset, filled in below
  // The buffer's length is also the file offset of whatever is appended next, so each block's
  // offset is taken just before the block.
  auto at = [&] { return static_cast<uint32_t>(o.b.size()); };
  // TIFF values are to begin at even offsets, so an odd length gets one zero byte.
  auto align = [&] { if (o.b.size() & 1) o.b += '\0'; };

  const uint32_t bpsAt = at();
  o.U16(16);
  const uint32_t makeAt = at();
  // The explicit length keeps the closing NUL, which TIFF counts as part of a string: 18
  // characters and the NUL make the 19 in the entries. Being odd, it needs the align that follows.
  o.b += std::string("Tavrel Test Camera\0", 19);
  align();
  // XYZ (D65) to linear sRGB: the camera sees in sRGB primaries, and a
  // fourth colour, when the pattern has one, as green.
  const uint32_t colours = *std::max_element(dng.pattern, dng.pattern + 4) == 3 ? 4 : 3;
  const double matrix[12] = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415,
                             0.0557, -0.2040, 1.0570,  -0.9689, 1.8758, 0.0415};
  const uint32_t matrixAt = at();
  for (uint32_t i = 0; i < colours * 3; ++i) {
    // Signed rationals with a denominator of 10000. The cast goes through int32_t because turning
    // a negative double straight into an unsigned type is undefined; this way the two's complement
    // bits are kept.
    o.U32(static_cast<uint32_t>(static_cast<int32_t>(matrix[i] * 10000)));
    o.U32(10000);
  }
  const uint32_t neutralAt = at();
  // A neutral of 1/1 for each colour: equal samples in the channels stand for white, so no white
  // balance gain is implied.
  for (uint32_t i = 0; i < colours; ++i) { o.U32(1); o.U32(1); }
  const uint32_t stripAt = at();
  // Calls `site` once per pixel, row by row from the top left, and stores the result as a single
  // uncompressed strip of 16-bit samples.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) o.U16(dng.site(x, y));
  // The cast of the width makes the whole product unsigned. Two bytes a sample: 4 × 4 gives 32.
  const uint32_t stripBytes = static_cast<uint32_t>(width) * height * 2;
  align();
  // Four one-byte values fit in the entry itself. Written low byte first, the first colour must be
  // in the low bits: the pattern 0, 1, 1, 2 becomes 0x02010100.
  const uint32_t pattern = uint32_t(dng.pattern[0]) | uint32_t(dng.pattern[1]) << 8 |
                           uint32_t(dng.pattern[2]) << 16 | uint32_t(dng.pattern[3]) << 24;
  // TIFF wants entries in ascending tag order, so a new one has to go in at its place. Values too
  // big for four bytes are given as offsets of the blocks above, and the two text tags share one
  // string.
  std::vector<Entry> entries = {
      {254, 4, 1, 0},                     // NewSubFileType: the main image
      {256, 4, 1, uint32_t(width)},
      {257, 4, 1, uint32_t(height)},
      {258, 3, 1, 16},
      {259, 3, 1, 1},
      {262, 3, 1, 32803},                 // CFA
      {271, 2, 19, makeAt},               // Make
      {273, 4, 1, stripAt},
      {277, 3, 1, 1},
      {278, 4, 1, uint32_t(height)},
      {279, 4, 1, stripBytes},
      {284, 3, 1, 1},
      {33421, 3, 2, 0x00020002},          // CFARepeatPatternDim 2 × 2
      {33422, 1, 4, pattern},             // CFAPattern
      {50706, 1, 4, 0x00000401},          // DNGVersion 1.4.0.0
      {50708, 2, 19, makeAt},             // UniqueCameraModel
      {50717, 3, 1, 65535},               // WhiteLevel
      {50721, 10, colours * 3, matrixAt}, // ColorMatrix1
      {50728, 5, colours, neutralAt},     // AsShotNeutral
      {50778, 3, 1, 21},                  // CalibrationIlluminant1: D65
  };
  // Index 8 is just after tag 273 and before 277, which keeps the tags ascending. It must change
  // if an entry is added or removed ahead of it. Orientation 1 is TIFF's default and is left out.
  if (dng.orientation != 1) entries.insert(entries.begin() + 8, {274, 3, 1, uint32_t(dng.orientation)});
  (void)bpsAt;
  return WriteWithDirectory(o, entries, path);
}

bool WriteLossyDng(const std::string& path, const LossyDng& dng) {
  // Division rounded up, so a partial tile still counts: a width of 100 with tiles of 64 gives 163
  // / 64 = 2 across.
  const int across = (dng.width + dng.tile - 1) / dng.tile, down = (dng.height + dng.tile - 1) / dng.tile;
  // Each tile a baseline JPEG of its part of the picture, edge tiles
  // filled out with the picture's last column and row.
  std::vector<std::string> tiles;
  // WriteJpeg writes to a path, so each tile passes through this one scratch file, which is read
  // back before the next tile overwrites it.
  const std::string scratch = path + ".tile";
  for (int ty = 0; ty < down; ++ty) {
    for (int tx = 0; tx < across; ++tx) {
      JpegFile f;
      f.width = f.height = dng.tile;
      f.kind = JpegKind::kYCbCr;
      f.quality = 90;
      f.samples.resize(size_t(dng.tile) * dng.tile * 3);
      for (int y = 0; y < dng.tile; ++y) {
        for (int x = 0; x < dng.tile; ++x) {
          // Clamping repeats the last column and row: with a width of 100 and tiles of 64, x = 40
          // in the second tile asks for column 104 and gets 99.
          const int sx = std::min(tx * dng.tile + x, dng.width - 1), sy = std::min(ty * dng.tile + y, dng.height - 1);
          std::memcpy(&f.samples[(size_t(y) * dng.tile + x) * 3], &dng.rgb[(size_t(sy) * dng.width + sx) * 3], 3);
        }
      }
      if (!WriteJpeg(scratch, f)) return false;
      std::string bytes = FileBytes(scratch);
      // The number of tiles stored so far is this tile's index, counted row by row. From `cutFrom`
      // on, a tile keeps its first third, so 900 bytes become 300, and its recorded length is the
      // shortened one. A negative `cutFrom` cuts nothing.
      if (dng.cutFrom >= 0 && int(tiles.size()) >= dng.cutFrom) bytes.resize(bytes.size() / 3);
      tiles.push_back(std::move(bytes));
    }
  }
  std::remove(scratch.c_str());

  Le o;
  o.b = "II";
  o.U16(42);
  o.U32(0);
  auto at = [&] { return static_cast<uint32_t>(o.b.size()); };
  auto align = [&] { if (o.b.size() & 1) o.b += '\0'; };
  const uint32_t bpsAt = at();
  // Three 16-bit values take six bytes, too many for an entry, so they are stored here and reached
  // by offset.
  for (int i = 0; i < 3; ++i) o.U16(8);
  const uint32_t makeAt = at();
  o.b += std::string("Tavrel Test Camera\0", 19);
  align();
  const double matrix[9] = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570};
  const uint32_t matrixAt = at();
  for (double m : matrix) {
    o.U32(static_cast<uint32_t>(static_cast<int32_t>(m * 10000)));
    o.U32(10000);
  }
  const uint32_t neutralAt = at();
  for (int i = 0; i < 3; ++i) { o.U32(1); o.U32(1); }
  // Zero bytes that no entry refers to. They push the tiles and the directory further into the
  // file.
  o.b.append(dng.padding, '\0');
  std::vector<uint32_t> offsets, counts;
  for (const std::string& t : tiles) {
    // The offset is taken before the tile is appended and the padding comes after it. The count
    // therefore leaves the padding out, and the next tile starts at an even offset.
    offsets.push_back(at());
    counts.push_back(static_cast<uint32_t>(t.size()));
    o.b += t;
    align();
  }
  const uint32_t offsetsAt = at();
  for (uint32_t v : offsets) o.U32(v);
  const uint32_t countsAt = at();
  for (uint32_t v : counts) o.U32(v);
  // With one tile its offset and length each fit in the entry and must stand there directly; with
  // more, the entries point at the two arrays just written.
  const uint32_t n = static_cast<uint32_t>(tiles.size());
  std::vector<Entry> entries = {
      {254, 4, 1, 0},
      {256, 4, 1, uint32_t(dng.width)},
      {257, 4, 1, uint32_t(dng.height)},
      {258, 3, 3, bpsAt},
      {259, 3, 1, 34892},                 // lossy JPEG
      {262, 3, 1, 34892},                 // LinearRaw
      {271, 2, 19, makeAt},
      {277, 3, 1, 3},
      {284, 3, 1, 1},
      {322, 4, 1, uint32_t(dng.tile)},
      {323, 4, 1, uint32_t(dng.tile)},
      {324, 4, n, n == 1 ? offsets[0] : offsetsAt},
      {325, 4, n, n == 1 ? counts[0] : countsAt},
      {50706, 1, 4, 0x00000401},
      {50708, 2, 19, makeAt},
      {50717, 4, 1, 255},                 // WhiteLevel
      {50721, 10, 9, matrixAt},
      {50728, 5, 3, neutralAt},
      {50778, 3, 1, 21},
  };
  // Index 7 is between tags 271 and 277 here, one less than in WriteBayerDng because this
  // directory has no strip offset entry.
  if (dng.orientation != 1) entries.insert(entries.begin() + 7, {274, 3, 1, uint32_t(dng.orientation)});
  return WriteWithDirectory(o, entries, path);
}

namespace {

struct Be {
  std::string b;
  // Keeps the low eight bits, which U16 relies on when it passes its value unmasked.
  void U8(uint32_t v) { b += char(v); }
  void U16(uint32_t v) { U8(v >> 8); U8(v); }
  void U32(uint32_t v) { U16(v >> 16); U16(v & 0xFFFF); }
  // Takes exactly four characters, the length of a box type or brand.
  void Type(const char* t) { b.append(t, 4); }
};

uint32_t Be32(const std::string& b, size_t at) {
  // The uint8_t casts stop a char above 0x7F from being sign-extended into the higher bytes. The
  // caller must make sure that four bytes exist from `at`.
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint8_t(b[at + 3]);
}

// The box of `type` among the boxes from `at` to `end`: its start and end;
// npos when there is none.
std::pair<size_t, size_t> FindBox(const std::string& b, size_t at, size_t end, const char* type) {
  // Walks sibling boxes without going into them. The range returned includes the eight-byte
  // header, so callers add 8 to reach the body, or 12 where version and flags come first. The
  // first match wins.
  while (at + 8 <= end) {
    const size_t size = Be32(b, at);
    // A size below 8 cannot cover the header and would stall the walk. The special sizes 0 (to the
    // end of the file) and 1 (64-bit size follows) also stop here, so such a box is not found.
    if (size < 8 || at + size > end) break;
    if (b.compare(at + 4, 4, type) == 0) return {at, at + size};
    at += size;
  }
  return {std::string::npos, std::string::npos};
}

std::string Box(const char* type, const std::string& body) {
  Be o;
  // A box's size counts its own eight-byte header: a body of 5 bytes gives 13.
  o.U32(static_cast<uint32_t>(8 + body.size()));
  o.Type(type);
  return o.b + body;
}

// Writes `file`, a HEIC as libheif's encoder writes it, with its item
// properties box `iprp` (in the meta box `meta`, after the item locations
// `iloc`) replaced by `newIprp`, the item locations moved by what the meta
// box grows.
bool WriteWithIprp(std::string file, std::pair<size_t, size_t> meta, std::pair<size_t, size_t> iloc,
                   std::pair<size_t, size_t> iprp, const std::string& newIprp, const std::string& path) {
  // Unsigned on purpose: if the box shrinks by 10, delta is 0xFFFFFFF6, and adding it to 1000
  // wraps round to 990.
  const uint32_t delta = uint32_t(newIprp.size() - (iprp.second - iprp.first));
  // The item locations: version 0 or 1, offsets of four bytes, a base
  // offset of four bytes or none; data after the meta box moves by delta.
  std::string newIloc = file.substr(iloc.first, iloc.second - iloc.first);
  auto put32 = [&](size_t p, uint32_t v) {
    for (int i = 0; i < 4; ++i) newIloc[p + size_t(i)] = char(v >> (24 - 8 * i));
  };
  // Positions count from the box's start, so the header takes bytes 0 to 7 and the version is byte
  // 8. Bytes 12 and 13 pack two field sizes each, four bits apiece: 0x44 means four-byte offsets
  // and four-byte lengths. The index size exists in version 1 but is reserved in version 0.
  const int version = uint8_t(newIloc[8]);
  const int offsetSize = uint8_t(newIloc[12]) >> 4, lengthSize = uint8_t(newIloc[12]) & 15,
            baseSize = uint8_t(newIloc[13]) >> 4, indexSize = version == 1 ? uint8_t(newIloc[13]) & 15 : 0;
  // Other layouts are refused here, before the output is opened, as the patching below handles
  // four-byte fields.
  if (version > 1 || offsetSize != 4 || (baseSize != 0 && baseSize != 4)) return false;
  size_t p = 16;
  for (uint32_t i = 0, items = uint32_t(uint8_t(newIloc[14])) << 8 | uint8_t(newIloc[15]); i < items; ++i) {
    p += 2;
    int method = 0;
    if (version == 1) {
      // The construction method tells what offsets are relative to. Method 0 means the start of
      // the file; other methods do not count from there, so those items stay unpatched.
      method = uint8_t(newIloc[p + 1]) & 15;
      p += 2;
    }
    p += 2;
    // Either the base or the extents move, not both, since a reader adds them together. With a
    // delta of 20, a base of 400 becomes 420 and its extents stay; with a base of 0, an extent at
    // 400 becomes 420.
    const uint32_t base = baseSize ? Be32(newIloc, p) : 0;
    if (baseSize && base && method == 0) put32(p, base + delta);
    p += size_t(baseSize);
    const uint32_t extents = uint32_t(uint8_t(newIloc[p])) << 8 | uint8_t(newIloc[p + 1]);
    p += 2;
    for (uint32_t e = 0; e < extents; ++e) {
      p += size_t(indexSize);
      if (!base && method == 0) put32(p, Be32(newIloc, p) + delta);
      p += size_t(offsetSize + lengthSize);
    }
  }
  // The patched location box keeps its length, so the properties box alone changes the size of
  // meta, and that is what makes delta right. The pieces are cut in file order, which needs iloc
  // to come before iprp.
  const std::string body = file.substr(meta.first + 8, iloc.first - meta.first - 8) + newIloc +
                           file.substr(iloc.second, iprp.first - iloc.second) + newIprp +
                           file.substr(iprp.second, meta.second - iprp.second);
  file = file.substr(0, meta.first) + Box("meta", body) + file.substr(meta.second);
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}


// The sequence parameter set NAL unit `nal` (of one sub-layer) made to
// code width × height; its other fields stay as they are.
bool RecodedSps(const std::string& nal, uint32_t width, uint32_t height, std::string& out) {
  std::vector<int> bits;  // the payload's, without emulation prevention bytes
  // Starts behind the two-byte NAL header. A 3 after two zero bytes was put there by the encoder
  // to avoid a false start code and is dropped: 00 00 03 01 reads as 00 00 01.
  for (size_t i = 2, zeros = 0; i < nal.size(); ++i) {
    const uint8_t c = uint8_t(nal[i]);
    if (zeros >= 2 && c == 3) {
      zeros = 0;
      continue;
    }
    zeros = c == 0 ? zeros + 1 : 0;
    for (int k = 7; k >= 0; --k) bits.push_back(c >> k & 1);
  }
  // Bits 4 to 6 hold the number of sub-layers less one. More than one would add fields of varying
  // length, and the fixed 104 bits (8, then 96 of profile, tier and level) would no longer hold.
  if (bits.size() < 104 || bits[4] || bits[5] || bits[6]) return false;
  size_t at = 104;  // past the profile, tier and level
  // Reads an Exp-Golomb number: count the zeros, skip the one, then read as many bits as there
  // were zeros. 00101 has two zeros and the bits 01, which gives 3 + 1 = 4. Input that runs out
  // leaves `at` at or past the end, which the stop bit test below turns into a failure.
  auto ue = [&] {
    int zeros = 0;
    while (at < bits.size() && bits[at] == 0) ++zeros, ++at;
    ++at;
    uint64_t v = 0;
    for (int i = 0; i < zeros && at < bits.size(); ++i) v = v << 1 | uint64_t(bits[at++]);
    return (uint64_t{1} << zeros) - 1 + v;
  };
  ue();  // its id
  // Chroma format 3 (4:4:4) is followed by one extra flag bit, which has to be skipped to reach
  // the width.
  if (ue() == 3) ++at;
  const size_t sizeAt = at;
  ue();
  ue();
  // The new sizes may take a different number of bits, so the old zero padding is cut off after
  // the stop bit and made afresh once the payload is complete.
  size_t stop = bits.size();  // just past the stop bit
  while (stop > at && bits[stop - 1] == 0) --stop;
  if (stop <= at) return false;
  std::vector<int> made(bits.begin(), bits.begin() + long(sizeAt));
  // The reverse of `ue`: v + 1 in binary, with one zero in front for each bit after its first. 64
  // becomes 65, 1000001, behind six zeros.
  auto putUe = [&](uint64_t v) {
    ++v;
    int n = 0;
    while (v >> (n + 1)) ++n;
    made.insert(made.end(), size_t(n), 0);
    for (int i = n; i >= 0; --i) made.push_back(int(v >> i & 1));
  };
  putUe(width);
  putUe(height);
  made.insert(made.end(), bits.begin() + long(at), bits.begin() + long(stop));
  while (made.size() % 8) made.push_back(0);
  out = nal.substr(0, 2);
  for (size_t i = 0, zeros = 0; i < made.size(); i += 8) {
    uint8_t c = 0;
    for (size_t k = 0; k < 8; ++k) c = uint8_t(c << 1 | made[i + k]);
    // Puts the emulation prevention byte back wherever two zeros would be followed by a value up
    // to 3. The new sizes can create such runs where the original had none, so the old positions
    // cannot be reused.
    if (zeros >= 2 && c <= 3) {
      out += '\x03';
      zeros = 0;
    }
    out += char(c);
    zeros = c == 0 ? zeros + 1 : 0;
  }
  return true;
}

// The decoder configuration box `box` (hvcC) changed as `sps` says.
bool ChangedHvcC(const std::string& box, const SpsCoding& sps, std::string& out) {
  // Neither a new width nor removal is asked for, so the box passes through unchanged.
  if (!sps.width && !sps.none) {
    out = box;
    return true;
  }
  // Eight header bytes and 23 fixed ones. The last of these, byte 30 of the box and byte 22 of
  // `body`, is the count of arrays.
  if (box.size() < 31) return false;
  std::string body = box.substr(8, 23);  // the configuration and its count of arrays
  Be arrays;
  size_t at = 31;
  int kept = 0;
  for (int a = 0, count = uint8_t(box[30]); a < count; ++a) {
    if (at + 3 > box.size()) return false;
    const int type = box[at] & 0x3F;
    const uint32_t units = uint32_t(uint8_t(box[at + 1])) << 8 | uint8_t(box[at + 2]);
    Be nals;
    uint32_t n = 0;
    auto add = [&](const std::string& nal) {
      nals.U16(uint32_t(nal.size()));
      nals.b += nal;
      ++n;
    };
    const char head = box[at];
    at += 3;
    for (uint32_t u = 0; u < units; ++u) {
      if (at + 2 > box.size()) return false;
      const size_t length = size_t(uint8_t(box[at])) << 8 | uint8_t(box[at + 1]);
      if (at + 2 + length > box.size()) return false;
      const std::string nal = box.substr(at + 2, length);
      at += 2 + length;
      // Units of other types are copied as they are. A parameter set (type 33) is kept if
      // `afterOriginal` is set, with the changed one behind it; otherwise the changed one takes
      // its place. With `none` no changed one is added, so without `afterOriginal` it disappears.
      if (type != 33 || sps.afterOriginal) add(nal);
      if (type != 33 || sps.none) continue;
      std::string changed;
      if (!RecodedSps(nal, sps.width, sps.height, changed)) return false;
      add(changed);
    }
    // An array left without units is dropped whole, which is why the count of arrays is rewritten
    // below.
    if (n == 0) continue;
    arrays.U8(uint8_t(head));
    arrays.U16(n);
    arrays.b += nals.b;
    ++kept;
  }
  body[22] = char(kept);
  out = Box("hvcC", body + arrays.b);
  return true;
}

// A colour property's body of type nclx naming these matrix coefficients
// and range.
std::string NclxBody(int matrix, bool fullRange) {
  Be colr;
  colr.Type("nclx");
  colr.U16(1);  // BT.709 primaries
  colr.U16(1);  // BT.709 transfer
  colr.U16(uint32_t(matrix));
  // The range flag is the top bit of its byte; the seven below it are reserved as zero.
  colr.U8(fullRange ? 0x80 : 0);
  return colr.b;
}

// A colour property's body of type prof: `bytes` bytes of a pattern.
std::string ProfileBody(size_t bytes) {
  std::string body = "prof";
  body.reserve(4 + bytes);
  // Without the second term the bytes would repeat every 256: byte 256 would be 0 like byte 0, but
  // i / 251 makes it 1.
  for (size_t i = 0; i < bytes; ++i) body += char(i * 7 + i / 251);
  return body;
}

// Gives the primary image of a HEIC as libheif's encoder writes it (ftyp,
// meta, mdat; item properties associated by one-byte indices) a colour
// property (colr) of this body, the item locations moved by what the meta
// box grows.
bool AddColour(const std::string& path, const std::string& colrBody) {
  const std::string file = FileBytes(path);
  const auto meta = FindBox(file, 0, file.size(), "meta");
  if (meta.first == std::string::npos) return false;
  // Meta has four bytes of version and flags between its header and its children, hence 12. The
  // iprp and ipco boxes have none, so 8 is enough there.
  const auto pitm = FindBox(file, meta.first + 12, meta.second, "pitm");
  const auto iloc = FindBox(file, meta.first + 12, meta.second, "iloc");
  const auto iprp = FindBox(file, meta.first + 12, meta.second, "iprp");
  if (pitm.first == std::string::npos || iloc.first == std::string::npos || iprp.first == std::string::npos) {
    return false;
  }
  const auto ipco = FindBox(file, iprp.first + 8, iprp.second, "ipco");
  const auto ipma = FindBox(file, iprp.first + 8, iprp.second, "ipma");
  // Version 0 of both boxes means 16-bit item numbers, and a clear lowest flag bit means one-byte
  // property indices. The parsing below depends on both.
  if (ipco.first == std::string::npos || ipma.first == std::string::npos || file[pitm.first + 8] != 0 ||
      file[ipma.first + 8] != 0 || (file[ipma.first + 11] & 1) != 0) {
    return false;
  }
  const uint32_t primary = uint32_t(uint8_t(file[pitm.first + 12])) << 8 | uint8_t(file[pitm.first + 13]);
  uint32_t properties = 0;
  // Items name properties by their position, counted from 1. Appending the new one last leaves the
  // existing numbers valid and makes its own `properties` + 1: after three boxes it is number 4.
  for (size_t at = ipco.first + 8; at < ipco.second; at += Be32(file, at)) ++properties;
  const std::string newIpco = Box("ipco", file.substr(ipco.first + 8, ipco.second - ipco.first - 8) +
                                              Box("colr", colrBody));
  Be entries;
  entries.b = file.substr(ipma.first + 8, 8);  // version, flags, entry count
  size_t at = ipma.first + 16;
  for (uint32_t e = 0, count = Be32(file, ipma.first + 12); e < count; ++e) {
    const uint32_t item = uint32_t(uint8_t(file[at])) << 8 | uint8_t(file[at + 1]);
    const uint32_t n = uint8_t(file[at + 2]);
    entries.U16(item);
    // The primary item's count grows by one for the index added after its old ones. That index
    // must stay below 128, as the byte's top bit marks a property as essential.
    entries.U8(n + (item == primary));
    entries.b += file.substr(at + 3, n);
    if (item == primary) entries.U8(properties + 1);
    at += 3 + n;
  }
  const std::string newIprp =
      Box("iprp", file.substr(iprp.first + 8, ipco.first - iprp.first - 8) + newIpco +
                      file.substr(ipco.second, ipma.first - ipco.second) + Box("ipma", entries.b) +
                      file.substr(ipma.second, iprp.second - ipma.second));
  return WriteWithIprp(file, meta, iloc, iprp, newIprp, path);
}

}  // namespace

bool WriteHeicCodingOtherSize(const std::string& path, int width, int height, const SpsCoding& sps) {
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  // A ramp across the picture, the same in each row, with the channels 60 apart: column 10 is 10,
  // 70, 130. Values wrap at 256.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i / 3 % size_t(width) + i % 3 * 60);
  if (!WriteHeic(path, width, height, pixels)) return false;
  const std::string file = FileBytes(path);
  const auto meta = FindBox(file, 0, file.size(), "meta");
  if (meta.first == std::string::npos) return false;
  const auto iloc = FindBox(file, meta.first + 12, meta.second, "iloc");
  const auto iprp = FindBox(file, meta.first + 12, meta.second, "iprp");
  // WriteWithIprp cuts the meta box in this order, so a file with the boxes the other way round is
  // refused.
  if (iloc.first == std::string::npos || iprp.first == std::string::npos || iloc.first > iprp.first) return false;
  const auto ipco = FindBox(file, iprp.first + 8, iprp.second, "ipco");
  if (ipco.first == std::string::npos) return false;
  const auto hvcC = FindBox(file, ipco.first + 8, ipco.second, "hvcC");
  std::string changed;
  if (hvcC.first == std::string::npos ||
      !ChangedHvcC(file.substr(hvcC.first, hvcC.second - hvcC.first), sps, changed)) {
    return false;
  }
  // The changed box goes back in the same position, so the property numbers that items refer to
  // still hold. The size property is left alone, so the container goes on stating width × height
  // while the parameter set states the size in `sps`.
  const std::string newIpco = Box("ipco", file.substr(ipco.first + 8, hvcC.first - ipco.first - 8) + changed +
                                              file.substr(hvcC.second, ipco.second - hvcC.second));
  const std::string newIprp = Box("iprp", file.substr(iprp.first + 8, ipco.first - iprp.first - 8) + newIpco +
                                              file.substr(ipco.second, iprp.second - ipco.second));
  return WriteWithIprp(file, meta, iloc, iprp, newIprp, path);
}

namespace {

// The AV1 sequence header OBU payload `payload` made to code a picture of
// width × height, its size fields widened to 16 bits; its other fields
// stay as they are.
bool RecodedSequenceHeader(const std::string& payload, uint32_t width, uint32_t height, std::string& out) {
  std::vector<int> bits;
  for (const char c : payload)
    for (int k = 7; k >= 0; --k) bits.push_back(uint8_t(c) >> k & 1);
  size_t at = 0;
  // Reads up to n bits, highest first, and stops quietly at the end of the payload. Running out
  // shows later, when no stop bit is found past `at`.
  auto f = [&](int n) {
    uint64_t v = 0;
    for (int i = 0; i < n && at < bits.size(); ++i) v = v << 1 | uint64_t(bits[at++]);
    return v;
  };
  f(3);  // the profile
  f(1);  // a still picture
  // The reduced header has a level and nothing else before the size. The full one has optional
  // parts whose lengths depend on earlier flags, so they must be stepped through in order.
  if (f(1)) {
    f(5);  // the reduced header's level
  } else {
    bool decoderModel = false;
    int delayBits = 0;
    if (f(1)) {  // timing information
      f(64);
      if (f(1)) {
        int zeros = 0;
        while (at < bits.size() && f(1) == 0) ++zeros;
        if (zeros < 32) f(zeros);
      }
      decoderModel = f(1);
      if (decoderModel) {
        // The delay fields of each operating point have this length, so it is kept for the loop
        // below.
        delayBits = int(f(5)) + 1;
        f(42);
      }
    }
    const bool displayDelay = f(1);
    // The count is stored less one. For each point the tier bit exists only for levels above 7,
    // and the two delays and a flag take 2 * delayBits + 1 bits.
    for (uint64_t points = f(5) + 1, i = 0; i < points; ++i) {
      f(12);
      if (f(5) > 7) f(1);
      if (decoderModel && f(1)) f(2 * delayBits + 1);
      if (displayDelay && f(1)) f(4);
    }
  }
  const size_t sizeAt = at;
  // Each length is stored less one, and so are the width and height read with them.
  const int widthBits = int(f(4)) + 1, heightBits = int(f(4)) + 1;
  f(widthBits);
  f(heightBits);
  size_t stop = bits.size();  // just past the trailing one bit
  while (stop > at && bits[stop - 1] == 0) --stop;
  // Sizes are stored less one in 16 bits, so 1 to 65536 is the range that fits. The first test
  // also catches a payload that ended too early.
  if (stop <= at || width == 0 || height == 0 || width > 65536 || height > 65536) return false;
  std::vector<int> made(bits.begin(), bits.begin() + long(sizeAt));
  auto put = [&](uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) made.push_back(int(v >> i & 1));
  };
  // Lengths are stored less one too, so 15 means 16 bits.
  put(15, 4);
  put(15, 4);
  put(width - 1, 16);
  put(height - 1, 16);
  made.insert(made.end(), bits.begin() + long(at), bits.begin() + long(stop));
  while (made.size() % 8) made.push_back(0);
  out.clear();
  // Unlike an HEVC parameter set, an OBU needs no emulation prevention, so the bits are packed as
  // they are.
  for (size_t i = 0; i < made.size(); i += 8) {
    uint8_t c = 0;
    for (size_t k = 0; k < 8; ++k) c = uint8_t(c << 1 | made[i + k]);
    out += char(c);
  }
  return true;
}

// An OBU of this header byte (with its size field) and payload.
std::string Obu(uint8_t header, const std::string& payload) {
  // Bit 1 of the header says that a size field follows, which is written next.
  std::string obu(1, char(header | 2));
  // The size goes out seven bits at a time, lowest first, with the top bit set while more follow:
  // 300 becomes AC 02. The test sits at the end of the loop so that an empty payload still gets
  // its one zero byte.
  for (size_t n = payload.size();; n >>= 7) {
    obu += char((n & 0x7F) | (n >> 7 ? 0x80 : 0));
    if (!(n >> 7)) break;
  }
  return obu + payload;
}

}  // namespace

bool WriteAvifCodingOtherSize(const std::string& path, int width, int height, const SequenceHeaderCoding& coding) {
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i / 3 % size_t(width) + i % 3 * 60);
  if (!WriteHeic(path, width, height, pixels, HeicLayout{.av1 = true})) return false;
  std::string file = FileBytes(path);
  const auto meta = FindBox(file, 0, file.size(), "meta");
  const auto mdat = FindBox(file, 0, file.size(), "mdat");
  // Meta must lie wholly before mdat: the data is replaced first, and the positions found in meta
  // have to stay valid after that.
  if (meta.first == std::string::npos || mdat.first == std::string::npos || mdat.first < meta.second) return false;
  const auto iloc = FindBox(file, meta.first + 12, meta.second, "iloc");
  const auto iprp = FindBox(file, meta.first + 12, meta.second, "iprp");
  if (iloc.first == std::string::npos || iprp.first == std::string::npos || iloc.first > iprp.first) return false;
  const auto ipco = FindBox(file, iprp.first + 8, iprp.second, "ipco");
  if (ipco.first == std::string::npos) return false;
  const auto av1C = FindBox(file, ipco.first + 8, ipco.second, "av1C");
  // The encoder's item location: version 0, four-byte offsets and lengths,
  // a base offset of four bytes or none, one item of one extent in mdat.
  const size_t l = iloc.first + 12;
  const uint8_t baseSize = uint8_t(file[l + 1]) >> 4;
  if (av1C.first == std::string::npos || file[iloc.first + 8] != 0 || uint8_t(file[l]) != 0x44 ||
      (baseSize != 0 && baseSize != 4) || file[l + 2] != 0 || file[l + 3] != 1) {
    return false;
  }
  const size_t base = baseSize ? Be32(file, l + 8) : 0, extent = l + 8 + baseSize + 2;
  const size_t dataAt = base + Be32(file, extent), dataBytes = Be32(file, extent + 4);
  // The extent must reach the exact end of mdat, because the new data is put in by cutting the
  // file off at `dataAt`.
  if (dataAt < mdat.first + 8 || dataAt + dataBytes != mdat.second) return false;
  // The data's OBUs, each with its size field; the sequence header (type 1)
  // changed or taken out.
  std::string data, header;
  for (size_t at = dataAt; at < dataAt + dataBytes;) {
    const uint8_t head = uint8_t(file[at]);
    // Without a size field the next OBU could not be found, and the extension bit would mean a
    // second header byte that is not handled here.
    if (!(head & 2) || (head & 4)) return false;
    size_t size = 0, p = at + 1;
    for (int shift = 0; p < mdat.second; shift += 7) {
      const uint8_t c = uint8_t(file[p++]);
      // Collects seven bits a byte, lowest first: AC 02 gives 44 + (2 << 7) = 300.
      size |= size_t(c & 0x7F) << shift;
      if (!(c & 0x80)) break;
    }
    if (p + size > mdat.second) return false;
    const std::string payload = file.substr(p, size);
    if ((head >> 3 & 15) == 1) {
      std::string changed;
      if (!RecodedSequenceHeader(payload, coding.codedWidth, coding.codedHeight, changed)) return false;
      header = Obu(head, changed);
      // With `inConfiguration` the changed header is left out of the data and goes into the av1C
      // box alone; otherwise the data alone holds it.
      if (!coding.inConfiguration) data += header;
    } else {
      data += Obu(head, payload);
    }
    at = p + size;
  }
  if (header.empty()) return false;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + size_t(i)] = char(v >> (24 - 8 * i));
  };
  // Patched in place before meta is rebuilt: WriteWithIprp copies the location box from `file`, so
  // it carries the new length along while moving the offset.
  put32(extent + 4, uint32_t(data.size()));
  file = file.substr(0, dataAt) + data;
  // The mdat box now runs to the end of the file, so its size is whatever follows its start.
  put32(mdat.first, uint32_t(file.size() - mdat.first));
  // The first four bytes of the av1C body are its fixed fields, which are kept; any sequence
  // header the encoder stored after them is replaced or dropped.
  const std::string configured =
      Box("av1C", file.substr(av1C.first + 8, 4) + (coding.inConfiguration ? header : std::string()));
  const std::string newIpco = Box("ipco", file.substr(ipco.first + 8, av1C.first - ipco.first - 8) + configured +
                                              file.substr(av1C.second, ipco.second - av1C.second));
  const std::string newIprp = Box("iprp", file.substr(iprp.first + 8, ipco.first - iprp.first - 8) + newIpco +
                                              file.substr(ipco.second, iprp.second - ipco.second));
  return WriteWithIprp(file, meta, iloc, iprp, newIprp, path);
}

bool WriteSharedTileHeicGrid(const std::string& path, const SharedTileGrid& grid) {
  // One tile through the encoder, whose decoder configuration and coded
  // data the grid's tiles then all name.
  std::vector<uint8_t> pixels(size_t(grid.tile) * grid.tile * 3);
  // A slower ramp that rises by one each four columns: column 10 is 2, 62, 122.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i / 3 % size_t(grid.tile) / 4 + i % 3 * 60);
  const std::string scratch = path + ".tile.heic";
  if (!WriteHeic(scratch, grid.tile, grid.tile, pixels)) return false;
  const std::string one = FileBytes(scratch);
  std::remove(scratch.c_str());
  const auto meta = FindBox(one, 0, one.size(), "meta");
  if (meta.first == std::string::npos) return false;
  const auto iloc = FindBox(one, meta.first + 12, meta.second, "iloc");
  const auto iprp = FindBox(one, meta.first + 12, meta.second, "iprp");
  if (iloc.first == std::string::npos || iprp.first == std::string::npos) return false;
  const auto ipco = FindBox(one, iprp.first + 8, iprp.second, "ipco");
  if (ipco.first == std::string::npos) return false;
  const auto hvcC = FindBox(one, ipco.first + 8, ipco.second, "hvcC");
  if (hvcC.first == std::string::npos) return false;
  // The encoder's item location: version 0, four-byte offsets and lengths,
  // a base offset of four bytes or none, one item of one extent.
  const size_t l = iloc.first + 12;
  const uint8_t baseSize = uint8_t(one[l + 1]) >> 4;
  if (one[iloc.first + 8] != 0 || uint8_t(one[l]) != 0x44 || (baseSize != 0 && baseSize != 4)) return false;
  const size_t base = baseSize ? Be32(one, l + 8) : 0, extent = l + 8 + baseSize + 2;
  const size_t dataAt = base + Be32(one, extent), dataBytes = Be32(one, extent + 4);
  if (dataAt + dataBytes > one.size()) return false;
  std::string coded = one.substr(dataAt, dataBytes);
  // Every tile item points at these same bytes, so cutting them to a third shortens all the tiles
  // alike.
  if (grid.cut) coded.resize(coded.size() / 3);

  if (grid.filler) {
    // A filler NAL unit (type 38) behind a four-byte length, as the
    // encoder's units are: its header, 0xFF bytes and the stop bit.
    Be nal;
    // The length counts the two header bytes, the filler and the stop byte: a filler of 5 gives 8.
    nal.U32(uint32_t(grid.filler + 3));
    nal.U8(38 << 1);
    nal.U8(1);
    coded += nal.b + std::string(grid.filler, '\xFF') + '\x80';
  }
  for (size_t unit = 0; unit < grid.fillerUnits; ++unit) {
    // An empty filler NAL unit: its header and the stop bit.
    coded += std::string("\x00\x00\x00\x03", 4) + char(38 << 1) + '\x01' + '\x80';
  }

  const bool overlay = !grid.overlay.empty();
  // A list of overlay places takes precedence, and the grid's rows and columns then play no part
  // in the tile count.
  const uint32_t tiles = overlay ? uint32_t(grid.overlay.size()) : uint32_t(grid.columns) * uint32_t(grid.rows);
  // Item 1 is the grid or overlay, 2 to tiles + 1 its tiles, the identity
  // item after them.
  const uint32_t identity = tiles + 2, items = tiles + 1 + (grid.wrapped ? 1 : 0);
  Be ftyp;
  ftyp.Type("heic");
  ftyp.U32(0);
  ftyp.Type("mif1");
  ftyp.Type("heic");
  Be hdlr;
  hdlr.U32(0);
  hdlr.U32(0);
  hdlr.Type("pict");
  for (int i = 0; i < 3; ++i) hdlr.U32(0);
  hdlr.U8(0);
  Be pitm;
  pitm.U32(0);
  pitm.U16(grid.wrapped ? identity : 1);
  Be iinf;
  iinf.U32(0);
  iinf.U16(items);
  for (uint32_t id = 1; id <= items; ++id) {
    Be infe;
    // Entry version 2 is the one that has a 16-bit item number followed by a four-character type.
    // The closing zero byte is an empty name.
    infe.U8(2);
    infe.U8(0);
    infe.U16(id == 1 && !grid.wrapped ? 0 : id == identity ? 0 : 1);  // all but the primary are hidden
    infe.U16(id);
    infe.U16(0);
    infe.Type(id == identity ? "iden" : id > 1 ? "hvc1" : overlay ? "iovl" : "grid");
    infe.U8(0);
    iinf.b += Box("infe", infe.b);
  }
  // Refers from item 1 to its tiles. The order matters: readers fill the grid row by row in it, or
  // pair it with the overlay's places.
  Be dimg;
  dimg.U16(1);
  dimg.U16(tiles);
  for (uint32_t id = 2; id <= tiles + 1; ++id) dimg.U16(id);
  Be iref;
  iref.U32(0);
  iref.b += Box("dimg", dimg.b);
  // The identity item is derived from item 1 alone, which makes the grid or overlay an input of
  // the primary image.
  if (grid.wrapped) {
    Be wraps;
    wraps.U16(identity);
    wraps.U16(1);
    wraps.U16(1);
    iref.b += Box("dimg", wraps.b);
  }
  Be ispeTile, ispeGrid;
  ispeTile.U32(0);
  // Zero in an override field means that the true size is stated; any other value is stated in its
  // place without touching the coded data.
  ispeTile.U32(uint32_t(grid.tileIspe ? grid.tileIspe : grid.tile));
  ispeTile.U32(uint32_t(grid.tileIspe ? grid.tileIspe : grid.tile));
  ispeGrid.U32(0);
  ispeGrid.U32(uint32_t(grid.ispeWidth ? grid.ispeWidth : grid.width));
  ispeGrid.U32(uint32_t(grid.ispeHeight ? grid.ispeHeight : grid.height));
  std::string tileHvcC;
  if (!ChangedHvcC(one.substr(hvcC.first, hvcC.second - hvcC.first), grid.tileSps, tileHvcC)) return false;
  Be ispeSecond;
  ispeSecond.U32(0);
  ispeSecond.U32(uint32_t(grid.secondTileIspe));
  ispeSecond.U32(uint32_t(grid.secondTileIspe));
  // The order here sets the numbers used in ipma below: 1 is the decoder configuration, 2 the tile
  // size, 3 the whole picture's size and 4 the tiles' second size when there is one.
  const std::string ipcoBody = tileHvcC + Box("ispe", ispeTile.b) + Box("ispe", ispeGrid.b) +
                               (grid.secondTileIspe ? Box("ispe", ispeSecond.b) : std::string());
  Be ipma;
  ipma.U32(0);
  ipma.U32(items);
  for (uint32_t id = 1; id <= items; ++id) {
    ipma.U16(id);
    if (id == 1 || id == identity) {
      ipma.U8(1);
      ipma.U8(3);
    } else {
      ipma.U8(grid.secondTileIspe ? 3 : 2);
      // The top bit marks the decoder configuration as essential: a reader that does not
      // understand it must not decode the item.
      ipma.U8(0x80 | 1);
      ipma.U8(2);
      if (grid.secondTileIspe) ipma.U8(4);
    }
  }
  const std::string iprpBox = Box("iprp", Box("ipco", ipcoBody) + Box("ipma", ipma.b));
  // The grid's descriptor: its rows and columns less one, its size; the
  // overlay's: its canvas fill value, its size and each tile's place, in
  // 32-bit fields.
  Be descriptor;
  descriptor.U8(0);
  if (overlay) {
    // Flag 1 selects 32-bit fields, which the size and places below are written in. The four
    // 16-bit values are the fill's red, green, blue and alpha, so 0xFFFF is opaque white.
    descriptor.U8(1);
    for (int i = 0; i < 4; ++i) descriptor.U16(0xFFFF);
    descriptor.U32(uint32_t(grid.width));
    descriptor.U32(uint32_t(grid.height));
    for (const auto& [x, y] : grid.overlay) {
      // A negative place keeps its two's complement bits: -8 becomes 0xFFFFFFF8.
      descriptor.U32(uint32_t(x));
      descriptor.U32(uint32_t(y));
    }
  } else {
    // Flag 0 selects 16-bit fields for the size. Rows and columns less one take a byte each, so
    // either can be 1 to 256.
    descriptor.U8(0);
    descriptor.U8(uint32_t(grid.rows - 1));
    descriptor.U8(uint32_t(grid.columns - 1));
    descriptor.U16(uint32_t(grid.width));
    descriptor.U16(uint32_t(grid.height));
  }
  // Extra bytes behind the descriptor. They are counted in item 1's extent and push the tile data
  // back, since both are worked out from this string's length.
  descriptor.b += std::string(grid.descriptorPadding, '\0');
  // The location box is sized before the offsets it holds are known; the
  // identity item has no extents.
  auto ilocBox = [&](uint32_t mdatData) {
    Be o;
    o.U32(0);
    // Four-byte offsets and lengths, and with the zero after it no base, so the offsets written
    // are plain file positions.
    o.U8(0x44);
    o.U8(0);
    o.U16(items);
    for (uint32_t id = 1; id <= items; ++id) {
      o.U16(id);
      o.U16(0);
      if (id == identity) {
        o.U16(0);
        continue;
      }
      o.U16(1);
      // Item 1 is at the start of mdat's data and the tiles share the one place behind it: with
      // data at 500 and an 8-byte descriptor, item 1 is at 500 and each tile at 508.
      o.U32(id == 1 ? mdatData : mdatData + uint32_t(descriptor.b.size()));
      o.U32(uint32_t(id == 1 ? descriptor.b.size() : coded.size()));
    }
    return Box("iloc", o.b);
  };
  auto metaBox = [&](uint32_t mdatData) {
    return Box("meta", std::string(4, '\0') + Box("hdlr", hdlr.b) + Box("pitm", pitm.b) + ilocBox(mdatData) +
                           Box("iinf", iinf.b) + Box("iref", iref.b) + iprpBox);
  };
  const std::string head = Box("ftyp", ftyp.b);
  // The meta box has the same size whatever offset it is given, as the fields are of fixed width.
  // A first build with 0 therefore measures it, and the second holds the real offsets. The 8 is
  // mdat's own header.
  const uint32_t mdatData = static_cast<uint32_t>(head.size() + metaBox(0).size() + 8);
  const std::string file = head + metaBox(mdatData) + Box("mdat", descriptor.b + coded);
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out);
}

}  // namespace image_testing
