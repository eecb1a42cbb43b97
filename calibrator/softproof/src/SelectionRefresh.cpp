// The soft-proof window's selection refresh: the selected row's image read
// through the importer of its type, the window's derived state reset, and
// the list navigation around it.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fw/fontmetrics.h"
#include "fw/format.h"
#include "fw/graphemes.h"
#include "fw/graphics.h"
#include "fw/painting.h"
#include "prefs/FileTypes.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "proofcore/ProofPane.h"
#include "softproof/DecoderRun.h"
#include "softproof/JpegImport.h"
#include "softproof/PngTiffImport.h"
#include "softproof/SoftProofDialog.h"
#include "softproof/SystemImageImport.h"
#include "texts/DunmorStrings.h"
#include "utf8/utf8.h"

namespace {

using ImageType = proofcore::ImageKind;

ImageType TypeOf(const fw::FolderItem& file) { return proofcore::KindOfImageFile(file.Name()); }

// What the image name's label keeps free of text beside its edges.
constexpr double kImageNameMargin = 8;

// `name` + `tail` when `fits` takes it; else the name shortened in its
// middle with one ellipsis, as many of its characters kept as `fits` takes,
// alternately from its end and its start, so that its start and its end
// (a file's extension) stay readable. The tail is always whole.
std::string ShortenedToFit(const std::string& name, const std::string& tail,
                           const std::function<bool(const std::string&)>& fits) {
  if (fits(name + tail)) return name + tail;
  const std::vector<std::string> characters = fw::GraphemeClusters(name);
  auto shortened = [&](size_t kept) {
    const size_t end = kept / 2, start = kept - end;
    std::string text;
    for (size_t i = 0; i < start; ++i) text += characters[i];
    text += "\xE2\x80\xA6";
    for (size_t i = characters.size() - end; i < characters.size(); ++i) text += characters[i];
    return text + tail;
  };
  size_t low = 0, high = characters.size();
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (fits(shortened(mid))) low = mid;
    else high = mid - 1;
  }
  return shortened(low);
}

// Whether the wrapping label shows `text` whole in `lines` lines, its last
// `tail` bytes (kept unbroken) whole on its last line. The lines are the
// label's own, as it breaks them at its width (after blanks, a path's
// separators, hyphens, an ellipsis); a run it cannot break, wider than the
// label, would be cut at its edge.
bool FitsWrapped(const fw::Label& label, const std::string& text, size_t tail, int lines) {
  const std::vector<std::string> shown = label.WrappedLines(text, tail);
  if (shown.empty() || shown.size() > static_cast<size_t>(lines)) return false;
  size_t before = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    std::string line = shown[i];
    // Blanks that end a line take no room on it.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (fw::CurrentFontMetrics().TextWidth(line, label.TextFont()) > label.Width()) return false;
    if (i + 1 < shown.size()) before += shown[i].size();
  }
  return before + std::min(tail, text.size()) <= text.size();
}

}  // namespace

bool SoftProofDialog::ReadImageHeader(const fw::FolderItem& file, int64_t& width, int64_t& height,
                                      int64_t& jpegModel) {
  switch (TypeOf(file)) {
    case ImageType::kTIFF: {
      bool four = false;
      return softproof::GetTIFFInfo(file, width, height, four);
    }
    case ImageType::kJPEG: return softproof::GetJPEGInfo(file, width, height, jpegModel);
    case ImageType::kPNG: return softproof::GetPNGInfo(file, width, height);
    case ImageType::kSystem: return softproof::GetCoreImageInfo(file, width, height);
    case ImageType::kUnknown: break;
  }
  return false;
}

bool SoftProofDialog::HeaderGivesSize(const fw::FolderItem& file) {
  int64_t width = 0, height = 0, jpegModel = -1;
  // A size of 0 or less is a failed header read too.
  return ReadImageHeader(file, width, height, jpegModel) && width > 0 && height > 0;
}

void SoftProofDialog::FileListBox_Change() {
  const int row = FileListBox()->ListIndex();
  if (row >= 0 && row != fLastIndex) RefreshUIFromSelection(false);
}

void SoftProofDialog::EndDecodeUnderWay() {
  // Every read of the row the window leaves ends: its size look, its
  // decode, and the size read of the row under the pointer.
  if (fDecodeUnderWay) fDecodeUnderWay->End();
  if (fHoverRead) fHoverRead->End();
  // A close ends an add's checks as well.
  if (fAddChecks && *fStopImports) fAddChecks->End();
}

void SoftProofDialog::RefreshUIFromSelection(bool restore) {
  if (fRefreshingUI || fDecodeUnderWay) {
    // Called from the events of the refresh under way: its reads end now,
    // and this one runs once it has returned.
    EndDecodeUnderWay();
    fRefreshAgain = true;
    fRefreshAgainRestore = restore;
    return;
  }
  RefreshOnce(restore);
  while (fRefreshAgain && !*fStopImports) {
    fRefreshAgain = false;
    RefreshOnce(fRefreshAgainRestore);
  }
  fRefreshAgain = false;
}

void SoftProofDialog::RefreshOnce(bool restore) {
  proofcore::ShiftKeyTimer* timer = ShiftTimer();
  bool timerPaused = false;
  const bool timerWasEnabled = timer && timer->Enabled();
  auto close = [&] {
    if (timerPaused && timer) timer->SetEnabled(timerWasEnabled);
    fRefreshingUI = false;
    fIsBlackingOutPreviews = false;
  };

  int64_t row = FileListBox()->ListIndex();
  const int64_t count = static_cast<int64_t>(fListRecordArray.size());
  if (row < 0) {
    if (fLastIndex < 0) return close();
    row = fLastIndex;
    // A row the list no longer has is no file: told below, not selected.
    if (row < count && row < FileListBox()->RowCount()) {
      fLastIndex = row;  // so that the change handler starts no second refresh
      FileListBox()->SetListIndex(static_cast<int>(row));
    }
  }
  fw::FolderItem file;
  if (row >= 0 && row < count) file = fListRecordArray[static_cast<size_t>(row)]->imageFileFolderItem;
  fLastIndex = row;
  if (!file.IsValid() || !file.Exists()) {
    Alert(DunmorStrings::kErrUnableToOpen());
    return close();
  }

  // A row that cannot be shown is told over nothing of the row that was
  // left: the canvas paints no picture and the name line is empty at once,
  // before a box takes the events (a refusal that comes before any event
  // has run would else stand over the last row's picture and name).
  auto showNothingOfTheRowLeft = [this] {
    fIsBlackingOutPreviews = true;
    ImageName()->SetText("");
    const bool now = !fw::Painting();
    ImageName()->Refresh(now);
    OurSoftProofCanvas()->Refresh(now);
  };
  // An add that selects its last image tells it with the others it could
  // not open, in one message.
  auto tellUnopened = [&] {
    showNothingOfTheRowLeft();
    if (fUnopenedOfAdd) fUnopenedOfAdd->push_back(file.Name());
    else Alert(DunmorStrings::kErrUnableToOpen());
  };

  const double megabytes = static_cast<double>(file.Length()) / 1000000.0;
  const ImageType type = TypeOf(file);
  // The refresh's reads, from its size look on, are the import the window
  // waits for: another choice ends them at once. The look and the decode
  // after it take one decoder, held to the size the look told.
  const auto underWay = std::make_shared<softproof::DecodeUnderWay>();
  fDecodeUnderWay = underWay;
  struct Waiting {
    std::shared_ptr<softproof::DecodeUnderWay>& slot;
    const std::shared_ptr<softproof::DecodeUnderWay>& mine;
    ~Waiting() {
      if (slot == mine) slot.reset();
    }
  } waiting{fDecodeUnderWay, underWay};
  if (fHoverRead) fHoverRead->End();
  const softproof::LookThenDecode oneDecoder(underWay);
  int64_t width = 0, height = 0, jpegModel = -1;
  const bool read = ReadImageHeader(file, width, height, jpegModel);
  // Ended because another row, an add, a clear or a close took its place:
  // nothing of it is told.
  if (underWay->Ended()) return close();
  // A size of 0 or less is a failed header read too.
  if (!read || width <= 0 || height <= 0) {
    tellUnopened();
    DeSelect();
    return close();
  }
  if (timer) {
    timer->SetEnabled(false);
    timerPaused = true;
  }
  auto dimensions = [megabytes](int64_t w, int64_t h) {
    return std::to_string(w) + " x " + std::to_string(h) + " " + DunmorStrings::kPixels() + ", " +
           fw::Format(megabytes, "###.0") + " MB";
  };
  const std::string dim = dimensions(width, height);
  ShowImageControls(true);
  const double ratio = static_cast<double>(width) / static_cast<double>(height);
  if (std::abs(ratio - fLastImageRatio) > 0.05) fIsBlackingOutPreviews = true;
  DoSetupInitialScaling(width, height, restore);
  const std::string previousName = fImageName, previousDim = fImageDim;
  fImageName = OneLineName(file.Name());
  fImageDim = dim;
  fRefreshingUI = true;
  fOriginalImageMBS.reset();
  // The label goes with the picture it named: a message of the import (a
  // damaged file) never stands under the previous image's name while the
  // canvas has no image any more.
  ImageName()->SetText("");
  if (!fOriginalImageVMFile.IsValid()) {
    const fw::FolderItem prefs =
        PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
    if (prefs.IsValid()) fOriginalImageVMFile = prefs.Child("SoftProof VM");
  }

  // The importers tell some failures themselves; the refresh tells the rest.
  bool importerAlerted = false;
  softproof::ImportHost host;
  host.alert = [this, &importerAlerted, &file, &showNothingOfTheRowLeft](const std::string& message) {
    importerAlerted = true;
    showNothingOfTheRowLeft();
    if (!fUnopenedOfAdd) return Alert(message);
    // Told with the others of the add, in its one message.
    fUnopenedOfAdd->push_back(file.Name());
    fImporterMessageOfAdd = message;
  };
  host.softProofDialog = this;
  host.stopImports = fStopImports;
  host.underWay = underWay;
  // Every import starts without a profile, so that one that carries none
  // (or whose importer reads none) never inherits the previous image's.
  fEmbeddedProfile.clear();
  bool progressShown = false, opened = false;
  fIsTIFF = fIsJPEG = fIsPNG = fIsCoreImage = false;
  switch (type) {
    case ImageType::kTIFF: {
      softproof::TiffPictureMBS tiff;
      opened = fIsTIFF = softproof::OpenTIFF(file, tiff, fOriginalImageMBS, fOriginalImageVMFile, fEmbeddedProfile, 0,
                                             progressShown, host);
      fJPEGImporter.reset();
      fPNGReader.reset();
      break;
    }
    case ImageType::kPNG:
      fPNGReader = std::make_shared<image::PngDecoder>();
      opened = fIsPNG = softproof::OpenPNG(file, fPNGReader, fOriginalImageMBS, fOriginalImageVMFile,
                                           fEmbeddedProfile, 0, progressShown, host);
      break;
    case ImageType::kSystem:
      opened = fIsCoreImage = softproof::OpenCoreImage(file, fOriginalImageMBS, fOriginalImageVMFile,
                                                       fEmbeddedProfile, 0, progressShown, host);
      fJPEGImporter.reset();
      fPNGReader.reset();
      break;
    case ImageType::kJPEG:
      fJPEGImporter = std::make_shared<image::JpegDecoder>();
      opened = fIsJPEG = softproof::OpenJPEG(file, fJPEGImporter, jpegModel, fOriginalImageMBS, fOriginalImageVMFile,
                                             fEmbeddedProfile, 0, progressShown, host);
      fPNGReader.reset();
      break;
    case ImageType::kUnknown: break;
  }
  if (progressShown) SetPreviewVisibility(true, false);
  if (underWay->Ended()) {
    // Ended because the window no longer waits for it: another row, an
    // add, a clear or a reset took its place. Nothing of it is told or
    // kept; what took its place decides what is shown.
    fEmbeddedProfile.clear();
    fImageName = previousName;
    fImageDim = previousDim;
    return close();
  }
  if (!opened) {
    // Nothing of the failed image stays, and the previous one is gone too.
    fImageName = previousName;
    fImageDim = previousDim;
    fEmbeddedProfile.clear();
    // An import the window's closing ended is no image that failed.
    if (!importerAlerted && !*fStopImports) tellUnopened();
    DeSelect();
    fOriginalImageFolderItem = fw::FolderItem();
    return close();
  }
  // A file changed since its header was read (written through a shared
  // map, which leaves its times) is told by the size of the picture it gave.
  if (fOriginalImageMBS && (fOriginalImageMBS->Width() != width || fOriginalImageMBS->Height() != height)) {
    width = fOriginalImageMBS->Width();
    height = fOriginalImageMBS->Height();
    fImageDim = dimensions(width, height);
    DoSetupInitialScaling(width, height, restore);
  }
  fIsBlackingOutPreviews = false;
  DoPrepareConversionTransform();
  DoUpdatePreview();
  fOriginalImageFolderItem = file;
  ShowFullscreenButton(true);
  UpdateImageName();
  // The line under the list, when it tells a file's details, names the row
  // shown now, not the one that was left.
  if (FullName()->Alignment() == fw::TextAlignment::Default && fLastMouseListIndex != row) {
    ShowHoverText(file, true, width, height);
    fLastMouseListIndex = row;
  }
  close();
}

namespace {

// What the details line tells after a file's path: its pixel size when it
// was read, and its size in decimal megabytes.
std::string HoverDetails(const fw::FolderItem& file, bool read, int64_t width, int64_t height) {
  const double megabytes = static_cast<double>(file.Length()) / 1000000.0;
  const std::string dims =
      read ? std::to_string(width) + "x" + std::to_string(height) + " " + DunmorStrings::kPixels() + ", " : "";
  return " (" + dims + fw::Format(megabytes, "###.0") + " MB)";
}

}  // namespace

void SoftProofDialog::ShowHoverText(const fw::FolderItem& file, bool read, int64_t width, int64_t height) {
  // The details line is a few lines under the list: a path too long for
  // them is shortened in its middle as the name line's name is, so that the
  // file's name keeps its end and the size stays whole on the last line.
  fw::Label& label = *FullName();
  const fw::Font font = label.TextFont();
  const int lines = std::max(1, static_cast<int>(label.Height() / fw::CurrentFontMetrics().LineHeight(font)));
  const std::string details = HoverDetails(file, read, width, height);
  // The size breaks no line: the blank before it may.
  const size_t size = details.size() - std::min(details.size(), details.find_first_not_of(' '));
  label.SetText(ShortenedToFit(OneLineName(file.Path()), details,
                               [&](const std::string& text) { return FitsWrapped(label, text, size, lines); }),
                size);
}

std::string SoftProofDialog::OneLineName(const std::string& name) { return utf8::OneLine(name); }

void SoftProofDialog::FileListBox_Open() {
  FileListBox()->SetHeading(0, DunmorStrings::kName());
}

bool SoftProofDialog::FileListBox_CellBackgroundPaint(fw::Graphics& g, int row, int) {
  g.SetDrawingColor(row % 2 == 0 ? fw::RGB(0xFF, 0xFF, 0xFF) : fw::RGB(0xF3, 0xF6, 0xFA));
  g.FillRectangle(0, 0, g.Width(), g.Height());
  return false;  // the list draws its selection over it
}

void SoftProofDialog::FileListBox_MouseMove(int x, int y) {
  if (y == fLastMouseListY) return;
  auto record = [&](int64_t row) {
    fLastMouseListIndex = row;
    fLastMouseListX = x;
    fLastMouseListY = y;
  };
  const int row = FileListBox()->RowFromXY(x, y);
  if (row < 0 || !HasImageFolderItems() || row >= static_cast<int>(fListRecordArray.size())) {
    ShowNumImages();
    return record(row);
  }
  const fw::FolderItem file = fListRecordArray[static_cast<size_t>(row)]->imageFileFolderItem;
  if (!file.IsValid() || !file.Exists()) return record(row);
  int64_t width = 0, height = 0, model = -1;
  bool read = false;
  {
    // The size read of the row under the pointer is none of a refresh's
    // looks, and ends when a row is chosen or the pointer moves on: what
    // the label then tells is theirs.
    if (fHoverRead) fHoverRead->End();
    const auto hover = std::make_shared<softproof::DecodeUnderWay>();
    fHoverRead = hover;
    {
      const softproof::LookThenDecode ownLook(hover);
      read = ReadImageHeader(file, width, height, model);
    }
    if (fHoverRead == hover) fHoverRead.reset();
    if (hover->Ended()) return;
  }
  fw::Label& label = *FullName();
  if (label.Alignment() != fw::TextAlignment::Default) {
    label.SetAlignment(fw::TextAlignment::Default);
    label.SetMultiline(true);
    label.SetFontSize(11);
    label.SetHeight(55);
  }
  ShowHoverText(file, read, width, height);
  record(row);
}

// Entering the list needs nothing: the hover shows once the pointer moves.
void SoftProofDialog::FileListBox_MouseEnter() {}

void SoftProofDialog::FileListBox_MouseExit() { DoClearMouseListTracking(); }

void SoftProofDialog::SelectNextItem() {
  SoftProofListbox& list = *FileListBox();
  const int row = list.ListIndex();
  if (row >= 0 && row < list.RowCount() - 1) list.SetListIndex(row + 1);
}

void SoftProofDialog::SelectPreviousItem() {
  SoftProofListbox& list = *FileListBox();
  const int row = list.ListIndex();
  if (row >= 0) list.SetListIndex(row - 1);
}

void SoftProofDialog::UpdateImageName() {
  // The label shows one line above the canvas: a name too long for it is
  // shortened in its middle, so that its start, its extension and the whole
  // size line stay readable.
  fw::Label& label = *ImageName();
  fw::FontMetrics& metrics = fw::CurrentFontMetrics();
  const fw::Font font = label.TextFont();
  const double room = static_cast<double>(label.Width()) - kImageNameMargin;
  label.SetText(ShortenedToFit(fImageName, ", " + fImageDim,
                               [&](const std::string& text) { return metrics.TextWidth(text, font) <= room; }));
  label.Refresh(true);
}
