#include "image/png_probe.h"

#include <zlib.h>

#include <cstring>
#include <algorithm>
#include <vector>

#include "file_prefix.h"

namespace image {
namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Inflates a zlib stream into at most kMaxProfileBytes; false when the data
// is damaged, ends early or is larger.
bool Inflate(const uint8_t* data, size_t size, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  std::vector<uint8_t> buffer(65536);
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
    if (out.size() > kMaxProfileBytes) {
      rc = Z_MEM_ERROR;
      break;
    }
    if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      rc = Z_DATA_ERROR;  // the stream ended before its end marker
      break;
    }
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) out.clear();
  return rc == Z_STREAM_END;
}

}  // namespace

PngInfo ProbePng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngInfo info;
  if (!data || size < 8 || std::memcmp(data, kSignature, 8) != 0) return info;
  size_t pos = 8;
  bool first = true, iccp = false;
  while (pos + 12 <= size) {
    const uint32_t length = Be32(data + pos);
    const uint8_t* type = data + pos + 4;
    if (length > size - pos - 12) {
      if (std::memcmp(type, "iCCP", 4) == 0) info.profileRefused = true;
      break;  // a length past the file
    }
    const uint8_t* body = data + pos + 8;
    const bool crcOk = crc32(crc32(0, type, 4), body, length) == Be32(body + length);
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || !crcOk) return PngInfo{};
      info.width = Be32(body);
      info.height = Be32(body + 4);
      info.bitDepth = body[8];
      info.colorType = body[9];
      info.interlaced = body[12] == 1;
      if (info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFF || info.height > 0x7FFFFFFF) return PngInfo{};
      info.ok = true;
      first = false;
    } else if (std::memcmp(type, "iCCP", 4) == 0 && !iccp) {
      // A profile name of 1 to 79 bytes, a NUL, compression method 0, data.
      // A file has one profile at most: one after the first is left aside.
      iccp = true;
      const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(body, 0, std::min<size_t>(length, 80)));
      if (!crcOk || !nul || nul == body || static_cast<size_t>(nul - body) + 2 > length || nul[1] != 0 ||
          !Inflate(nul + 2, length - static_cast<size_t>(nul - body) - 2, info.profile)) {
        info.profile.clear();
        info.profileRefused = true;
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
      info.complete = true;  // iCCP comes before the image data
      break;
    }
    pos += 12 + length;
  }
  return info;
}

PngInfo ProbePngFile(const std::string& path) {
  return ProbeFilePrefix<PngInfo>(path, [](const uint8_t* d, size_t n) { return ProbePng(d, n); });
}

}  // namespace image
