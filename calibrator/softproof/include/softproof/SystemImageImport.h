// Import of the images the framework has no reader for (HEIC photographs
// and camera-raw files), decoded whole by the system decoders of
// image/system_decoders.h and copied into a large-image buffer. No progress
// is shown, and no embedded profile is handed back: the profile text is
// left as the caller had it, so callers clear it before each import. The
// application object's members of the same names forward here.
#pragma once

#include <cstdint>
#include <string>

#include "fw/files.h"
#include "softproof/ImportProgress.h"
#include "softproof/PictureBuffers.h"

namespace softproof {

// The decoded size; False (0, 0) when the file is missing or cannot be
// decoded.
bool GetCoreImageInfo(const fw::FolderItem& file, int64_t& width, int64_t& height);
// False when the file is missing; else OpenCoreImageHuge.
bool OpenCoreImage(const fw::FolderItem& file, PictureMBS& picture, const fw::FolderItem& backingFile,
                   std::string& profileData, int64_t useCode, bool& progressShown, const ImportHost& host);
// Decodes the file and copies it into a new buffer (use code 1: in memory).
// False without an alert when it cannot be decoded or anything fails;
// "Error: allocating and opening a PNG." when no buffer can be made.
bool OpenCoreImageHuge(const fw::FolderItem& file, PictureMBS& picture, const fw::FolderItem& backingFile,
                       std::string& profileData, int64_t useCode, bool& progressShown, const ImportHost& host);

}  // namespace softproof
