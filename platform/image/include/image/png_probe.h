// A bounded walk over the chunks of a PNG file up to its image data: the
// header's size, bit depth and colour type, and the ICC profile of an iCCP
// chunk, inflated under a size cap. The header's and the profile's chunks
// have their CRCs checked; nothing is read past the bytes given. Over a
// file it reads by position the length and type at each chunk's start and
// skips the chunk's data by its length, but for the header's and the
// profile's, which is read in runs as it is inflated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace image {

// The largest embedded profile inflated: far above any real profile.
constexpr size_t kMaxProfileBytes = size_t{64} << 20;
// The longest iCCP chunk read: a name, two bytes and the longest zlib
// stream of a profile within the cap (stored, or coded at nine bits a byte
// at most, with room to spare). A longer one is refused unread.
constexpr uint64_t kMaxProfileChunkBytes = 82 + kMaxProfileBytes / 8 * 9 + (uint64_t{64} << 10);
// The most chunks walked before the image data, far above a real file's;
// a header that has more is refused (headerTooLong).
constexpr size_t kMaxHeaderChunks = 8192;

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
  // The walk stopped at its bound: nothing else is answered.
  bool headerTooLong = false;
};

PngInfo ProbePng(const uint8_t* data, size_t size);
// The same over a file, reading only the bytes of it the walk needs; ok
// false when the file cannot be read.
PngInfo ProbePngFile(const std::string& path);

}  // namespace image
