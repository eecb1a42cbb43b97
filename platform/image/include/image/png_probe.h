// A bounded walk over the chunks of a PNG file up to its image data: the
// header's size, bit depth and colour type, and the ICC profile of an iCCP
// chunk, inflated under a size cap. Every chunk walked has its CRC checked;
// nothing is read past the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace image {

// The largest embedded profile inflated: far above any real profile.
constexpr size_t kMaxProfileBytes = size_t{64} << 20;

struct PngInfo {
  bool ok = false;        // the signature and a sound IHDR chunk were read
  bool complete = false;  // the walk reached the image data
  int64_t width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  bool interlaced = false;
  // The inflated profile of the first iCCP chunk (any later one is left
  // aside); empty when the file has none or its chunk is unsound (bad CRC,
  // a length past the file, data that does not inflate or inflates past
  // the cap): then profileRefused.
  std::string profile;
  bool profileRefused = false;
};

PngInfo ProbePng(const uint8_t* data, size_t size);
// The same over a file, reading only as much of it as its chunks before the
// image data take; ok false when the file cannot be read.
PngInfo ProbePngFile(const std::string& path);

}  // namespace image
