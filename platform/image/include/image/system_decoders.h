// Decoding of the image files the framework has no reader for: HEIC
// through libheif and camera raw (CR2, CR3, DNG, NEF, ARW) through LibRaw,
// each decoded whole to 8-bit RGB. Sizes are checked before the decoders
// allocate for them; libheif keeps its own decoding limits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image {

struct DecodedImage {
  int64_t width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width × height × 3 bytes, rows top first
};

// True for the file names the system decoders take (by extension, any case).
bool IsHeifFile(const std::string& path);
bool IsCameraRawFile(const std::string& path);

// The decoded size only (HEIC: from the header; raw: as processing gives
// it). False when the file cannot be decoded.
bool SystemImageSize(const std::string& path, int64_t& width, int64_t& height);
// The whole image. False when the file cannot be decoded, its size fails
// CheckImageDimensions, or the decoder's image does not match the size it
// reported.
bool DecodeSystemImage(const std::string& path, DecodedImage& out);

}  // namespace image
