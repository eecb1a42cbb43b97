#include "proofer/WizardProofer.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "classiccontrols/HelpControls.h"
#include "fw/controls.h"
#include "fw/dialogs.h"
#include "globals/AppInterface.h"
#include "globals/Brightness.h"
#include "globals/ClassicColours.h"
#include "globals/Globals.h"
#include "globals/Placement.h"
#include "icc/CMSSupport.h"
#include "image/large_picture.h"
#include "prefs/FileTypes.h"
#include "softproof/ProofImageDecode.h"
#include "texts/DunmorStrings.h"

using proofcore::ProfileRef;
using proofcore::TransformRef;

namespace {

bool Exists(const std::optional<fw::FolderItem>& item) { return item && item->IsValid() && item->Exists(); }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A full copy of the picture, or nullptr when its pixels cannot be had.
softproof::PictureMBS Clone(const image::LargePicture& source) {
  try {
    auto copy = std::make_shared<image::LargePicture>(source.Width(), source.Height());
    for (int64_t row = 0; row < source.Height(); ++row) {
      const std::string pixels = source.RowInFormat(row, image::kFormatRGB);
      copy->SetRowInFormat(row, image::kFormatRGB, reinterpret_cast<const uint8_t*>(pixels.data()));
    }
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

WizardProofer::WizardProofer() : fHost(ApplicationHost()) {}

ProoferHost& WizardProofer::ApplicationHost() { return ApplicationProoferHost(); }
WizardProofer::~WizardProofer() = default;

std::vector<std::optional<fw::FolderItem>>& WizardProofer::fMatrixFiles() {
  static std::vector<std::optional<fw::FolderItem>> files;
  return files;
}

void WizardProofer::Beep() {
  if (fHost.beep)
    fHost.beep();
  else if (HasRunningApp())
    RunningApp().DoBeep();
}

void WizardProofer::Alert(const std::string& message) {
  if (fHost.alert) fHost.alert(message);
}

// --- the pane model ---------------------------------------------------------------------------

void WizardProofer::Event_Opening() {
  WizardPage::Event_Opening();
  Event_Open();
}

void WizardProofer::Event_Open() {
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : ClassicColours::kText;
  for (int i = 0; i < ControlCount(); ++i) {
    fw::Control* control = ControlAt(i);
    if (dynamic_cast<fw::Label*>(control))
      control->SetTextColor(text);
    else if (auto* rectangle = dynamic_cast<HelpRectangle*>(control))  // HelpRectanglePlus too
      rectangle->SetFillColor(ClassicColours::kRect);
  }
}

bool WizardProofer::DoBuildMatrixArray() {
  auto& files = fMatrixFiles();
  files.assign(proofcore::kSampleCount, std::nullopt);
  if (!fHost.proofFolder || !fHost.proofFolder->IsValid()) return false;
  for (int64_t i = 0; i < proofcore::kSampleCount; ++i)
    files[static_cast<size_t>(i)] = fHost.proofFolder->Child(proofcore::SampleFileNames()[static_cast<size_t>(i)]);
  fImageGrid = 0;
  fImageIndex = 0;
  return std::all_of(files.begin(), files.end(), Exists);
}

bool WizardProofer::DoInitWorkingSpaces() {
  if (!fHost.workingSpacesFolder || !fHost.workingSpacesFolder->IsValid()) return false;
  for (const fw::FolderItem& entry : fHost.workingSpacesFolder->Children()) {
    const std::string name = Lower(entry.Name());
    if (name == "lab.icc") continue;
    if (name == "adobe rgb (1998).icc")
      fAdobeRGBProfile = entry;
    else if (name == "lstar-rgb.icc")
      fLStarProfile = entry;
  }
  fWorkingSpaceIndex = 0;
  return fAdobeRGBProfile.has_value();
}

std::optional<fw::FolderItem> WizardProofer::GetWorkingSpaceProfile() const {
  if (fWorkingSpaceIndex == 1 && Exists(fLStarProfile)) return fLStarProfile;
  return fAdobeRGBProfile;
}

void WizardProofer::DoMouseClickInQuadrant(const plugins::Lumtra& gamma, int64_t quadrant) {
  if (fWhichImage != 0) return;
  DoGetImageIndex(quadrant);
  DoSetProofImage(gamma);
}

void WizardProofer::DoGetImageIndex(int64_t quadrant) { proofcore::NextMatrixSelection(fImageGrid, fImageIndex, quadrant); }

void WizardProofer::ResetInitialState() {
  SetShiftTimerEnabled(true);
  fIsMagnifierTool = true;
  fIsHandTool = false;
  fMagnifyMode = 0;
  if (fCanvas) fCanvas->SetDirty(true);
}

bool WizardProofer::HasCustomImage() const {
  return Exists(fUserImageFile) && fUserPictureMBS && fUserMatchedPictureMBS;
}

// --- rendering --------------------------------------------------------------------------------

void WizardProofer::DoSetProofImage(const plugins::Lumtra& gamma) { DoLoadImage(gamma, 0, fImageIndex, std::nullopt); }

bool WizardProofer::DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t source) {
  std::string path;
  if (!gamma.IsNil()) CMSSupport::GetProfilePath(gamma, path);
  if (path.empty() || !fw::FolderItem(path).Exists()) return true;
  fDisplayProfileFile = proofcore::ProfileFileKey::Of(fw::FolderItem(path).Path());
  const ProfileRef display = proofcore::Profile::FromFile(fDisplayProfileFile.path);
  const std::optional<fw::FolderItem> space = GetWorkingSpaceProfile();
  const ProfileRef workingSpace = space ? proofcore::Profile::FromFile(space->Path()) : nullptr;
  // A file that is no profile leaves the canvas without a colour space of
  // the display and the source without an after picture.
  fDisplayProfileColorSpace = display;
  if (!display || !workingSpace) return true;
  if (source == 0)
    DoMakePictureMBSUsingDisplayProfile(fPrintPreviewPictureMBS, fMatchedPictureMBS, workingSpace, display);
  else if (source == 1)
    DoMakePictureMBSUsingDisplayProfile(fUserPictureMBS, fUserMatchedPictureMBS, workingSpace, display);
  return true;
}

TransformRef WizardProofer::DoMakeTransform(const ProfileRef& from, const ProfileRef& to) {
  if (!from || !to) return nullptr;
  return proofcore::Transform::Multiprofile({from, to}, from->Formatter8(), to->Formatter8(), 0, 0);
}

void WizardProofer::DoMakePictureMBSUsingDisplayProfile(softproof::PictureMBS& source, softproof::PictureMBS& target,
                                                        const ProfileRef& workingSpace,
                                                        const ProfileRef& displayProfile) {
  const TransformRef conversion = fTransformConversion;
  if (!source) return;
  target.reset();
  if (!displayProfile) {
    Alert("Not being given a display profile!");
    return;
  }
  target = Clone(*source);
  if (!target) {
    Alert("Unexpected error cloning a copy of the original image!");
    return;
  }
  // The display transform is made anew for another display profile file, or
  // the same file changed, not only when it is missing or dirty.
  fTransformNormal = fDisplayTransformCache.Get(fDisplayProfileFile, displayProfile,
                                                workingSpace ? workingSpace->Path() : "", workingSpace,
                                                fTransformNormalDirty || !fTransformNormal);
  if (!conversion && !fTransformNormal) return;
  if (conversion && !proofcore::ConvertPicture(*conversion, *target))
    Alert("Unexpected error applying the conversion transform!");
  if (fTransformNormal) {
    if (proofcore::ConvertPicture(*fTransformNormal, *target))
      fTransformNormalDirty = false;
    else
      Alert("Unexpected error applying the display profile transform!");
  }
}

softproof::PictureMBS WizardProofer::PictureToDrawMBS(bool matched) const {
  if (fWhichImage != 0) return matched ? fUserMatchedPictureMBS : fUserPictureMBS;
  return matched ? fMatchedPictureMBS : fPrintPreviewPictureMBS;
}

softproof::PictureMBS WizardProofer::PictureToDrawFullscreenCachedMBS(bool calibrated) const {
  return fFullScreenWindow ? fFullScreenWindow->CachedPicture(calibrated) : nullptr;
}

// --- loading ----------------------------------------------------------------------------------

bool WizardProofer::DoLoadImage(const plugins::Lumtra& gamma, int64_t source, int64_t index,
                                const std::optional<fw::FolderItem>& file) {
  const bool sample = source == 0;
  std::optional<fw::FolderItem> chosen;
  if (sample) {
    const auto& files = fMatrixFiles();
    if (index < 0 || index >= static_cast<int64_t>(files.size())) index = 0;
    // An empty sample list has no entry to fall back on: the missing file's beep.
    if (!files.empty()) chosen = files[static_cast<size_t>(index)];
    if (chosen && IsDarkMode()) {
      const std::string twin = proofcore::DarkTwinPath(chosen->Path());
      if (!twin.empty() && fw::FolderItem(twin).Exists()) chosen = fw::FolderItem(twin);
    }
  } else {
    chosen = file;
  }
  if (!Exists(chosen)) {
    Beep();
    return false;
  }

  if (sample)
    DoUnloadPreviews();
  else
    DoUnloadUserPreviews();
  fTransformConversion.reset();
  fEmbeddedProfile.clear();

  softproof::PictureMBS& target = sample ? fPrintPreviewPictureMBS : fUserPictureMBS;
  softproof::ImportHost importHost;
  importHost.alert = fHost.alert;
  const softproof::DecodedProofImage decoded =
      softproof::DecodeProofImage(*chosen, target, fEmbeddedProfile, fJPEGImporter, fPNGReader, importHost);
  if (decoded.kind == proofcore::ImageKind::kUnknown) {
    Beep();
    Alert(DunmorStrings::kErrUnknownImageType());
    return false;
  }
  fIsTIFF = decoded.read && decoded.kind == proofcore::ImageKind::kTIFF;
  fIsJPEG = decoded.read && decoded.kind == proofcore::ImageKind::kJPEG;
  fIsPNG = decoded.read && decoded.kind == proofcore::ImageKind::kPNG;
  fIsCoreImage = decoded.read && decoded.kind == proofcore::ImageKind::kSystem;
  const bool read = decoded.read;
  const int64_t width = decoded.width, height = decoded.height;
  if (!read) {
    Beep();
    return false;
  }

  fTransformConversion.reset();
  if (!fEmbeddedProfile.empty()) {
    // Only an RGB profile of another name than the working space's converts:
    // the readers hand over RGB pixels whatever the file held.
    const std::optional<fw::FolderItem> space = GetWorkingSpaceProfile();
    const ProfileRef workingSpace = space ? proofcore::Profile::FromFile(space->Path()) : nullptr;
    fTransformConversion = proofcore::ConversionIntoWorkingSpace(fEmbeddedProfile, workingSpace);
  }
  const bool result = DoMatchPreviewPictureMBS(gamma, source);
  DoSetupInitialScaling(width, height);
  return result;
}

void WizardProofer::DoSetUserProofImage(const plugins::Lumtra& gamma, const std::optional<fw::FolderItem>& file) {
  DoLoadImage(gamma, 1, -1, file);
}

bool WizardProofer::DoLoadUserImage(const plugins::Lumtra&, const std::optional<fw::FolderItem>& file) {
  if (!Exists(file)) {
    Beep();
    return false;
  }
  fUserImageFile = file;
  return DoLoadImage(PageGamma(), 1, -1, fUserImageFile);
}

bool WizardProofer::DoOpenImage(const std::optional<fw::FolderItem>& file) {
  const bool result = DoLoadImage(PageGamma(), 1, fImageIndex, file);
  if (result) fUserImageFile = file;
  fIsOpening = false;
  return result;
}

bool WizardProofer::DoOpenImageFileDialog() {
  const std::optional<fw::FolderItem> file = fHost.promptImageFile ? fHost.promptImageFile() : PromptGetImageFile();
  if (!file) return false;
  return DoOpenImage(file);
}

plugins::Lumtra WizardProofer::GammaOfPaneDisplay(const fw::Window* window) const {
  if (!window) window = TrueWindow();
  // Without a display list (a tool's window) there is only the current one.
  if (window && !Globals::gGammaTracker.IsNil())
    for (plugins::Lumtra g = Globals::gGammaTracker.GetFirstGammaObject(); !g.IsNil();
         g = Globals::gGammaTracker.GetNextGammaObject(g))
      if (Utils::WindowIsOnThisDevice(*window, g.GetMonitorHandle())) return g;
  return Globals::gGamma;
}

bool WizardProofer::IsMatchingTrack() const { return Utils::IsCorvasync(); }

void WizardProofer::ClickInQuadrant(fw::Window* window, int64_t quadrant) {
  DoMouseClickInQuadrant(GammaOfPaneDisplay(window), quadrant);
}

void WizardProofer::SetViewCrop(const proofcore::Crop& crop, double zoomScale) {
  fSX = crop.x;
  fSY = crop.y;
  fSW = crop.width;
  fSH = crop.height;
  fSZoomScale = zoomScale;
}

void WizardProofer::DoReloadImage() {
  DoSetProofImage(GammaOfPaneDisplay());
  if (fCanvas) fCanvas->RefreshCanvas(true);
}

void WizardProofer::DoUnloadPreviews() {
  softproof::FreePictureMBS(fPrintPreviewPictureMBS);
  softproof::FreePictureMBS(fMatchedPictureMBS);
}

void WizardProofer::DoUnloadUserPreviews() {
  softproof::FreePictureMBS(fUserPictureMBS);
  softproof::FreePictureMBS(fUserMatchedPictureMBS);
}

bool WizardProofer::GetJPEGInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (!Exists(file)) return false;
  int64_t colourKind = -1;
  return softproof::GetJPEGInfo(*file, width, height, colourKind);
}

bool WizardProofer::GetTIFFInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (!Exists(file)) return false;
  bool fourSamples = false;
  return softproof::GetTIFFInfo(*file, width, height, fourSamples);
}

// --- view -------------------------------------------------------------------------------------

void WizardProofer::DoSetupInitialScaling(int64_t width, int64_t height) {
  HideCustomFrame();
  fImageRatio = height != 0 ? static_cast<double>(width) / static_cast<double>(height) : 0;
  fSZoomScale = 1;
  if (fCanvas) {
    fCanvas->SetCanvasVisible(false);
    const proofcore::BestFit fit = proofcore::FitImageToCanvas(fCanvas->SavedShape(), width, height);
    fCanvas->SetShape(fit.canvas);
    fSX = fSY = 0;
    fSW = fit.viewWidth;
    fSH = fit.viewHeight;
    fSImageToCanvasBestFitScale = fit.imageToCanvas;
  }
  fSMaxX = width;
  fSMaxY = height;
  fSavedSX = fSX;
  fSavedSY = fSY;
  fSavedSW = fSW;
  fSavedSH = fSH;
  if (IsCustomImage()) {
    SetCursor(fw::MouseCursor::Standard);
    RevealCustomFrame();
  }
  if (fCanvas) fCanvas->SetCanvasVisible(true);
}

// --- overlay text -----------------------------------------------------------------------------

void WizardProofer::SetOverlayAttributes(fw::Graphics& g, double size) const {
  proofviews::SetOverlayAttributes(g, size, fFullScreenOverlayTransp);
}

void WizardProofer::FitOverlay(fw::Picture& picture, const std::string& text, double fraction, bool grow,
                               OverlayLayout layout) {
  layout.size = proofviews::FitOverlayOnPicture(picture, text, fraction, grow);
}

void WizardProofer::CentreOverlay(fw::Picture& picture, OverlayLayout layout) {
  proofviews::CentreOverlayOnPicture(picture, fFullScreenOverlayText, layout.size, layout.left, layout.top);
}

void WizardProofer::DrawOverlay(fw::Picture& picture, OverlayLayout layout) {
  proofviews::DrawOverlayOnPicture(picture, fFullScreenOverlayText, layout.size, fFullScreenOverlayTransp,
                                   layout.left, layout.top);
}

void WizardProofer::DoFitTextSizeToImage(fw::Picture& picture, const std::string& text, double fraction, bool grow) {
  FitOverlay(picture, text, fraction, grow, Cached());
}

void WizardProofer::DoFitTextSizeToImageUncached(fw::Picture& picture, const std::string& text, double fraction,
                                                 bool grow) {
  FitOverlay(picture, text, fraction, grow, Uncached());
}

void WizardProofer::SetFullscreenOverlayParms(fw::Picture& picture) {
  if (picture.IsNil()) return;
  SetOverlayAttributes(picture.GetGraphics(), proofcore::kOverlayStartSize);
  DoFitTextSizeToImage(picture, fFullScreenOverlayText, 0.8, true);
  CentreOverlay(picture, Cached());
}

void WizardProofer::SetFullscreenOverlayParmsUncached(fw::Picture& picture) {
  if (picture.IsNil()) return;
  SetOverlayAttributes(picture.GetGraphics(), proofcore::kOverlayStartSize);
  DoFitTextSizeToImageUncached(picture, fFullScreenOverlayText, 0.8, true);
  CentreOverlay(picture, Uncached());
}

void WizardProofer::CenterFullscreenOverlayParms(fw::Picture& picture) {
  if (picture.IsNil()) return;
  SetOverlayAttributes(picture.GetGraphics(), fOverlayTextSize);
  CentreOverlay(picture, Cached());
}

void WizardProofer::CenterFullscreenOverlayParmsUncached(fw::Picture& picture) {
  if (picture.IsNil()) return;
  SetOverlayAttributes(picture.GetGraphics(), fOverlayTextSizeUncached);
  CentreOverlay(picture, Uncached());
}

void WizardProofer::DrawFullscreenOverlayText(fw::Picture& picture) {
  if (!picture.IsNil()) DrawOverlay(picture, Cached());
}

void WizardProofer::DrawFullscreenOverlayTextUncached(fw::Picture& picture) {
  if (!picture.IsNil()) DrawOverlay(picture, Uncached());
}

void WizardProofer::LayOutFullscreenOverlay(bool centreOnly) {
  softproof::PictureMBS shown = PictureToDrawFullscreenCachedMBS(true);
  if (!shown) shown = PictureToDrawMBS(true);
  if (!shown) return;
  fw::Picture copy = CopyPicture(shown);
  centreOnly ? CenterFullscreenOverlayParms(copy) : SetFullscreenOverlayParms(copy);
  if (softproof::PictureMBS own = PictureToDrawMBS(true)) {
    fw::Picture ownCopy = CopyPicture(own);
    centreOnly ? CenterFullscreenOverlayParmsUncached(ownCopy) : SetFullscreenOverlayParmsUncached(ownCopy);
  }
}

// --- tools and frame --------------------------------------------------------------------------

void WizardProofer::UpdateToolCluster(const fw::Control& button) {
  SetShiftTimerEnabled(false);
  if (button.Name() == "HandButton") {
    SetCursor(fw::MouseCursor::OpenHand);
    fIsMagnifierTool = false;
    fIsHandTool = true;
  } else if (button.Name() == "MagnifierButton") {
    SetShiftTimerEnabled(true);
    SetMagnifyCursor(true);
    fIsHandTool = false;
    fIsMagnifierTool = true;
  }
  SetShiftTimerEnabled(fIsMagnifierTool);
}

void WizardProofer::SetMagnifyCursor(bool large) {
  SetCursor(large ? fw::MouseCursor::MagnifierPlus : fw::MouseCursor::MagnifierMinus);
  fMagnifyMode = large ? 0 : 1;
}

void WizardProofer::RevealCustomFrame() {
  const std::optional<FrameLines> lines = PageFrameLines();
  if (!lines || !fCanvas) return;
  const proofcore::CustomFrame frame = proofcore::CustomFrameAround(fCanvas->Shape());
  auto place = [](fw::Line* line, const proofcore::FrameLine& l) {
    if (line)
      line->SetPoints(static_cast<int>(l.x1), static_cast<int>(l.y1), static_cast<int>(l.x2), static_cast<int>(l.y2));
  };
  place(lines->top, frame.top);
  place(lines->bottom, frame.bottom);
  place(lines->left, frame.left);
  place(lines->right, frame.right);
  fCanvas->SetShape(frame.canvas);
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(true);
}

void WizardProofer::HideCustomFrame() {
  const std::optional<FrameLines> lines = PageFrameLines();
  if (!lines) return;
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(false);
}
