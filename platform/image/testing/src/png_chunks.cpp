/*
 * Assembles PNG data by hand on top of zlib: a chunk inserted into an existing file, the body of
 * an iCCP chunk, and whole grey pictures. GreyPng compresses its scan lines as it makes them, so
 * the raw picture is never held in memory, and it can stop before the declared height is reached.
 */
#include "image_testing/png_chunks.h"

#include <zlib.h>

#include <vector>

namespace image_testing {
namespace {

std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

}  // namespace

std::string InsertPngChunk(const std::string& png, const std::string& type, const std::string& body,
                           unsigned crcDelta) {
  // The signature's 8 bytes, 12 for IHDR's length, type and CRC, and its 13-byte body: 33. A
  // shorter `png` makes substr throw.
  const size_t afterHeader = 8 + 12 + 13;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  // A `crcDelta` of 0 leaves the CRC right; any other value makes it wrong.
  const std::string chunk = Be32(static_cast<uint32_t>(body.size())) + type + body + Be32(static_cast<uint32_t>(crc + crcDelta));
  return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

std::string IccpBody(const std::string& profile) {
  uLongf size = compressBound(profile.size());
  std::vector<Bytef> out(size);
  compress(out.data(), &size, reinterpret_cast<const Bytef*>(profile.data()), profile.size());
  // The name's 12 characters, its closing zero and a zero for the deflate method make the 14
  // bytes.
  return std::string("test profile\0\0", 14) + std::string(out.begin(), out.begin() + size);
}

}  // namespace image_testing

namespace image_testing {
namespace {

std::string Chunk(const std::string& type, const std::string& body) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return Be32(static_cast<uint32_t>(body.size())) + type + body + Be32(static_cast<uint32_t>(crc));
}

}  // namespace

std::string GreyPng(int width, int height, int rows, bool interlaced) {
  // Adam7's passes: first column and row, column and row steps.
  struct Pass { int x0, y0, dx, dy; };
  const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8},
                                                                  {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2},
                                                                  {0, 1, 1, 2}}
                                              : std::vector<Pass>{{0, 0, 1, 1}};
  z_stream z{};
  deflateInit(&z, Z_BEST_SPEED);
  std::string data;
  std::vector<uint8_t> out(1 << 16);
  auto feed = [&](const std::vector<uint8_t>& in, int flush) {
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    // A full output buffer may mean that more is waiting, so deflate runs again until it leaves
    // some room.
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      data.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
  };
  int written = 0;
  std::vector<uint8_t> line;
  for (const Pass& p : passes) {
    // A pass with no columns has no lines, not even their filter bytes: a width of 4 skips the
    // second pass, which begins at column 4.
    if (p.x0 >= width) continue;
    // `rows` counts lines across all passes, and a negative value means no limit. An interlaced 8
    // × 8 picture has 15 lines; with `rows` 3 just the first three passes are written.
    for (int y = p.y0; y < height && (rows < 0 || written < rows); y += p.dy, ++written) {
      line.assign(1, 0);  // filter type None
      for (int x = p.x0; x < width; x += p.dx) line.push_back(static_cast<uint8_t>(x + 3 * y));
      feed(line, Z_NO_FLUSH);
    }
  }
  // The zlib stream is ended in full even when lines were held back, while the header still
  // declares the whole height.
  feed({}, Z_FINISH);
  deflateEnd(&z);
  std::string header = Be32(static_cast<uint32_t>(width)) + Be32(static_cast<uint32_t>(height));
  header += std::string{char(8), char(0), char(0), char(0), char(interlaced ? 1 : 0)};
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += Chunk("IHDR", header);
  png += Chunk("IDAT", data);
  png += Chunk("IEND", "");
  return png;
}

}  // namespace image_testing
