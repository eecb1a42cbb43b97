// Picture files of a few hundred bytes whose headers declare 20,000 × 20,000
// pixels (WebP, whose codec stops at 16,383, 16,000 × 16,000) while their
// data ends after the first rows: one TIFF for each compression scheme the
// TIFF import takes, written through libtiff as a real encoder writes them,
// and an arithmetic-coded JPEG. The data of each is a sound start of its
// scheme's stream, so that only its end tells it from a real picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_testing {

struct ShortPicture {
  std::string name;  // the scheme, for messages
  std::string path;  // the file written, ".tif" or ".jpg"
};

// Writes the files into `folder`; an empty list when one could not be made.
std::vector<ShortPicture> WriteShortPictures(const std::string& folder);

// A TIFF of `width` × `height` flat 8-bit grey (1-bit white for the CCITT
// schemes and JBIG) in one strip of `compression`, written through libtiff.
bool WriteTiffThroughLibtiff(const std::string& path, int width, int height, int compression);
// The same of flat samples: 0 grey (white for the CCITT schemes and JBIG).
bool WriteFlatTiffThroughLibtiff(const std::string& path, int width, int height, int compression);
// An uncompressed 8-bit RGB TIFF of `width` × `height`, one strip a row,
// as libtiff lays a file out: the strips first, the directory and its
// tables after them. Pixel (x, y) is RgbTiffPixel(x, y).
bool WriteRgbTiffThroughLibtiff(const std::string& path, int width, int height);
// The same in `compression`, as a BigTIFF when `big` (8-byte offsets).
bool WriteRgbTiffThroughLibtiff(const std::string& path, int width, int height, int compression, bool big);
// R = x, G = y, B = x + 2y, each modulo 256.
inline std::string RgbTiffPixel(int x, int y) {
  return {static_cast<char>(x & 0xFF), static_cast<char>(y & 0xFF), static_cast<char>((x + 2 * y) & 0xFF)};
}

}  // namespace image_testing
