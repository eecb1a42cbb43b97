/*
 * Reads an image file into the target picture, with the importer chosen by the kind derived from
 * the file's name. Each known kind is first asked for its size and then decoded, and the result
 * carries kind, size and success together. The JPEG and PNG readers belong to the caller: after a
 * known kind, only the reader of that kind is still set.
 */
#include "softproof/ProofImageDecode.h"

#include "softproof/DecoderRun.h"
#include "softproof/SystemImageImport.h"

namespace softproof {

DecodedProofImage DecodeProofImage(const fw::FolderItem& file, PictureMBS& target, std::string& embeddedProfile,
                                   JPEGImporterMBS& jpeg, PNGReaderMBS& png, const ImportHost& host) {
  DecodedProofImage out;
  out.kind = proofcore::KindOfImageFile(file.Name());
  const fw::FolderItem unusedBackingFile;
  bool progressShown = false;
  // The size look and the decode that follows it take one decoder.
  const LookThenDecode oneDecoder;
  switch (out.kind) {
    case proofcore::ImageKind::kTIFF: {
      bool fourSamples = false;
      GetTIFFInfo(file, out.width, out.height, fourSamples);
      TiffPictureMBS tiff;
      out.read = OpenTIFF(file, tiff, target, unusedBackingFile, embeddedProfile, 1, progressShown, host);
      jpeg.reset();
      png.reset();
      tiff.reset();  // closes the TIFF
      break;
    }
    case proofcore::ImageKind::kJPEG: {
      jpeg = std::make_shared<image::JpegDecoder>();
      // GetJPEGInfo fills this in and OpenJPEG takes it, so the size look has to come first.
      int64_t colourKind = -1;
      GetJPEGInfo(file, out.width, out.height, colourKind);
      out.read = OpenJPEG(file, jpeg, colourKind, target, unusedBackingFile, embeddedProfile, 1, progressShown, host);
      png.reset();
      break;
    }
    case proofcore::ImageKind::kPNG: {
      // The reader must exist before the call, because OpenPNG fails on a null one.
      png = std::make_shared<image::PngDecoder>();
      GetPNGInfo(file, out.width, out.height);
      out.read = OpenPNG(file, png, target, unusedBackingFile, embeddedProfile, 1, progressShown, host);
      jpeg.reset();
      break;
    }
    case proofcore::ImageKind::kSystem:
      GetCoreImageInfo(file, out.width, out.height);
      out.read = OpenCoreImage(file, target, unusedBackingFile, embeddedProfile, 1, progressShown, host);
      jpeg.reset();
      png.reset();
      break;
    // Nothing is opened, and the target, the profile text and both readers stay as the caller
    // passed them.
    case proofcore::ImageKind::kUnknown:
      break;
  }
  return out;
}

}  // namespace softproof
