#include "softproof/JpegImport.h"

#include <optional>
#include <stdexcept>

#include "image/jpeg_probe.h"
#include "softproof/DecoderRun.h"
#include "texts/DunmorStrings.h"

namespace softproof {
namespace {

int64_t ColorModelOf(int colorSpace) { return colorSpace >= 1 && colorSpace <= 5 ? colorSpace - 1 : -1; }

void Release(PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode) {
  if (useCode == 1) FreePictureMBS(picture);
  else FreePictureMBS(picture, backingFile);
}

}  // namespace

bool GetJPEGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, int64_t& colorModel) {
  width = height = 0;
  colorModel = -1;
  if (!file.IsValid() || !file.Exists()) return false;
  // A header the library does not decode still gives its size: the import
  // refuses the file in its own words.
  int64_t colorSpace = 0;
  if (!DecoderInfo(file, image::PictureKind::kJpeg, width, height, colorSpace)) {
    width = height = 0;
    return false;
  }
  colorModel = ColorModelOf(static_cast<int>(colorSpace));
  return true;
}

bool OpenJPEG(const fw::FolderItem& file, JPEGImporterMBS& importer, int64_t colorModel, PictureMBS& picture,
              const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
              const ImportHost& host) {
  if (!file.IsValid() || !file.Exists()) return false;
  return OpenJPEGHuge(importer, file, colorModel, picture, backingFile, profileData, useCode, progressShown, host);
}

bool OpenJPEGHuge(JPEGImporterMBS& importer, const fw::FolderItem& file, int64_t colorModel, PictureMBS& picture,
                  const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
                  const ImportHost& host) {
  progressShown = false;
  std::optional<ProgressDecision> progress;
  try {
    if (!importer) throw std::invalid_argument("no importer");
    // The file is decoded in the decoder's process, which refuses a picture
    // of another colour model (no row of it could be stored) without a word,
    // the library does not decode, a header that declares more pixels than
    // the file's bytes could carry, a size that fails the check, and data
    // that ends or turns corrupt, in the first tenth of the rows (before the
    // buffer is asked for) or later. The first tenth counts to the progress
    // decision, as a TIFF's first band.
    const DecodeSteps steps = RowProgressSteps(progress, useCode, host, progressShown);
    const DecodeOutcome outcome =
        DecodeInProcess(file, image::PictureKind::kJpeg, colorModel, picture, backingFile, useCode, host, steps);
    if (progress) progress->End();
    if (outcome == DecodeOutcome::kOpened) {
      profileData = image::ProbeJpegFile(file.Path()).profile;
      return true;
    }
    Release(picture, backingFile, useCode);
    if (outcome != DecodeOutcome::kUnreadable && outcome != DecodeOutcome::kCancelled && host.alert) {
      host.alert(FailureMessage(outcome, DunmorStrings::kErrOpeningJPEG()));
    }
    return false;
  } catch (...) {
    // Whatever failed, a bar that went up comes down again; progressShown
    // stays True so that the caller restores its preview.
    if (progress) progress->End();
    return false;
  }
}

}  // namespace softproof
