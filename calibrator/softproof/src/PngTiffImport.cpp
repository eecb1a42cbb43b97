#include "softproof/PngTiffImport.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "image/dimensions.h"
#include "image/png_probe.h"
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

// Releases the picture and makes a new one of w × h for the use code;
// false when none could be made.
bool Allocate(int64_t w, int64_t h, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
              const ImportHost& host) {
  Release(picture, backingFile, useCode);
  if (!image::CheckImageDimensions(w, h)) return false;
  if (useCode == 1) OpenAllocatePictureMBS(w, h, 1, picture);
  else OpenAllocatePictureMBS(w, h, 1, picture, backingFile, host.testVMAlways);
  return picture != nullptr;
}

}  // namespace

bool GetPNGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (Missing(file)) return false;
  image::PngDecoder reader;
  if (!reader.Open(file.Path())) return false;
  width = reader.Width();
  height = reader.Height();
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
    if (!reader->Open(file.Path())) return false;
    // A file without a profile leaves none behind from the image before.
    profileData = image::ProbePngFile(file.Path()).profile;
    const int64_t w = reader->Width(), h = reader->Height();
    // Data refused before the buffer is asked for is told; a row that fails
    // later ends the import without a word, the buffer released.
    auto fail = [&](bool tell) {
      if (progress) progress->End();
      Release(picture, backingFile, useCode);
      reader->Close();
      if (tell) Alert(host, DunmorStrings::kErrOpeningPNG());
      return false;
    };
    auto refuse = [&] { return fail(true); };
    // Image data too short for the declared pixels gets no buffer.
    if (!image::CheckImageDimensions(w, h) || !reader->DataFits()) return refuse();
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    progress.emplace(ProgressDecision::ForRows(h, useCode, host.softProofDialog, progressShown));
    progress->Start();
    if (reader->Passes() == 1) {
      // The first tenth of the rows is decoded before the buffer is asked
      // for, as for a TIFF: data that ends there never gets one.
      const int64_t firstRows = std::max<int64_t>(1, h / 10);
      // Grown with the rows decoded: data that ends early takes no more.
      std::vector<uint8_t> band;
      band.reserve(static_cast<size_t>(firstRows) * rowBytes);  // reserved, not yet touched
      for (int64_t i = 0; i < firstRows; ++i) {
        const uint8_t* row = reader->ReadRow();
        if (!row) return refuse();
        band.insert(band.end(), row, row + rowBytes);
      }
      if (!Allocate(w, h, picture, backingFile, useCode, host)) return refuse();
      for (int64_t i = 0; i < h; ++i) {
        const uint8_t* row = i < firstRows ? band.data() + static_cast<size_t>(i) * rowBytes : reader->ReadRow();
        if (!row) return fail(false);
        picture->SetRowInFormat(i, image::kFormatRGBA, row);
        if (i + 1 == firstRows) std::vector<uint8_t>().swap(band);
        progress->AfterRow(i);
      }
    } else {
      // An interlaced file's passes are merged into the picture's own rows:
      // one row of memory besides the buffer.
      if (!Allocate(w, h, picture, backingFile, useCode, host)) return refuse();
      for (int pass = 0; pass < reader->Passes(); ++pass) {
        for (int64_t i = 0; i < h; ++i) {
          std::string row = picture->RowInFormat(i, image::kFormatRGBA);
          if (row.size() != rowBytes || !reader->MergePassRow(reinterpret_cast<uint8_t*>(row.data()))) {
            return fail(false);
          }
          picture->SetRowInFormat(i, image::kFormatRGBA, reinterpret_cast<const uint8_t*>(row.data()));
          if (pass + 1 == reader->Passes()) progress->AfterRow(i);
        }
      }
    }
    progress->End();
    return picture != nullptr;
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
  const image::TiffInfo info = image::ProbeTiffFile(file.Path());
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
  opened->info = image::ProbeTiffFile(file.Path());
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
  if (!reader->reader.Open(file.Path())) {
    reader.reset();
    return false;
  }
  // The checks above hold for the directory the probe read: a file whose
  // decoder reads another size is refused as well.
  if (reader->reader.Width() != opened->info.width || reader->reader.Height() != opened->info.height) {
    Alert(host, DunmorStrings::kErrReadingTIFFBands());
    return false;
  }
  if (!OpenTIFFHuge(reader, picture, backingFile, useCode, progressShown, host)) return false;
  if (!picture) return false;
  profileData = reader->info.profile;
  return true;
}

bool OpenTIFFHuge(TiffPictureMBS& reader, PictureMBS& picture, const fw::FolderItem& backingFile, int64_t useCode,
                  bool& progressShown, const ImportHost& host) {
  progressShown = false;
  if (!reader) return false;
  const int64_t w = reader->reader.Width(), h = reader->reader.Height();
  int64_t bandRows = h / 10, bands = 0, rest = 0;
  if (bandRows == 0) {
    bandRows = h;  // under ten rows: one band of all of them
    bands = 1;
  } else {
    bands = h / bandRows;
    rest = h % bandRows;
  }
  if (w <= 0 || h <= 0) {
    Alert(host, DunmorStrings::kErrReadingTIFFBands());
    return false;
  }
  if (!image::CheckImageDimensions(w, h)) {
    Release(picture, backingFile, useCode);
    Alert(host, DunmorStrings::kErrAllocatingTIFF());
    return false;
  }
  ProgressDecision progress(bands, bandRows, rest, useCode, host.softProofDialog, progressShown);
  std::vector<uint8_t> band;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  // Stores the band's n rows as rows [top, top + n) of the image.
  auto store = [&](int64_t top, int64_t n) {
    for (int64_t i = 0; i < n; ++i) picture->SetRowInFormat(top + i, image::kFormatRGBA, band.data() + i * rowBytes);
  };
  // Reads and stores rows [top, top + n); false when the band fails.
  auto readBand = [&](int64_t top, int64_t n) {
    if (!reader->reader.ReadBand(top, n, band)) return false;
    store(top, n);
    return true;
  };
  progress.Start();
  // The first band is decoded before the large-image buffer is asked for:
  // data that does not decode never gets one.
  bool ok = reader->reader.ReadBand(0, bandRows, band);
  if (ok && !Allocate(w, h, picture, backingFile, useCode, host)) {
    progress.End();
    Alert(host, DunmorStrings::kErrAllocatingTIFF());
    return false;
  }
  for (int64_t j = 0; ok && j < bands; ++j) {
    if (j == 1) progress.Decide();
    if (j == 0) store(0, bandRows);
    else ok = readBand(j * bandRows, bandRows);
    if (ok) progress.Step();
  }
  if (ok && rest > 0) ok = readBand(bands * bandRows, rest);
  progress.End();
  if (!ok) {
    // Some bands may be stored already: a half image is no image.
    Release(picture, backingFile, useCode);
    Alert(host, DunmorStrings::kErrReadingTIFFBands());
    return false;
  }
  return picture != nullptr;
}

}  // namespace softproof
