#include "image_testing/system_writers.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "image_testing/jpeg_writer.h"

namespace image_testing {

bool WriteHeic(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
  heif_context* ctx = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_image* image = nullptr;
  bool ok = heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code == heif_error_Ok;
  if (ok) {
    heif_encoder_set_lossy_quality(encoder, 95);
    ok = heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image).code ==
             heif_error_Ok &&
         heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code == heif_error_Ok;
  }
  if (ok) {
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) std::memcpy(plane + y * stride, rgb.data() + size_t(y) * width * 3, size_t(width) * 3);
    ok = heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
         heif_context_write_to_file(ctx, path.c_str()).code == heif_error_Ok;
  }
  if (image) heif_image_release(image);
  if (encoder) heif_encoder_release(encoder);
  heif_context_free(ctx);
  return ok;
}

namespace {

struct Le {
  std::string b;
  void U16(uint32_t v) { b += char(v); b += char(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
};

}  // namespace

bool WriteDng(const std::string& path, int width, int height, double top, double bottom) {
  // Header, then the data blocks the directory points at, then the directory.
  Le o;
  o.b = "II";
  o.U16(42);
  o.U32(0);  // directory offset, filled in below
  auto at = [&] { return static_cast<uint32_t>(o.b.size()); };
  auto align = [&] { if (o.b.size() & 1) o.b += '\0'; };

  const uint32_t bpsAt = at();
  o.U16(16);
  const uint32_t makeAt = at();
  o.b += std::string("Tavrel Test Camera\0", 19);
  align();
  // XYZ (D65) to linear sRGB: the camera sees in sRGB primaries.
  const double matrix[9] = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570};
  const uint32_t matrixAt = at();
  for (double m : matrix) {
    o.U32(static_cast<uint32_t>(static_cast<int32_t>(m * 10000)));
    o.U32(10000);
  }
  const uint32_t neutralAt = at();
  for (int i = 0; i < 3; ++i) { o.U32(1); o.U32(1); }
  const uint32_t stripAt = at();
  for (int y = 0; y < height; ++y) {
    const uint32_t v = static_cast<uint32_t>((y < height / 2 ? top : bottom) * 65535 + 0.5);
    for (int x = 0; x < width; ++x) o.U16(v);
  }
  const uint32_t stripBytes = static_cast<uint32_t>(width) * height * 2;
  align();
  const uint32_t ifdAt = at();
  std::memcpy(&o.b[4], &ifdAt, 4);

  struct Entry { uint16_t tag, type; uint32_t count, value; };
  const Entry entries[] = {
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
      {33422, 1, 4, 0x02010100},          // CFAPattern R G G B
      {50706, 1, 4, 0x00000401},          // DNGVersion 1.4.0.0
      {50708, 2, 19, makeAt},             // UniqueCameraModel
      {50717, 3, 1, 65535},               // WhiteLevel
      {50721, 10, 9, matrixAt},           // ColorMatrix1
      {50728, 5, 3, neutralAt},           // AsShotNeutral
      {50778, 3, 1, 21},                  // CalibrationIlluminant1: D65
  };
  (void)bpsAt;
  o.U16(static_cast<uint32_t>(std::size(entries)));
  for (const Entry& e : entries) {
    o.U16(e.tag);
    o.U16(e.type);
    o.U32(e.count);
    if (e.type == 3 && e.count == 1) { o.U16(e.value); o.U16(0); }
    else o.U32(e.value);
  }
  o.U32(0);
  std::ofstream out(path, std::ios::binary);
  out.write(o.b.data(), static_cast<std::streamsize>(o.b.size()));
  return static_cast<bool>(out);
}

bool WriteLossyDng(const std::string& path, const LossyDng& dng) {
  const int across = (dng.width + dng.tile - 1) / dng.tile, down = (dng.height + dng.tile - 1) / dng.tile;
  // Each tile a baseline JPEG of its part of the picture, edge tiles
  // filled out with the picture's last column and row.
  std::vector<std::string> tiles;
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
          const int sx = std::min(tx * dng.tile + x, dng.width - 1), sy = std::min(ty * dng.tile + y, dng.height - 1);
          std::memcpy(&f.samples[(size_t(y) * dng.tile + x) * 3], &dng.rgb[(size_t(sy) * dng.width + sx) * 3], 3);
        }
      }
      if (!WriteJpeg(scratch, f)) return false;
      std::ifstream in(scratch, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
  o.b.append(dng.padding, '\0');
  std::vector<uint32_t> offsets, counts;
  for (const std::string& t : tiles) {
    offsets.push_back(at());
    counts.push_back(static_cast<uint32_t>(t.size()));
    o.b += t;
    align();
  }
  const uint32_t offsetsAt = at();
  for (uint32_t v : offsets) o.U32(v);
  const uint32_t countsAt = at();
  for (uint32_t v : counts) o.U32(v);
  const uint32_t ifdAt = at();
  std::memcpy(&o.b[4], &ifdAt, 4);
  const uint32_t n = static_cast<uint32_t>(tiles.size());
  struct Entry { uint16_t tag, type; uint32_t count, value; };
  const Entry entries[] = {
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
  o.U16(static_cast<uint32_t>(std::size(entries)));
  for (const Entry& e : entries) {
    o.U16(e.tag);
    o.U16(e.type);
    o.U32(e.count);
    if (e.type == 3 && e.count == 1) { o.U16(e.value); o.U16(0); }
    else o.U32(e.value);
  }
  o.U32(0);
  std::ofstream out(path, std::ios::binary);
  out.write(o.b.data(), static_cast<std::streamsize>(o.b.size()));
  return static_cast<bool>(out);
}

}  // namespace image_testing
