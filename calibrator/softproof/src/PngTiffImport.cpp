#include "softproof/PngTiffImport.h"

#include <optional>
#include <stdexcept>

#include "image/png_probe.h"
#include "softproof/DecoderRun.h"
#include "softproof/HeaderCache.h"
#include "texts/DunmorStrings.h"

namespace softproof {
namespace {

bool Missing(const fw::FolderItem& file) { return !file.IsValid() || !file.Exists(); }

void Alert(const ImportHost& host, const std::string& text) {
  if (host.alert) host.alert(text);
}

void Release(PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode) {
  if (useCode == 1) FreePictureMBS(picture);
  else FreePictureMBS(picture, backingFile);
}

}  // namespace

bool GetPNGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (Missing(file)) return false;
  int64_t unused = 0;
  if (!DecoderInfo(file, image::PictureKind::kPng, width, height, unused)) {
    width = height = 0;
    return false;
  }
  return true;
}

bool OpenPNG(const fw::FolderItem& file, PNGReaderMBS& reader, PictureMBS& picture, const fw::FolderItem& backingFile,
             std::string& profileData, int64_t useCode, bool& progressShown, const ImportHost& host) {
  if (Missing(file)) return false;
  return OpenPNGHuge(reader, file, picture, backingFile, profileData, useCode, progressShown, host);
}

bool OpenPNGHuge(PNGReaderMBS& reader, const fw::FolderItem& file, PictureMBS& picture,
                 const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
                 const ImportHost& host) {
  progressShown = false;
  std::optional<ProgressDecision> progress;
  try {
    if (!reader) throw std::invalid_argument("no reader");
    // The file is decoded in the decoder's process: data refused before the
    // buffer is asked for (a size that fails the check, image data too short
    // for the declared pixels or ending in the first tenth of the rows) is
    // told; a row that fails later ends the import without a word. An
    // interlaced file's passes are merged into the buffer's own rows; its
    // progress follows the last pass.
    const DecodeSteps steps = RowProgressSteps(progress, useCode, host, progressShown);
    const DecodeOutcome outcome =
        DecodeInProcess(file, image::PictureKind::kPng, 0, picture, backingFile, useCode, host, steps);
    if (progress) progress->End();
    if (outcome == DecodeOutcome::kOpened) {
      // A file without a profile leaves none behind from the image before.
      profileData = image::ProbePngFile(file.Path()).profile;
      return true;
    }
    Release(picture, backingFile, useCode);
    if (outcome != DecodeOutcome::kUnreadable && outcome != DecodeOutcome::kCancelled) {
      Alert(host, FailureMessage(outcome, DunmorStrings::kErrOpeningPNG()));
    }
    return false;
  } catch (...) {
    if (progress) progress->End();
    return false;
  }
}

bool GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples) {
  int64_t photometric;
  return GetTIFFInfo(file, width, height, fourSamples, photometric);
}

bool GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples,
                 int64_t& photometric) {
  width = height = 0;
  fourSamples = false;
  photometric = -1;
  if (Missing(file)) return false;
  const image::TiffInfo info = CachedTiffProbe(file);
  if (!info.ok) return false;
  width = info.width;
  height = info.height;
  fourSamples = info.samplesPerPixel == 4;
  photometric = info.photometric;
  return true;
}

bool OpenTIFF(const fw::FolderItem& file, TiffPictureMBS& reader, PictureMBS& picture,
              const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown,
              const ImportHost& host) {
  reader.reset();
  if (Missing(file)) return false;
  auto opened = std::make_shared<TiffReader>();
  // A file changed since its directory was read is read and decoded once
  // more: a second change is a refusal.
  for (int look = 0;; ++look) {
    opened->info = CachedTiffProbe(file);
    opened->stale = false;
    if (!opened->info.ok) return false;
    reader = opened;
    if (!image::IsSupportedTiffDepth(opened->info)) {
      Alert(host, DunmorStrings::kErrTIFFBitDepth());
      return false;
    }
    // A directory that promises more pixels than the file carries is refused
    // before anything is asked of the large-image buffer for them.
    if (!opened->info.dataFits) {
      Alert(host, DunmorStrings::kErrReadingTIFFBands());
      return false;
    }
    opened->path = file.Path();
    const bool read = OpenTIFFHuge(reader, picture, backingFile, useCode, progressShown, host, look == 0);
    if (read && picture) break;
    if (!reader || !reader->stale || look > 0) return false;
  }
  profileData = reader->info.profile;
  return true;
}

bool OpenTIFFHuge(TiffPictureMBS& reader, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                  bool& progressShown, const ImportHost& host) {
  return OpenTIFFHuge(reader, picture, backingFile, useCode, progressShown, host, false);
}

bool OpenTIFFHuge(TiffPictureMBS& reader, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                  bool& progressShown, const ImportHost& host, bool mayLookAgain) {
  progressShown = false;
  if (!reader) return false;
  // Bands of a coding the TIFF library does not decode here cannot begin.
  if (!reader->info.codingKnown) {
    Alert(host, DunmorStrings::kErrReadingTIFFBands());
    Release(picture, backingFile, useCode);
    return false;
  }
  std::optional<ProgressDecision> progress;
  int64_t bandRows = 0, bands = 0, done = 0;
  DecodeSteps steps;
  // The checks above hold for the directory the probe read: a file whose
  // decoder reads another size is refused as well.
  steps.header = [&](int64_t w, int64_t h) {
    if (w != reader->info.width || h != reader->info.height) return false;
    if (w <= 0 || h <= 0) return true;  // refused by the decoder
    int64_t rest = 0;
    bandRows = h / 10;
    if (bandRows == 0) {
      bandRows = h;  // under ten rows: one band of all of them
      bands = 1;
    } else {
      bands = h / bandRows;
      rest = h % bandRows;
    }
    progress.emplace(bands, bandRows, rest, useCode, host.softProofDialog, progressShown);
    progress->Start();
    return true;
  };
  // The decoder reports each band once it is in the buffer: the decision
  // follows the first, and the bar steps with each of the ten. A decoder
  // that checks the whole data first reports that check in the same
  // bands: it is the first half of the bar, the rows the second.
  auto bandsIn = [&](int64_t rows, int64_t& passed) {
    for (; passed < bands && (passed + 1) * bandRows <= rows; ++passed) {
      progress->Step();
      if (passed == 0) progress->Decide();
    }
  };
  int64_t checked = -1;
  steps.checked = [&](int64_t rows) {
    if (!progress) return;
    if (checked < 0) {
      progress->CountTwoPasses();
      checked = 0;
    }
    bandsIn(rows, checked);
    if (checked == bands) progress->SecondPass();
  };
  steps.rows = [&](int64_t rows) { bandsIn(rows, done); };
  const fw::FolderItem file(reader->path);
  const DecodeOutcome outcome =
      DecodeInProcess(file, image::PictureKind::kTiff, 0, picture, backingFile, useCode, host, steps);
  if (progress) progress->End();
  switch (outcome) {
    case DecodeOutcome::kOpened: return picture != nullptr;
    case DecodeOutcome::kUnreadable:
    case DecodeOutcome::kCancelled: break;
    case DecodeOutcome::kTooLarge:
    case DecodeOutcome::kNoBuffer: Alert(host, DunmorStrings::kErrAllocatingTIFF()); break;
    case DecodeOutcome::kStale:
      if (mayLookAgain) {
        reader->stale = true;
        break;
      }
      [[fallthrough]];
    case DecodeOutcome::kData:
    case DecodeOutcome::kMismatch:
    case DecodeOutcome::kFailed: Alert(host, DunmorStrings::kErrReadingTIFFBands()); break;
    case DecodeOutcome::kTooSlow: Alert(host, FailureMessage(outcome, "")); break;
  }
  // Some bands may be stored already: a half image is no image.
  Release(picture, backingFile, useCode);
  if (outcome == DecodeOutcome::kUnreadable) reader.reset();
  return false;
}

}  // namespace softproof
