#include "softproof/PictureBuffers.h"

#include <cmath>

#include "image/dimensions.h"
#include "image/row_formats.h"

namespace softproof {

void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, PictureMBS& picture) {
  if (!image::CanAllocateImage(width, height, image::kFormatRGB)) {
    picture.reset();
    return;
  }
  picture = image::NewLargePicture(width, height, format);
}

void OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, PictureMBS& picture,
                            const fw::FolderItem& backingFile, bool testVMAlways) {
  if (!image::CheckImageDimensions(width, height)) {
    picture.reset();
    return;
  }
  if (!testVMAlways && image::CanAllocateImage(width, height, image::kFormatRGB)) {
    try {
      picture = image::NewLargePicture(width, height, format);
      return;
    } catch (const std::bad_alloc&) {
      // Memory ran short after all: the backing file takes it.
    }
  }
  picture = std::make_shared<image::LargePicture>(width, height, image::kBackingBlockBytes, backingFile.Path());
}

void FreePictureMBS(PictureMBS& picture) {
  if (!picture) return;
  picture->Close();
  picture.reset();
}

void FreePictureMBS(PictureMBS& picture, const fw::FolderItem& /*backingFile*/) { picture.reset(); }

void ConvertCMYKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count, bool inverted) {
  image::CmykToRgb(source, destination, count, inverted);
}

namespace {

uint8_t RoundClamp(double v) {
  const double r = std::round(v);
  return static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
}

}  // namespace

void ConvertYCCKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    const double y = source[4 * i], b1 = source[4 * i + 1], b2 = source[4 * i + 2];
    uint8_t* d = destination + 3 * i;
    d[0] = RoundClamp(y + 1.402 * b1 - 179.456);
    d[1] = RoundClamp(y - 0.34414 * b2 - 0.71414 * b1 + 135.45984);
    d[2] = RoundClamp(y + 1.772 * b2 - 226.816);
  }
}

void ExpandGrayPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count) {
  image::GreyToRgb(source, destination, count);
}

}  // namespace softproof
