#include "softproof/SystemImageImport.h"

#include <cstdint>
#include <vector>

#include "image/dimensions.h"
#include "image/system_decoders.h"
#include "texts/DunmorStrings.h"

namespace softproof {

bool GetCoreImageInfo(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (!file.IsValid() || !file.Exists()) return false;
  return image::SystemImageSize(file.Path(), width, height);
}

bool OpenCoreImage(const fw::FolderItem& file, PictureMBS& picture, const fw::FolderItem& backingFile,
                   std::string& profileData, int64_t useCode, bool& progressShown, const ImportHost& host) {
  if (!file.IsValid() || !file.Exists()) return false;
  return OpenCoreImageHuge(file, picture, backingFile, profileData, useCode, progressShown, host);
}

bool OpenCoreImageHuge(const fw::FolderItem& file, PictureMBS& picture, const fw::FolderItem& backingFile,
                       std::string& /*profileData*/, int64_t useCode, bool& progressShown, const ImportHost& host) {
  try {
    progressShown = false;
    image::DecodedImage decoded;
    if (!image::DecodeSystemImage(file.Path(), decoded)) return false;
    const int64_t w = decoded.width, h = decoded.height;
    if (useCode == 1) FreePictureMBS(picture);
    else FreePictureMBS(picture, backingFile);
    if (image::CheckImageDimensions(w, h)) {
      if (useCode == 1) OpenAllocatePictureMBS(w, h, 1, picture);
      else OpenAllocatePictureMBS(w, h, 1, picture, backingFile, host.testVMAlways);
    }
    if (!picture) {
      if (host.alert) host.alert(DunmorStrings::kErrOpeningPNG());
      return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int64_t y = 0; y < h; ++y) picture->SetRowInFormat(y, image::kFormatRGB, decoded.Row(y, row.data()));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace softproof
