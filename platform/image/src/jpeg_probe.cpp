#include "image/jpeg_probe.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "header_bytes.h"

namespace image {
namespace {

constexpr size_t kIccHeaderBytes = 14;  // "ICC_PROFILE\0", sequence number, count

bool IsFrameMarker(uint8_t m) {
  // SOF0–SOF15 but DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

int Be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

// The colour space the JPEG library derives from the markers.
int ColorSpaceOf(const JpegInfo& info, const uint8_t ids[3]) {
  switch (info.components) {
    case 1:
      return 1;
    case 3:
      if (info.jfif) return 3;
      if (info.adobe) return info.adobeTransform == 0 ? 2 : 3;
      if (ids[0] == 'R' && ids[1] == 'G' && ids[2] == 'B') return 2;
      return 3;
    case 4:
      if (info.adobe) return info.adobeTransform == 0 ? 4 : 5;
      return 4;
    default:
      return 0;
  }
}

int ColorModelOf(int colorSpace) { return colorSpace >= 1 && colorSpace <= 5 ? colorSpace - 1 : kJpegUnknown; }

// The walk over the header, segment by segment: each segment's length is
// read and what lies in it is skipped unread but for the few bytes of the
// markers the answer needs; the profile's chunks are read last.
JpegInfo WalkJpeg(HeaderBytes& bytes) {
  JpegInfo info;
  const uint8_t* start = bytes.At(0, 4);
  if (!start || start[0] != 0xFF || start[1] != 0xD8) return info;
  const uint64_t size = bytes.Size();
  bool sawFrame = false;
  uint8_t ids[3] = {0, 0, 0};
  // ICC chunks by sequence number; a count every chunk must repeat.
  std::map<int, std::pair<uint64_t, size_t>> chunks;
  int chunkCount = -1;
  bool chunksBad = false;
  size_t markers = 0;
  uint64_t between = 0;  // stray and fill bytes skipped

  // Skips the bytes from `pos` on that are (fill) or are not (stray) 0xFF,
  // counting them; false at the file's end or once more than `most` bytes
  // have been skipped between segments.
  auto skip = [&](uint64_t& pos, bool fill, uint64_t most) {
    for (;;) {
      size_t got = 0;
      const uint8_t* run = bytes.Run(pos, HeaderBytes::kWindow, got);
      if (!run) return false;
      size_t n = 0;
      if (fill) {
        while (n < got && run[n] == 0xFF) ++n;
      } else {
        const void* ff = std::memchr(run, 0xFF, got);
        n = ff ? static_cast<size_t>(static_cast<const uint8_t*>(ff) - run) : got;
      }
      pos += n;
      between += n;
      if (between > most) {
        info.headerTooLong = true;
        return false;
      }
      if (n < got) return true;
    }
  };

  uint64_t pos = 2;
  while (pos < size) {
    // Stray bytes between segments are skipped, as decoders do, and the
    // fill bytes before a marker (the 0xFF that opens it counts as none).
    if (!skip(pos, false, kMaxBytesBetweenSegments) || !skip(pos, true, kMaxBytesBetweenSegments + 1)) break;
    --between;
    const uint8_t marker = bytes.At(pos, 1)[0];
    ++pos;
    if (++markers > kMaxHeaderSegments) {
      info.headerTooLong = true;
      break;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no segment
    if (marker == 0xD9) {
      info.complete = true;
      break;
    }
    const uint8_t* l = bytes.At(pos, 2);
    if (!l) break;
    const uint64_t length = static_cast<uint64_t>(Be16(l));
    if (length < 2) break;
    const uint64_t body = pos + 2, end = pos + length;
    if (marker == 0xDA) {  // the first scan: the header is over
      info.complete = true;
      break;
    }
    if (end > size) break;
    const size_t n = static_cast<size_t>(length - 2);
    if (IsFrameMarker(marker) && !sawFrame) {
      const uint8_t* p = n >= 6 ? bytes.At(body, 6) : nullptr;
      if (!p) break;
      info.height = Be16(p + 1);
      info.width = Be16(p + 3);
      info.components = p[5];
      if (n < 6 + 3 * static_cast<size_t>(info.components)) break;
      const int named = std::min(info.components, 3);
      p = bytes.At(body, 6 + 3 * static_cast<size_t>(named));
      if (!p) break;
      for (int c = 0; c < named; ++c) ids[c] = p[6 + 3 * c];
      sawFrame = true;
    } else if (marker == 0xE0 && n >= 14) {
      const uint8_t* p = bytes.At(body, 5);
      if (!p) break;
      if (std::memcmp(p, "JFIF\0", 5) == 0) info.jfif = true;
    } else if (marker == 0xEE && n >= 12) {
      const uint8_t* p = bytes.At(body, 12);
      if (!p) break;
      if (std::memcmp(p, "Adobe", 5) == 0) {
        info.adobe = true;
        info.adobeTransform = p[11];
      }
    } else if (marker == 0xE2 && n >= kIccHeaderBytes) {
      const uint8_t* p = bytes.At(body, kIccHeaderBytes);
      if (!p) break;
      if (std::memcmp(p, "ICC_PROFILE\0", 12) == 0) {
        const int seq = p[12], count = p[13];
        if (chunkCount < 0) chunkCount = count;
        if (count != chunkCount || seq < 1 || seq > count || chunks.count(seq)) chunksBad = true;
        else chunks[seq] = {body + kIccHeaderBytes, n - kIccHeaderBytes};
      }
    }
    pos = end;
  }

  if (info.headerTooLong || !sawFrame || info.width <= 0 || info.height <= 0 || info.components <= 0) {
    JpegInfo refused;
    refused.headerTooLong = info.headerTooLong;
    return refused;
  }
  info.ok = true;
  info.colorSpace = ColorSpaceOf(info, ids);
  info.colorModel = ColorModelOf(info.colorSpace);
  if (chunkCount >= 0) {
    if (chunksBad || static_cast<int>(chunks.size()) != chunkCount) {
      info.profileRefused = true;
    } else {
      size_t total = 0;
      for (const auto& [seq, range] : chunks) total += range.second;
      info.profile.reserve(total);
      for (const auto& [seq, range] : chunks) {
        if (!bytes.Append(range.first, range.second, info.profile)) {
          info.profile.clear();
          info.profileRefused = true;
          break;
        }
      }
    }
  }
  return info;
}

}  // namespace

JpegInfo ProbeJpeg(const uint8_t* data, size_t size) {
  HeaderBytes bytes(data, size);
  return WalkJpeg(bytes);
}

JpegInfo ProbeJpegFile(const std::string& path) { return WalkFile<JpegInfo>(path, WalkJpeg); }

}  // namespace image
