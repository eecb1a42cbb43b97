// Writes small JPEG files for tests through libjpeg, in the colour spaces
// no ordinary writer offers (RGB, CMYK with and without the Adobe marker,
// YCCK) and with APP2 segments exactly as given, so that profile chunks can
// be split, reordered or made to lie.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_testing {

enum class JpegKind { kGrey, kRGB, kYCbCr, kCMYK, kCMYKWithoutAdobe, kYCCK };

struct JpegFile {
  int width = 0, height = 0;
  JpegKind kind = JpegKind::kYCbCr;
  // width × height × (1 for grey, 3 for RGB and YCbCr, 4 for the CMYK kinds)
  // bytes, rows top first; CMYK values as stored in the file.
  std::vector<uint8_t> samples;
  std::vector<std::string> app2;  // APP2 bodies written after the frame's markers
  int quality = 98;
  bool progressive = false;  // the library's simple progression of several scans
  bool arithmetic = false;   // arithmetic instead of Huffman coding
  bool optimize = false;     // Huffman tables made for the data (one-bit codes for a flat picture)
};

// Writes the file; false when it cannot be written.
bool WriteJpeg(const std::string& path, const JpegFile& file);

// The APP2 bodies that carry `profile` in `chunks` pieces ("ICC_PROFILE\0",
// sequence number from 1, count, bytes).
std::vector<std::string> IccChunks(const std::string& profile, int chunks);

// A smooth test pattern of width × height pixels with `components` bytes
// each; no two neighbouring pixels differ by much, so a lossy codec keeps
// every value near its source.
std::vector<uint8_t> Pattern(int width, int height, int components);

// A file of this size and kind holding Pattern's samples.
JpegFile PatternJpeg(int width, int height, JpegKind kind);

}  // namespace image_testing
