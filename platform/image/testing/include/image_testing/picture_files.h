// Writes and reads ordinary picture files for tests through the framework's
// own image codecs: an RGB picture stored as PNG, TIFF or JPEG in one of the
// pixel layouts those files hold, and any such file read back as RGB rows,
// so that an import can be compared with what a common reader makes of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_testing {

// Width × height pixels of 8-bit red, green, blue, rows top first.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  RgbPicture() = default;
  RgbPicture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3) {}
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
};

// The pixel layout the picture is converted to before it is written.
enum class PixelLayout {
  kGrey8,     // 8-bit grey
  kRGB8,      // 8-bit RGB
  kRGBA16,    // 16-bit RGB with an opaque alpha channel
  kIndexed8,  // a palette of at most 256 colours
  kRGBX16,    // 16-bit RGB with an unused fourth channel
  kRGBA8,     // 8-bit RGB with an opaque alpha channel
};

const char* LayoutName(PixelLayout layout);

enum class FileFormat { kPNG, kTIFF, kJPEG, kLzwTIFF };  // kLzwTIFF: a TIFF of LZW-compressed strips

// The file's bytes; empty when the codec refuses. `quality` is for JPEG
// (0 to 100; -1 the codec's default).
std::string EncodePicture(const RgbPicture& picture, PixelLayout layout, FileFormat format, int quality = -1);

// Writes EncodePicture's bytes to `path`; false when nothing could be written.
bool SavePicture(const std::string& path, const RgbPicture& picture, PixelLayout layout, FileFormat format,
                 int quality = -1);

// The file decoded by the framework's codecs and converted to 8-bit RGB,
// rows top first; empty when it cannot be read.
std::vector<uint8_t> ReadRgbPixels(const std::string& path);

}  // namespace image_testing
