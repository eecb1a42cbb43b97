// The decoding step the before-and-after panes share: the header reader and
// the decoder of the file's kind (TIFF, JPEG, PNG, or the system's decoder
// for HEIC and camera raw), the image's size from its header, the embedded
// ICC profile and which decoder read it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "fw/files.h"
#include "proofcore/ProofPane.h"
#include "softproof/ImportProgress.h"
#include "softproof/JpegImport.h"
#include "softproof/PictureBuffers.h"
#include "softproof/PngTiffImport.h"

namespace softproof {

struct DecodedProofImage {
  proofcore::ImageKind kind = proofcore::ImageKind::kUnknown;  // kUnknown: nothing was read
  bool read = false;                                           // the decoder answered True
  // From the header reader; 0 × 0 when the header did not read.
  int64_t width = 0, height = 0;
};

// Decodes `file` into `target` (mode 1 of the imports) and its ICC profile
// into `embeddedProfile`. A JPEG keeps its importer in `jpeg` and a PNG its
// reader in `png`; the other's (and both for the other kinds) are released.
// A file of no kind the panes read decodes nothing and touches nothing.
DecodedProofImage DecodeProofImage(const fw::FolderItem& file, PictureMBS& target, std::string& embeddedProfile,
                                   JPEGImporterMBS& jpeg, PNGReaderMBS& png, const ImportHost& host);

}  // namespace softproof
