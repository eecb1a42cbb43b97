// A bounded walk over the markers of a JPEG file's header, up to its first
// scan: the frame's size and component count, the JFIF and Adobe markers
// that decide its colour space, and the ICC profile the file carries in
// APP2 "ICC_PROFILE" chunks. It reads nothing past the bytes it is given,
// follows no length past them, and never decodes pixels. Over a file it
// reads by position the few bytes at each segment's start and skips the
// rest by the segment's length; the profile's chunks (255 of at most
// 64 KB) are the most it copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace image {

// The colour models of the soft-proof imports, derived from the colour
// space the JPEG library would give the file.
enum JpegColorModel : int {
  kJpegUnknown = -1,
  kJpegGrey = 0,
  kJpegRGB = 1,
  kJpegYCbCr = 2,
  kJpegCMYK = 3,
  kJpegYCCK = 4,
};

// The walk's bounds, far above a real file's header: the markers before
// the first scan, and the stray and fill bytes between its segments. A
// header that passes either is refused (headerTooLong).
constexpr size_t kMaxHeaderSegments = 8192;
constexpr uint64_t kMaxBytesBetweenSegments = uint64_t{1} << 20;

struct JpegInfo {
  bool ok = false;        // a start-of-image marker and a frame header of a non-empty image were read
  bool complete = false;  // the walk reached the first scan (or the end of the image)
  int64_t width = 0, height = 0;
  int components = 0;
  // The JPEG library's colour-space number: 1 grey, 2 RGB, 3 YCbCr, 4 CMYK,
  // 5 YCCK, 0 unknown.
  int colorSpace = 0;
  int colorModel = kJpegUnknown;  // JpegColorModel
  bool jfif = false;
  bool adobe = false;
  int adobeTransform = -1;  // the Adobe marker's transform byte, -1 without one
  // The embedded ICC profile, its chunks joined in sequence order; empty
  // when the file has none or its chunks do not form one profile (a gap, a
  // duplicate sequence number, disagreeing counts): then profileRefused.
  std::string profile;
  bool profileRefused = false;
  // The walk stopped at one of its bounds: nothing else is answered.
  bool headerTooLong = false;
};

JpegInfo ProbeJpeg(const uint8_t* data, size_t size);
// The same over a file, reading only the bytes of it the walk needs; ok
// false when the file cannot be read.
JpegInfo ProbeJpegFile(const std::string& path);

}  // namespace image
