// The soft-proof window's image list: the acceptance test, adding files and
// folders (dropped or chosen), rebuilding the rows, the skipped-image
// warning, clearing, and the crop file that carries a zoomed view across a
// working-space change.

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "fw/cursor.h"
#include "fw/dialogs.h"
#include "fw/events.h"
#include "fw/text.h"
#include "image/system_decoders.h"
#include "proofcore/ProofPane.h"
#include "prefs/FileTypes.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "softproof/DecoderRun.h"
#include "softproof/HeaderCache.h"
#include "softproof/JpegImport.h"
#include "softproof/PngTiffImport.h"
#include "softproof/SoftProofDialog.h"
#include "proofviews/MyOpenDialogMBS.h"
#include "proofviews/SoftProofDrops.h"
#include "texts/DunmorStrings.h"
#include "texts/QVN_21_Strings.h"
#include "texts/Vask3_10_Strings.h"

namespace {

// TIFF photometric interpretations: separated (inks) and the three Lab codings.
constexpr int64_t kSeparated = 5, kCIELab = 8, kICCLab = 9, kITULab = 10;

std::string Replaced(std::string text, std::string_view what, std::string_view with) {
  fw::ReplaceAll(text, what, with);
  return text;
}

// Whether the file a path names exists: a link whose target is gone names
// none.
bool Exists(const fw::FolderItem& file) {
  struct stat st {};
  return file.IsValid() && ::stat(file.Path().c_str(), &st) == 0;
}

// A folder's identity on its device, so that a link back into the walk is
// recognised whatever path leads to it.
bool Identity(const fw::FolderItem& folder, std::pair<uint64_t, uint64_t>& id) {
  struct stat st {};
  if (::stat(folder.Path().c_str(), &st) != 0) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

// One message for the images of an add that cannot be opened: each named,
// one a line, the first kMaxNamesTold of them.
constexpr size_t kMaxNamesTold = 10;

std::string UnopenedImagesMessage(const std::vector<std::string>& names) {
  if (names.size() == 1) return "Error: couldn't open the image \"" + names.front() + "\".";
  std::string text = "Error: couldn't open " + std::to_string(names.size()) + " images:";
  for (size_t i = 0; i < names.size() && i < kMaxNamesTold; ++i) text += "\n" + names[i];
  if (names.size() > kMaxNamesTold) text += "\n(and " + std::to_string(names.size() - kMaxNamesTold) + " more)";
  return text;
}

// The decoder that looks at a file's size and checks its data from its
// start: none for a TIFF, whose header is read here and judged before its
// decoder starts, nor for a file of no kind a decoder reads.
std::optional<image::PictureKind> CheckedInDecoder(const fw::FolderItem& file) {
  switch (proofcore::KindOfImageFile(file.Name())) {
    case proofcore::ImageKind::kJPEG: return image::PictureKind::kJpeg;
    case proofcore::ImageKind::kPNG: return image::PictureKind::kPng;
    case proofcore::ImageKind::kSystem:
      if (image::IsHeifFile(file.Path())) return image::PictureKind::kHeif;
      if (image::IsCameraRawFile(file.Path())) return image::PictureKind::kCameraRaw;
      return std::nullopt;
    case proofcore::ImageKind::kTIFF:
    case proofcore::ImageKind::kUnknown: break;
  }
  return std::nullopt;
}

// Whether the image decodes through to its last row, as its import would
// read it: a sound header over data that ends early or is corrupt is no
// image. One row (a band for a TIFF) is held at a time.
bool DecodesToLastRow(const fw::FolderItem& file, const std::shared_ptr<const bool>& stop) {
  if (proofcore::KindOfImageFile(file.Name()) == proofcore::ImageKind::kTIFF) {
    const image::TiffInfo info = softproof::CachedTiffProbe(file);
    if (!info.ok || !info.dataFits || !info.codingKnown || !image::IsSupportedTiffDepth(info)) return false;
    return softproof::DecodesToLastRowInProcess(file, image::PictureKind::kTiff, stop);
  }
  const std::optional<image::PictureKind> kind = CheckedInDecoder(file);
  return kind && softproof::DecodesToLastRowInProcess(file, *kind, stop);
}

template <class T>
void AppendLittleEndian(std::string& out, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big)
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
  out.append(reinterpret_cast<const char*>(bytes), sizeof(T));
}

}  // namespace

bool SoftProofDialog::UseThisFile(const fw::FolderItem& file, bool& isTIFF, bool& isJPEG, bool& isPNG, bool& isHEIC,
                                  bool& isRAW, bool& isCMYK, bool& isLab) {
  isTIFF = isJPEG = isPNG = isHEIC = isRAW = isCMYK = isLab = false;
  if (!file.IsValid() || file.IsFolder()) return false;
  const std::string name = file.Name();
  if (FileTypeImages::ImageJpeg().Accepts(name)) {
    isJPEG = true;
    int64_t w = 0, h = 0, model = -1;
    softproof::GetJPEGInfo(file, w, h, model);
    if (model > 2) {  // 3 CMYK, 4 YCCK
      isCMYK = true;
      return false;
    }
    return true;
  }
  if (FileTypeImages::ImageTiff().Accepts(name)) {
    isTIFF = true;
    int64_t w = 0, h = 0, photometric = -1;
    bool four = false;
    if (!softproof::GetTIFFInfo(file, w, h, four, photometric)) return true;
    // Only separated (ink) images are CMYK; four samples of RGB with alpha
    // are taken. Lab codings are refused as Lab.
    if (photometric == kSeparated) {
      isCMYK = true;
      return false;
    }
    if (photometric == kCIELab || photometric == kICCLab || photometric == kITULab) {
      isLab = true;
      return false;
    }
    return true;
  }
  if (FileTypeImages::ImagePNG().Accepts(name)) return isPNG = true;
  if (FileTypeImages::ImageHEIC().Accepts(name)) return isHEIC = true;
  if (FileTypeImages::ImageRAW().Accepts(name)) return isRAW = true;
  return false;
}

void SoftProofDialog::AddFileToRecordArray(const fw::FolderItem& file) {
  if (!Exists(file)) return;
  bool tiff, jpeg, png, heic, raw, cmyk, lab;
  if (UseThisFile(file, tiff, jpeg, png, heic, raw, cmyk, lab)) {
    fAllRecordArray.push_back(std::make_shared<SoftProofItemRecord>(file, false, false, fw::Picture(), "", ""));
    if (fAddChecks) fAddChecks->Listed(file, CheckedInDecoder(file));
    return;
  }
  if (cmyk) ++fNumCMYKSkipped;
  if (lab) ++fNumLabSkipped;
}

void SoftProofDialog::AddFolderItem(const fw::FolderItem& item) {
  if (!item.IsValid() || !item.Exists()) return;
  if (!item.IsFolder()) {
    AddFileToRecordArray(item);
    return;
  }
  if (!fIncludeSubfolders) {
    AddFolderToRecordArray(item);
    return;
  }
  // Depth first with an explicit stack: a sub-folder's images land where it
  // stands among its siblings. Each folder is entered once, by its device
  // and inode, so links that lead back into the walk end it.
  std::set<std::pair<uint64_t, uint64_t>> visited;
  struct Frame {
    std::vector<fw::FolderItem> entries;
    size_t next = 0;
  };
  std::vector<Frame> stack;
  auto enter = [&](const fw::FolderItem& folder) {
    std::pair<uint64_t, uint64_t> id;
    if (!Identity(folder, id) || !visited.insert(id).second) return;
    stack.push_back(Frame{folder.Children(), 0});
  };
  enter(item);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.entries.size()) {
      stack.pop_back();
      continue;
    }
    const fw::FolderItem entry = top.entries[top.next++];
    if (entry.IsFolder()) enter(entry);  // may reallocate the stack: `top` is not used after this
    else AddFileToRecordArray(entry);
  }
}

void SoftProofDialog::AddFolderToRecordArray(const fw::FolderItem& folder) {
  if (!folder.IsValid() || !folder.IsFolder()) return;
  for (const fw::FolderItem& entry : folder.Children()) {
    if (!Exists(entry) || entry.IsFolder()) continue;  // sub-folders are passed over, not counted
    AddFileToRecordArray(entry);
  }
}

void SoftProofDialog::DoFilterFileList(const std::string& selectName) {
  if (fAllRecordArray.empty()) return;
  DeSelect();
  OurSoftProofCanvas()->Refresh(false);
  SoftProofListbox& list = *FileListBox();
  list.RemoveAllRows();
  list.Refresh(false);
  fListRecordArray.clear();
  for (const auto& record : fAllRecordArray) {
    fListRecordArray.push_back(std::make_shared<SoftProofItemRecord>(
        record->imageFileFolderItem, record->isCalibrated, record->isEZImagePrep, fw::Picture(), "", ""));
    list.AddRow("  " + OneLineName(record->imageFileFolderItem.Name()));
  }
  if (!selectName.empty()) {
    for (int i = static_cast<int>(fListRecordArray.size()) - 1; i >= 0; --i) {
      if (fw::EqualsIgnoringCase(fListRecordArray[static_cast<size_t>(i)]->imageFileFolderItem.Name(), selectName)) {
        list.SetListIndex(i);
        break;
      }
    }
  }
  DoSetFileListDisplay(list.RowCount());
  // The count under the list follows every change of the list, also while
  // a message about the add is up.
  ShowNumImages();
}

bool SoftProofDialog::AddItemsToList(const std::vector<fw::FolderItem>& items) {
  if (std::none_of(items.begin(), items.end(), [](const fw::FolderItem& item) { return item.IsValid(); }))
    return false;
  // The add decides what is shown: a decode under way ends now.
  EndDecodeUnderWay();
  const int selected = FileListBox()->ListIndex();
  const size_t before = fAllRecordArray.size();
  DeSelect();
  // The wait cursor shows for the whole add, over every control (the
  // canvas and the list show cursors of their own) and whatever the
  // pointer's moves set meanwhile; the window's own cursor it replaced
  // comes back before any message of the add, and also when the add throws.
  struct Waiting {
    SoftProofDialog& window;
    const fw::MouseCursor remembered;
    bool shown = true;
    void Restore() {
      window.SetCursor(remembered);
      if (shown) fw::EndWaitCursor();
      shown = false;
    }
    ~Waiting() { Restore(); }
  } waiting{*this, Cursor()};
  fw::ShowWaitCursor();
  SetCursor(fw::MouseCursor::Wait);
  // The new images that cannot be opened, before the last one: that one is
  // selected below, and its selection finds out. A header that reads is
  // not enough: the data must decode to the last row. Each file is checked
  // as soon as the walk has listed the next one, in the decoder of the
  // walk's look at it, several at once.
  softproof::AddChecks checks(fStopImports, [this](const fw::FolderItem& file) {
    return HeaderGivesSize(file) && DecodesToLastRow(file, fStopImports);
  });
  std::vector<std::string> unopened;
  {
    // Given back also when the walk or a check throws.
    struct Checking {
      softproof::AddChecks*& slot;
      softproof::AddChecks* was;
      ~Checking() { slot = was; }
    } checking{fAddChecks, fAddChecks};
    fAddChecks = &checks;
    for (const fw::FolderItem& item : items)
      if (item.IsValid()) AddFolderItem(item);
    unopened = checks.Unopened();
  }
  // A window closed during the checks shows and tells nothing more.
  if (*fStopImports) {
    waiting.Restore();
    return true;
  }
  DoFilterFileList("");
  // The newest image is shown. An add that took nothing new gives back the
  // row that was shown, and never loads the last row again: an image that
  // does not open is told once, when it is added.
  if (fAllRecordArray.size() > before) {
    const size_t earlier = unopened.size();
    {
      // Given back also when the selection throws.
      struct Collecting {
        std::vector<std::string>*& slot;
        ~Collecting() { slot = nullptr; }
      } collecting{fUnopenedOfAdd};
      fUnopenedOfAdd = &unopened;
      fImporterMessageOfAdd.clear();
      DoSelectLastImage();
    }
    waiting.Restore();
    if (unopened.size() == 1 && earlier == 0)  // the selected one alone, in its importer's words when it had some
      Alert(fImporterMessageOfAdd.empty() ? DunmorStrings::kErrUnableToOpen() : fImporterMessageOfAdd);
    else if (!unopened.empty()) Alert(UnopenedImagesMessage(unopened));
    return true;
  }
  if (selected >= 0 && selected < FileListBox()->RowCount()) FileListBox()->SetListIndex(selected);
  waiting.Restore();
  return true;
}

void SoftProofDialog::DoDragAndDrop(const std::vector<fw::FolderItem>& items) {
  ResetSkippedFiles();
  if (AddItemsToList(items) && fDragAndDropRefreshTimer) fDragAndDropRefreshTimer->StartSingle();
}

// The drop area takes folders and the five image types, as the list and the
// canvas do.
void SoftProofDialog::EmptyRect_Open() { AcceptSoftProofDrops(*EmptyRect()); }

void SoftProofDialog::EmptyRect_DropObject(const std::vector<fw::FolderItem>& items) { DoDragAndDrop(items); }

namespace {

void PromptForImages(SoftProofDialog& window, const std::string& title, bool folders) {
  window.ResetSkippedFiles();
  MyOpenDialogMBS dialog;
  dialog.SetKind(MyOpenDialogMBS::kImages);
  dialog.showsHiddenFiles = false;
  dialog.allowsMultipleSelection = true;
  dialog.canChooseDirectories = folders;
  dialog.canChooseFiles = true;
  dialog.title = title;
  dialog.actionButtonLabel = Vask3_10_Strings::IDS_Continue();
  dialog.cancelButtonLabel = QVN_21_Strings::kCancel();
  if (dialog.ShowDialog()) {
    std::vector<fw::FolderItem> chosen;
    for (int i = 0; i < dialog.FileCount(); ++i)
      if (dialog.Files(i).Exists()) chosen.push_back(dialog.Files(i));
    window.AddItemsToList(chosen);
  }
  window.WarnAllSkippedFiles();
  window.ShowNumImages();
}

}  // namespace

void SoftProofDialog::DoPromptAddListContent() {
  PromptForImages(*this, DunmorStrings::kSelectFoldersOrImageFiles(), true);
}

void SoftProofDialog::DoPromptAddListFiles() { PromptForImages(*this, DunmorStrings::kSelectImageFiles(), false); }

void SoftProofDialog::DoPromptAddListFolder() {
  ResetSkippedFiles();
  fw::FileDialogRequest r;
  r.kind = fw::FileDialogRequest::Kind::SelectFolder;
  r.prompt = DunmorStrings::kSelectAFolderToAdd();
  r.actionCaption = DunmorStrings::kChoose();
  const std::optional<fw::FolderItem> folder = fw::Dialogs().ChooseFile(r);
  if (folder && folder->Exists()) AddItemsToList({*folder});
  WarnAllSkippedFiles();
  ShowNumImages();
}

void SoftProofDialog::ResetSkippedFiles() { fNumCMYKSkipped = fNumLabSkipped = 0; }

void SoftProofDialog::WarnAllSkippedFiles() {
  if (fNumCMYKSkipped > 0) WarnUnsupportedImages(fNumCMYKSkipped, "CMYK");
  if (fNumLabSkipped > 0) WarnUnsupportedImages(fNumLabSkipped, "Lab");
  ResetSkippedFiles();
}

void SoftProofDialog::WarnUnsupportedImages(int64_t count, const std::string& format) {
  if (count < 0) return;
  const std::string counted = count == 1 ? DunmorStrings::kWarningOneImageSkipped()
                                         : Replaced(DunmorStrings::kWarningNImagesSkipped(), "#",
                                                      std::to_string(count));
  Alert(counted + " " + Replaced(DunmorStrings::kWarningFormatNotSupported(), "#", format));
}

void SoftProofDialog::DoSelectLastImage() {
  SoftProofListbox& list = *FileListBox();
  if (list.RowCount() > 0) list.SetListIndex(list.RowCount() - 1);
}

void SoftProofDialog::DoSetFileListDisplay(int64_t count) {
  EmptyRect()->SetVisible(false);
  ListLabel()->SetText(std::to_string(count) + " " +
                       (count < 2 ? DunmorStrings::kImage() : DunmorStrings::kImages()));
}

std::string SoftProofDialog::GetNumImagesText() const {
  if (fAllRecordArray.empty()) return "";
  const size_t n = fAllRecordArray.size();
  return std::to_string(n) + " " + (n == 1 ? DunmorStrings::kImage() : DunmorStrings::kImages());
}

void SoftProofDialog::ShowNumImages() {
  // The hover read-out makes the label a field of several lines; the count
  // is one left-aligned line at the system's size.
  fw::Label& label = *FullName();
  if (label.Alignment() != fw::TextAlignment::Left) {
    label.SetAlignment(fw::TextAlignment::Left);
    label.SetMultiline(false);
    label.SetFontSize(0);
    label.SetHeight(20);
  }
  label.SetText(GetNumImagesText());
}

void SoftProofDialog::ShowImageControls(bool show) {
  if (ImageName()->Visible() == show) return;
  for (fw::Control* c : std::initializer_list<fw::Control*>{
           ImageName(), ProfilesLabel(), ProfilesPopup(), IntentLabel(), IntentPopup(), ProofingIntentLabel(),
           ProofingIntentPopup(), BlackPointLabel(), BlackPointBox(), SimulatePaperColorLabel(),
           SimulatePaperColorBox(), SimulateBlackInkLabel(), SimulateBlackInkBox(), PreviewLabel(), PreviewBox(),
           GamutWarningLabel(), GamutWarningBox(), TypeFilterLabel(), TypeFilterPopup(), NameFilterLabel(),
           NameFilterField(), CreatorFilterLabel(), CreatorFilterPopup(), DomainFilterLabel(), DomainFilterPopup(),
           ScalingLabel(), ScaleFactorLabel()})
    c->SetVisible(show);
}

void SoftProofDialog::ShowFullscreenButton(bool show) {
  if (FullScreenB()->Visible() != show) FullScreenB()->SetVisible(show);
}

void SoftProofDialog::DeSelect() {
  fOriginalImageMBS.reset();  // the backing file item is kept, the file not deleted
  ShowImageControls(false);
  if (FileListBox()->ListIndex() >= 0) FileListBox()->SetListIndex(-1);
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  canvas.SetVisible(false);
  canvas.RestoreShape();
  fIsBlackingOutPreviews = true;
  canvas.SetVisible(true);
  canvas.Refresh(false);
  if (fHost.allowEventsFor) fHost.allowEventsFor(5);
  else fw::DoEvents();
  fLastIndex = -1;
  ShowFullscreenButton(false);
}

void SoftProofDialog::SourceButton_Action() { DoPromptAddListContent(); }

void SoftProofDialog::SourceButtonFiles_Action() { DoPromptAddListFiles(); }

void SoftProofDialog::SourceButtonFolder_Action() { DoPromptAddListFolder(); }

void SoftProofDialog::ClearButton_Action() { DoClear(); }

void SoftProofDialog::DoClear() {
  EndDecodeUnderWay();
  DeSelect();
  DoClearFileListDisplay();
}

void SoftProofDialog::DoClearFileListDisplay() {
  ListLabel()->SetText("");
  fAllRecordArray.clear();
  FileListBox()->RemoveAllRows();
  FileListBox()->Refresh(false);
  fListRecordArray.clear();
  fLastIndex = -1;
  DoClearMouseListTracking();
  ShowFullscreenButton(false);
}

void SoftProofDialog::DoClearMouseListTracking() {
  fLastMouseListIndex = fLastMouseListX = fLastMouseListY = -1;
  ShowNumImages();
}

void SoftProofDialog::SetPreviewVisibility(bool visible, bool repaint) {
  SoftProofCanvas& canvas = *OurSoftProofCanvas();
  if (canvas.Visible() == visible) return;
  canvas.SetVisible(visible);
  // The window repaints the area the canvas stands on: hidden, it shows the
  // window's background there.
  if (repaint) RefreshRect(canvas.Left(), canvas.Top(), canvas.Width(), canvas.Height());
}

void SoftProofDialog::ProgressSetMax(int64_t maximum, int64_t step, int64_t cancelStep) {
  fw::ProgressBar& bar = *ProgressBar1();
  bar.SetMaximum(static_cast<int>(maximum));
  bar.SetValue(0);
  if (maximum > 0 && step > 0) {
    fProgressIncr = step;
    fCancelIncr = cancelStep;
  }
  fProgressWell = 0;
  fProgressMax = bar.Maximum();
}

void SoftProofDialog::ProgressShow() {
  ImageName()->SetVisible(false);
  ProgressLabel()->SetVisible(true);
  ProgressBar1()->SetVisible(true);
  ProgressLabel()->Refresh(true);
  ProgressBar1()->Refresh(true);
  if (fHost.allowEventsFor) fHost.allowEventsFor(10);
  else fw::DoEvents();
}

bool SoftProofDialog::ProgressIncrementBy(int64_t n) {
  fProgressWell += n;
  fw::ProgressBar& bar = *ProgressBar1();
  const int64_t next = bar.Value() + fProgressWell;
  if (fProgressIncr > fProgressWell && fProgressMax > next) return false;
  bar.SetValue(static_cast<int>(next));
  if (fHost.allowEventsFor) fHost.allowEventsFor(5);
  else fw::DoEvents();
  bar.Refresh(true);
  fProgressWell = 0;
  return fProgressMax <= next;
}

void SoftProofDialog::ProgressHide() {
  ImageName()->SetVisible(true);
  ProgressLabel()->SetVisible(false);
  ProgressBar1()->SetVisible(false);
}

void SoftProofDialog::DoSaveImageCrop() {
  const fw::FolderItem folder =
      PreferencesUtils::GetFolderItemForPreferencesFolder("Morvaleen", Utils::GetApplicationNameForPrefsFolder());
  if (!folder.IsValid()) return;
  std::string bytes;
  AppendLittleEndian(bytes, 1.0);  // the version
  AppendLittleEndian(bytes, fSZoomScale);
  AppendLittleEndian(bytes, fSImageToCanvasBestFitScale);
  for (int64_t v : {fSW, fSH, fSX, fSY, fSMaxX, fSMaxY}) AppendLittleEndian(bytes, static_cast<int32_t>(v));
  // The old crop goes first, so that a save that fails leaves no file and the
  // reload shows the best fit; the new one is written to a temporary file and
  // renamed, so that a crash never leaves half of one.
  const fw::FolderItem file = folder.Child(kImageCropFileName);
  if (file.Exists() && !file.IsFolder()) file.Delete();
  try {
    fw::WriteFileAtomically(file.Path(), bytes);
  } catch (const std::exception&) {
    // Nothing more happens when the file cannot be written.
  }
}
