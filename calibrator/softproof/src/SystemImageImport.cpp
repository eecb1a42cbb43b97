/*
 * Reads the pixel size of HEIF and camera raw files, or decodes them into a picture. Both jobs
 * first pick the decoder's kind from the path, and a file of neither kind yields false before a
 * decoder is called. The decoding entry with the existence check hands on to the one that does the
 * work and reports failures through the host.
 */
#include "softproof/SystemImageImport.h"

#include "image/system_decoders.h"
#include "softproof/DecoderRun.h"
#include "texts/DunmorStrings.h"

namespace softproof {
namespace {

// The decoder of the file's kind, by its name.
bool KindOf(const fw::FolderItem& file, image::PictureKind& kind) {
  // HEIF is asked first, so it wins if both tests match; with no match, kind stays unset and must
  // not be read.
  if (image::IsHeifFile(file.Path())) kind = image::PictureKind::kHeif;
  else if (image::IsCameraRawFile(file.Path())) kind = image::PictureKind::kCameraRaw;
  else return false;
  return true;
}

}  // namespace

bool GetCoreImageInfo(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  width = height = 0;
  image::PictureKind kind;
  if (!file.IsValid() || !file.Exists() || !KindOf(file, kind)) return false;
  int64_t unused = 0;
  if (!DecoderInfo(file, kind, width, height, unused)) {
    // A failed call may have left partial sizes, so false comes with 0 by 0.
    width = height = 0;
    return false;
  }
  return true;
}

bool OpenCoreImage(const fw::FolderItem& file, PictureMBS& picture, const fw::FolderItem& backingFile,
                   std::string& profileData, int64_t useCode, bool& progressShown, const ImportHost& host) {
  // On this early return progressShown keeps the caller's value, since only OpenCoreImageHuge
  // resets it.
  if (!file.IsValid() || !file.Exists()) return false;
  return OpenCoreImageHuge(file, picture, backingFile, profileData, useCode, progressShown, host);
}

bool OpenCoreImageHuge(const fw::FolderItem& file, PictureMBS& picture, const fw::FolderItem& backingFile,
                       std::string& /*profileData*/, int64_t useCode, bool& progressShown, const ImportHost& host) {
  try {
    progressShown = false;
    image::PictureKind kind;
    if (!KindOf(file, kind)) return false;
    // A file the decoder cannot decode gives False without a word; no
    // buffer, or a decoder that failed, the import's message.
    const DecodeOutcome outcome = DecodeInProcess(file, kind, 0, picture, backingFile, useCode, host, {});
    if (outcome == DecodeOutcome::kOpened) return true;
    if (outcome == DecodeOutcome::kNoBuffer || outcome == DecodeOutcome::kFailed || outcome == DecodeOutcome::kTooSlow) {
      if (host.alert) host.alert(FailureMessage(outcome, DunmorStrings::kErrOpeningPNG()));
    }
    return false;
  } catch (...) {
    // An exception ends as a plain false, without an alert.
    return false;
  }
}

}  // namespace softproof
