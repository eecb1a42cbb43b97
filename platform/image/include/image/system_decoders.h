// Decoding of the image files the framework has no reader for: HEIC
// through libheif and camera raw (CR2, CR3, DNG, NEF, ARW) through LibRaw,
// each decoded whole to 8-bit RGB. Sizes, and the coded data against them,
// are checked before the decoders allocate for them; libheif keeps its own
// decoding limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace image {

// The decoded picture, handed over without a copy of the whole: either
// rows of width × 3 bytes (R, G, B), top first, `stride` bytes apart, in the
// decoder's own buffer, or, where the decoder keeps its picture in another
// layout, `fillRow`, which makes row y into a row of width × 3 bytes. `owner`
// keeps and frees what either reads.
struct DecodedImage {
  int64_t width = 0, height = 0;
  std::shared_ptr<const void> owner;
  const uint8_t* pixels = nullptr;
  size_t stride = 0;
  std::function<void(int64_t y, uint8_t* row)> fillRow;
  explicit operator bool() const { return pixels || fillRow; }
  // Row y: in the decoder's buffer, or made into `buffer` (width × 3 bytes).
  const uint8_t* Row(int64_t y, uint8_t* buffer) const {
    if (pixels) return pixels + static_cast<size_t>(y) * stride;
    fillRow(y, buffer);
    return buffer;
  }
};

// True for the file names the system decoders take (by extension, any case).
bool IsHeifFile(const std::string& path);
bool IsCameraRawFile(const std::string& path);

// The decoded size only (HEIC: from the header; raw: from the unpacked
// data, as processing will give it). False when the file cannot be decoded.
bool SystemImageSize(const std::string& path, int64_t& width, int64_t& height);
// The whole image. False when the file cannot be decoded, its size fails
// CheckImageDimensions, or the decoder's image does not match the size it
// reported.
bool DecodeSystemImage(const std::string& path, DecodedImage& out);

// The same for a file of the kind given, whatever its name (a decoder that
// reads the file through its descriptor). `sized`, when given, is told the
// size as SystemImageSize gives it once the decode has read it (HEIC: the
// header; raw: the unpacked data), before the pixels are made, so that the
// size is read once; false from it ends the decode.
enum class SystemKind { kHeif, kCameraRaw };
using SizeSeen = std::function<bool(int64_t width, int64_t height)>;
bool SystemImageSize(const std::string& path, SystemKind kind, int64_t& width, int64_t& height);
bool DecodeSystemImage(const std::string& path, SystemKind kind, DecodedImage& out, const SizeSeen& sized = nullptr);
// The same over an open file, read from its start (the descriptor stays
// the caller's).
bool SystemImageSize(int descriptor, SystemKind kind, int64_t& width, int64_t& height);
bool DecodeSystemImage(int descriptor, SystemKind kind, DecodedImage& out, const SizeSeen& sized = nullptr);

}  // namespace image
