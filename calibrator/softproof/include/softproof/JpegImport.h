// JPEG import for soft proofing: the header's size and colour model, and the
// import itself, scan line by scan line into a large-image buffer, grey and
// CMYK rows converted to RGB on the way, with the ICC profile the file
// carries handed back and the soft-proof window's progress shown when the
// import is slow. The application object's members of the same names
// forward here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fw/files.h"
#include "image/jpeg_decoder.h"
#include "softproof/ImportProgress.h"
#include "softproof/PictureBuffers.h"

namespace softproof {

// The importer a caller makes for each image and hands to OpenJPEG.
using JPEGImporterMBS = std::shared_ptr<image::JpegDecoder>;

// Width, height and colour model (0 grey, 1 RGB, 2 YCbCr, 3 CMYK, 4 YCCK,
// −1 anything else) from the header; False (0, 0, −1) when the file is
// missing or its header cannot be read.
bool GetJPEGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, int64_t& colorModel);

// False when the file is missing; else OpenJPEGHuge.
bool OpenJPEG(const fw::FolderItem& file, JPEGImporterMBS& importer, int64_t colorModel, PictureMBS& picture,
              const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
              const ImportHost& host);

// Decodes the file into a new buffer of its size (use code 1: in memory
// only, no progress; else possibly file-backed, with progress in the host's
// soft-proof window). True when the buffer holds the image. An image too
// large, a buffer that cannot be made, and a file that declares more pixels
// than its bytes could carry (too short for its size, or data that ends
// before the first line) are told with "Error: allocating and opening a
// JPEG.", the last before any buffer is asked for; a colour model the
// import cannot store and a scan line the decoder does not deliver give
// False, the buffer released; a file that ends later still gives True.
bool OpenJPEGHuge(JPEGImporterMBS& importer, const fw::FolderItem& file, int64_t colorModel, PictureMBS& picture,
                  const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
                  const ImportHost& host);

}  // namespace softproof
