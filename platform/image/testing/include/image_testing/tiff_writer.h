// Writes a small TIFF of one strip by hand, for the depths, colour models
// and compression schemes ordinary writers do not offer (12-bit samples,
// CMYK, PackBits, Deflate) and with an ICC tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace image_testing {

struct TiffFile {
  int width = 0, height = 0;
  int bitsPerSample = 8;
  int samplesPerPixel = 3;
  int photometric = 2;           // 1 grey, 2 RGB, 5 CMYK
  std::vector<uint8_t> samples;  // the strip as stored (packed for depths under 8 bits and 12 bits)
  std::string profile;           // tag 34675 when not empty
  bool bigEndian = false;
  int compression = 1;  // 1 none; the scheme the samples are stored in (see CompressStrip)
  int sampleFormat = 0;            // tag 339 when not 0 (1 integers, 3 floating point)
  std::vector<uint16_t> depths;    // each sample's bits when not empty, in place of bitsPerSample
  std::vector<uint16_t> colourMap; // tag 320 when not empty: its red values, then green, then blue
  // With `rowsPerStrip` under the height (0: one strip), or with tiles of
  // tileSide² (0: strips), the image is in many strips or tiles that all
  // name the same bytes, `samples`.
  int rowsPerStrip = 0, tileSide = 0;
};

bool WriteTiff(const std::string& path, const TiffFile& file);

// Samples as a TIFF strip stores them under `compression`: PackBits (32773),
// each row of `rowBytes` coded on its own, or Deflate (8), the strip one
// zlib stream at the best compression; empty for any other scheme.
std::vector<uint8_t> CompressStrip(int compression, const std::vector<uint8_t>& raw, size_t rowBytes);

}  // namespace image_testing
