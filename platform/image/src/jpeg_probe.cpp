#include "image/jpeg_probe.h"

#include <cstring>
#include <map>
#include <vector>

#include "file_prefix.h"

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

}  // namespace

JpegInfo ProbeJpeg(const uint8_t* data, size_t size) {
  JpegInfo info;
  if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return info;
  bool sawFrame = false;
  uint8_t ids[3] = {0, 0, 0};
  // ICC chunks by sequence number; a count every chunk must repeat.
  std::map<int, std::pair<size_t, size_t>> chunks;
  int chunkCount = -1;
  bool chunksBad = false;

  size_t pos = 2;
  while (pos < size) {
    if (data[pos] != 0xFF) {
      ++pos;  // stray bytes between segments are skipped, as decoders do
      continue;
    }
    while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
    if (pos >= size) break;
    const uint8_t marker = data[pos++];
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no segment
    if (marker == 0xD9) {
      info.complete = true;
      break;
    }
    if (pos + 2 > size) break;
    const size_t length = static_cast<size_t>(Be16(data + pos));
    if (length < 2) break;
    const size_t body = pos + 2, end = pos + length;
    if (marker == 0xDA) {  // the first scan: the header is over
      info.complete = true;
      break;
    }
    if (end > size) break;
    const uint8_t* p = data + body;
    const size_t n = length - 2;
    if (IsFrameMarker(marker) && !sawFrame) {
      if (n < 6) break;
      info.height = Be16(p + 1);
      info.width = Be16(p + 3);
      info.components = p[5];
      if (n < 6 + 3 * static_cast<size_t>(info.components)) break;
      for (int c = 0; c < 3 && c < info.components; ++c) ids[c] = p[6 + 3 * c];
      sawFrame = true;
    } else if (marker == 0xE0 && n >= 14 && std::memcmp(p, "JFIF\0", 5) == 0) {
      info.jfif = true;
    } else if (marker == 0xEE && n >= 12 && std::memcmp(p, "Adobe", 5) == 0) {
      info.adobe = true;
      info.adobeTransform = p[11];
    } else if (marker == 0xE2 && n >= kIccHeaderBytes && std::memcmp(p, "ICC_PROFILE\0", 12) == 0) {
      const int seq = p[12], count = p[13];
      if (chunkCount < 0) chunkCount = count;
      if (count != chunkCount || seq < 1 || seq > count || chunks.count(seq)) chunksBad = true;
      else chunks[seq] = {body + kIccHeaderBytes, n - kIccHeaderBytes};
    }
    pos = end;
  }

  if (!sawFrame || info.width <= 0 || info.height <= 0 || info.components <= 0) {
    return JpegInfo{};
  }
  info.ok = true;
  info.colorSpace = ColorSpaceOf(info, ids);
  info.colorModel = ColorModelOf(info.colorSpace);
  if (chunkCount >= 0) {
    if (chunksBad || static_cast<int>(chunks.size()) != chunkCount) {
      info.profileRefused = true;
    } else {
      for (const auto& [seq, range] : chunks) info.profile.append(reinterpret_cast<const char*>(data + range.first), range.second);
    }
  }
  return info;
}

JpegInfo ProbeJpegFile(const std::string& path) {
  return ProbeFilePrefix<JpegInfo>(path, [](const uint8_t* d, size_t n) { return ProbeJpeg(d, n); });
}

}  // namespace image
