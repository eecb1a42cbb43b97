#include "image_testing/png_chunks.h"

#include <zlib.h>

#include <vector>

namespace image_testing {
namespace {

std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

}  // namespace

std::string InsertPngChunk(const std::string& png, const std::string& type, const std::string& body,
                           unsigned crcDelta) {
  const size_t afterHeader = 8 + 12 + 13;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  const std::string chunk = Be32(static_cast<uint32_t>(body.size())) + type + body + Be32(static_cast<uint32_t>(crc + crcDelta));
  return png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

std::string IccpBody(const std::string& profile) {
  uLongf size = compressBound(profile.size());
  std::vector<Bytef> out(size);
  compress(out.data(), &size, reinterpret_cast<const Bytef*>(profile.data()), profile.size());
  return std::string("test profile\0\0", 14) + std::string(out.begin(), out.begin() + size);
}

}  // namespace image_testing
