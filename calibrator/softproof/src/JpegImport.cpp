#include "softproof/JpegImport.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "image/dimensions.h"
#include "image/jpeg_probe.h"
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
  image::JpegDecoder importer;
  // A header the library does not decode still gives its size: the import
  // refuses the file in its own words.
  if (!importer.Open(file.Path()) && !importer.Unsupported()) return false;
  width = importer.Width();
  height = importer.Height();
  colorModel = ColorModelOf(importer.ColorSpace());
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
    auto refuse = [&] {
      if (progress) progress->End();
      Release(picture, backingFile, useCode);
      if (host.alert) host.alert(DunmorStrings::kErrOpeningJPEG());
      importer->Finish();
      return false;
    };
    // A picture the library does not decode (its header read, whatever the
    // colour model) is refused in the import's words.
    if (!importer->Open(file.Path())) {
      if (importer->Unsupported()) return refuse();
      importer->Finish();
      return false;
    }
    image::JpegOutput mode;
    switch (colorModel) {
      case 0: mode = image::JpegOutput::kGrey; break;
      case 1:
      case 2: mode = image::JpegOutput::kRGB; break;
      case 3:
      case 4: mode = image::JpegOutput::kCMYK; break;
      // No row of another colour model could be stored: an import that
      // claimed success would hand back an empty picture.
      default: importer->Finish(); return false;
    }
    // A header that declares more pixels than the file's bytes could carry
    // is refused before decoding starts, which for a file of several scans
    // already reads all of them.
    if (!importer->DataFits()) return refuse();
    if (!importer->Start(mode)) {
      importer->Finish();
      return false;
    }
    const image::JpegInfo info = image::ProbeJpegFile(file.Path());
    profileData = info.profile;
    // Files with the Adobe marker store CMYK inverted (255 − ink); the
    // library hands YCCK files over as such CMYK too.
    const bool inverted = info.adobe;

    const int64_t w = importer->Width(), h = importer->Height();
    // The header's size is checked before any memory or file is asked for it.
    if (!image::CheckImageDimensions(w, h)) return refuse();
    std::vector<uint8_t> rowBuffer;
    if (colorModel == 0 || colorModel == 3 || colorModel == 4) rowBuffer.resize(static_cast<size_t>(w) * 3);
    // A row as three-byte RGB: converted into the row buffer, or as it is.
    auto rgb = [&](const uint8_t* row) -> const uint8_t* {
      switch (colorModel) {
        case 0: ExpandGrayPixelsToRGBPixels(row, rowBuffer.data(), w); return rowBuffer.data();
        case 3:
        case 4: ConvertCMYKPixelsToRGBPixels(row, rowBuffer.data(), w, inverted); return rowBuffer.data();
        default: return row;
      }
    };
    // So is the first tenth of the rows, as for a TIFF: data that ends there
    // inside the first scan holds no picture, only the filler lines the
    // library would go on with.
    const size_t rowBytes = static_cast<size_t>(w) * 3;
    const int64_t firstRows = std::max<int64_t>(1, h / 10);
    // The first tenth counts to the progress decision, as a TIFF's first band.
    progress.emplace(ProgressDecision::ForRows(h, useCode, host.softProofDialog, progressShown));
    progress->Start();
    std::vector<uint8_t> band;
    band.reserve(static_cast<size_t>(firstRows) * rowBytes);  // reserved, not yet touched
    for (int64_t i = 0; i < firstRows; ++i) {
      const uint8_t* row = importer->ReadRow();
      if (!row) {
        if (importer->PrematureEnd()) return refuse();
        progress->End();
        Release(picture, backingFile, useCode);
        importer->Finish();
        return false;
      }
      if (importer->EndedInFirstScan() || importer->Damaged()) return refuse();
      const uint8_t* converted = rgb(row);
      band.insert(band.end(), converted, converted + rowBytes);
    }

    if (useCode == 1) {
      FreePictureMBS(picture);
      OpenAllocatePictureMBS(w, h, 1, picture);
    } else {
      FreePictureMBS(picture, backingFile);
      OpenAllocatePictureMBS(w, h, 1, picture, backingFile, host.testVMAlways);
    }
    if (!picture) return refuse();

    bool complete = true;
    for (int64_t i = 0; i < h; ++i) {
      if (i < firstRows) {
        picture->SetRowInFormat(i, image::kFormatRGB, band.data() + static_cast<size_t>(i) * rowBytes);
        if (i + 1 == firstRows) std::vector<uint8_t>().swap(band);
      } else {
        // A hole in the picture is no image, nor are the filler lines the
        // library goes on with once the data ended or turned corrupt.
        const uint8_t* row = importer->ReadRow();
        if (!row || importer->Damaged()) {
          complete = false;
          break;
        }
        picture->SetRowInFormat(i, image::kFormatRGB, rgb(row));
      }
      progress->AfterRow(i);
    }
    progress->End();
    if (!complete) return refuse();
    importer->Finish();
    return picture != nullptr;
  } catch (...) {
    // Whatever failed, a bar that went up comes down again; progressShown
    // stays True so that the caller restores its preview.
    if (progress) progress->End();
    if (importer) importer->Finish();
    return false;
  }
}

}  // namespace softproof
