#include "image/png_probe.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "header_bytes.h"

namespace image {
namespace {

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The profile of an iCCP chunk of `length` bytes whose data begin at
// `body`: a name of 1 to 79 bytes, a NUL, compression method 0 and a zlib
// stream, inflated into at most kMaxProfileBytes while the chunk is read
// run by run, its CRC (the four bytes after it) checked on the way. False,
// with `out` empty, when the chunk is unsound: a bad CRC, no name, data
// that is damaged, ends before its end marker or inflates past the cap.
bool ReadProfile(HeaderBytes& bytes, uint64_t body, uint32_t length, std::string& out) {
  const uint8_t* head = bytes.At(body, std::min<size_t>(length, 80));
  if (!head) return false;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(head, 0, std::min<size_t>(length, 80)));
  if (!nul || nul == head || static_cast<size_t>(nul - head) + 2 > length || nul[1] != 0) return false;
  const uint64_t stream = body + static_cast<uint64_t>(nul - head) + 2;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>("iCCP"), 4);

  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::vector<uint8_t> buffer(65536);
  bool inflating = true, sound = true;
  for (uint64_t at = body, end = body + length; at < end && sound;) {
    size_t got = 0;
    const uint8_t* run =
        bytes.Run(at, static_cast<size_t>(std::min<uint64_t>(end - at, HeaderBytes::kLongestRun)), got);
    if (!run) {
      sound = false;
      break;
    }
    crc = crc32(crc, run, static_cast<uInt>(got));
    if (inflating && at + got > stream) {
      const uint64_t skip = at < stream ? stream - at : 0;
      z.next_in = const_cast<Bytef*>(run + skip);
      z.avail_in = static_cast<uInt>(got - skip);
      int rc = Z_OK;
      // Until this run's data are taken and no output is left waiting.
      while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0)) {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // the next run's data are needed
        const size_t made = buffer.size() - z.avail_out;
        if ((rc != Z_OK && rc != Z_STREAM_END) || out.size() + made > kMaxProfileBytes) {
          sound = false;
          break;
        }
        const bool sized = out.size() >= 4;
        out.append(reinterpret_cast<const char*>(buffer.data()), made);
        // Room for the size the profile's header gives, taken at once: a
        // sound profile is held once, not grown in copies. No more than the
        // cap, nor than the chunk's data inflate to at deflate's most (1032
        // bytes a byte).
        if (!sized && out.size() >= 4) {
          const uint64_t most = std::min<uint64_t>(kMaxProfileBytes, (body + length - stream) * 1032);
          out.reserve(
              static_cast<size_t>(std::min<uint64_t>(Be32(reinterpret_cast<const uint8_t*>(out.data())), most)));
        }
        if (rc == Z_STREAM_END) inflating = false;
      }
    }
    at += got;
  }
  inflateEnd(&z);
  // The stream ended before its end marker.
  if (inflating) sound = false;
  const uint8_t* stored = sound ? bytes.At(body + length, 4) : nullptr;
  if (!stored || Be32(stored) != crc) sound = false;
  if (!sound) out.clear();
  return sound;
}

// The walk over the chunks up to the image data: each chunk's length and
// type are read and its data skipped unread, but for the header's and the
// first profile's.
PngInfo WalkPng(HeaderBytes& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngInfo info;
  const uint8_t* signature = bytes.At(0, 8);
  if (!signature || std::memcmp(signature, kSignature, 8) != 0) return info;
  const uint64_t size = bytes.Size();
  uint64_t pos = 8;
  bool first = true, iccp = false;
  size_t walked = 0;
  while (pos + 12 <= size) {
    if (++walked > kMaxHeaderChunks) {
      PngInfo refused;
      refused.headerTooLong = true;
      return refused;
    }
    const uint8_t* head = bytes.At(pos, 8);
    if (!head) break;
    const uint32_t length = Be32(head);
    char type[4];
    std::memcpy(type, head + 4, 4);
    const bool isIccp = std::memcmp(type, "iCCP", 4) == 0;
    if (length > size - pos - 12) {
      if (isIccp) info.profileRefused = true;
      break;  // a length past the file
    }
    const uint64_t body = pos + 8;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return PngInfo{};
      const uint8_t* h = bytes.At(pos + 4, 4 + 13 + 4);
      if (!h || crc32(0, h, 4 + 13) != Be32(h + 4 + 13)) return PngInfo{};
      const uint8_t* p = h + 4;
      info.width = Be32(p);
      info.height = Be32(p + 4);
      info.bitDepth = p[8];
      info.colorType = p[9];
      info.interlaced = p[12] == 1;
      if (info.width == 0 || info.height == 0 || info.width > 0x7FFFFFFF || info.height > 0x7FFFFFFF) return PngInfo{};
      info.ok = true;
      first = false;
    } else if (isIccp && !iccp) {
      // A file has one profile at most: one after the first is left aside.
      // A chunk longer than any that holds a profile within the cap is
      // refused unread.
      iccp = true;
      if (length > kMaxProfileChunkBytes || !ReadProfile(bytes, body, length, info.profile)) {
        info.profile.clear();
        info.profileRefused = true;
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) {
      info.complete = true;  // iCCP comes before the image data
      break;
    }
    pos += 12 + uint64_t{length};
  }
  return info;
}

}  // namespace

PngInfo ProbePng(const uint8_t* data, size_t size) {
  HeaderBytes bytes(data, size);
  return WalkPng(bytes);
}

PngInfo ProbePngFile(const std::string& path) { return WalkFile<PngInfo>(path, WalkPng); }

}  // namespace image
