#include "proofviews/OmbrixProofContainer.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "globals/AppInterface.h"
#include "globals/Brightness.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "proofviews/OmbrixProofCanvas.h"
#include "texts/DunmorStrings.h"

namespace TavrelUI {

using proofcore::ProfileRef;
using proofcore::TransformRef;

namespace {

bool Exists(const std::optional<fw::FolderItem>& item) { return item && item->IsValid() && item->Exists(); }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A full copy of the picture, or nullptr when its pixels cannot be had.
OmbrixProofContainer::PictureMBS Clone(const image::LargePicture& source) {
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

void FreePicture(OmbrixProofContainer::PictureMBS& picture) { picture.reset(); }

}  // namespace

OmbrixProofContainer::OmbrixProofContainer() : fHost(ApplicationProoferHost()) {
  // Before the application has said where they are (tools, tests), the
  // samples and working spaces come from the data folder beside the
  // program, where the application finds them too.
  const fw::FolderItem data = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  if (!fHost.proofFolder) fHost.proofFolder = data.Child("Data").Child("Proof");
  if (!fHost.workingSpacesFolder) fHost.workingSpacesFolder = data.Child("Support").Child("Resources").Child("Defs");
}
OmbrixProofContainer::~OmbrixProofContainer() = default;

std::vector<std::optional<fw::FolderItem>>& OmbrixProofContainer::fMatrixFiles() {
  static std::vector<std::optional<fw::FolderItem>> files = {std::nullopt};
  return files;
}

void OmbrixProofContainer::Beep() {
  if (fHost.beep)
    fHost.beep();
  else if (HasRunningApp())
    RunningApp().DoBeep();
}

void OmbrixProofContainer::Alert(const std::string& message) {
  if (fHost.alert) fHost.alert(message);
}

// --- display object and samples ---------------------------------------------------------------

void OmbrixProofContainer::SetGammaObject(const plugins::Lumtra& display) {
  mGammaObject = display;
  DoSetProofImage(display);
}

bool OmbrixProofContainer::DoBuildMatrixArray() {
  auto& files = fMatrixFiles();
  files.resize(proofcore::kSampleCount);
  if (!fHost.proofFolder || !fHost.proofFolder->IsValid()) return false;
  for (int64_t i = 0; i < proofcore::kSampleCount; ++i)
    files[static_cast<size_t>(i)] = fHost.proofFolder->Child(proofcore::SampleFileNames()[static_cast<size_t>(i)]);
  fImageGrid = 0;
  fImageIndex = 0;
  return std::all_of(files.begin(), files.end(), Exists);
}

void OmbrixProofContainer::DoGetImageIndex(int64_t quadrant) {
  proofcore::NextMatrixSelection(fImageGrid, fImageIndex, quadrant);
}

void OmbrixProofContainer::DoMouseClickInQuadrant(const plugins::Lumtra& gamma, int64_t quadrant) {
  if (fWhichImage != 0) return;
  DoGetImageIndex(quadrant);
  DoSetProofImage(gamma);
}

void OmbrixProofContainer::DoSetProofImage(const plugins::Lumtra& gamma) {
  DoLoadImage(gamma, 0, fImageIndex, std::nullopt);
}

void OmbrixProofContainer::DoReloadImage() {
  DoSetProofImage(mGammaObject.IsNil() ? Globals::gGamma : mGammaObject);
  if (fCanvas) fCanvas->Refresh(true);
}

// --- user image -------------------------------------------------------------------------------

bool OmbrixProofContainer::DoOpenImageFileDialog() {
  const std::optional<fw::FolderItem> file = fHost.promptImageFile ? fHost.promptImageFile() : PromptGetImageFile();
  if (!file) return false;
  return DoOpenImage(file);
}

bool OmbrixProofContainer::DoOpenImage(const std::optional<fw::FolderItem>& file) {
  const bool result = DoLoadImage(mGammaObject, 1, fImageIndex, file);
  if (result) fUserImageFile = file;
  return result;
}

bool OmbrixProofContainer::HasCustomImage() const {
  return Exists(fUserImageFile) && fUserPictureMBS && fUserMatchedPictureMBS;
}

// --- pictures ---------------------------------------------------------------------------------

OmbrixProofContainer::PictureMBS OmbrixProofContainer::PictureToDrawMBS(bool calibrated) const {
  if (fWhichImage != 0) return calibrated ? fUserMatchedPictureMBS : fUserPictureMBS;
  return calibrated ? fMatchedPictureMBS : fPrintPreviewPictureMBS;
}

void OmbrixProofContainer::DoUnloadPreviews() {
  FreePicture(fPrintPreviewPictureMBS);
  FreePicture(fMatchedPictureMBS);
}

void OmbrixProofContainer::DoUnloadUserPreviews() {
  FreePicture(fUserPictureMBS);
  FreePicture(fUserMatchedPictureMBS);
}

// --- view -------------------------------------------------------------------------------------

void OmbrixProofContainer::DoSetupInitialScaling(int64_t width, int64_t height) {
  HideCustomFrame();
  if (fCanvas) {
    fCanvas->SetVisible(false);
    fCanvas->RestoreShape();
  }
  fSZoomScale = 1.0;
  fSX = fSY = 0;
  if (width > 0 && height > 0) {
    fImageRatio = static_cast<double>(width) / static_cast<double>(height);
    if (fCanvas) {
      if (fCanvas->fRatio >= fImageRatio) {
        fCanvas->BestFitToShape(fImageRatio);
        fSH = height;
        fSW = static_cast<int64_t>(fCanvas->fRatio * static_cast<double>(height));
        fSImageToCanvasBestFitScale = static_cast<double>(fSH) / std::max(1, fCanvas->Height());
      } else {
        fCanvas->BestFitToShape(fImageRatio);
        fSW = width;
        fSH = fCanvas->fRatio > 0 ? static_cast<int64_t>(static_cast<double>(width) / fCanvas->fRatio) : 0;
        fSImageToCanvasBestFitScale = static_cast<double>(fSW) / std::max(1, fCanvas->Width());
      }
    }
  } else {
    // No aspect ratio can be formed: the canvas keeps its saved shape and
    // the viewport is empty.
    fImageRatio = 0;
    fSW = fSH = 0;
    fSImageToCanvasBestFitScale = 0;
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
  if (fCanvas) {
    // A new image: an alert the canvas latched for the last one may come again.
    fCanvas->SetDirty(true);
    fCanvas->SetVisible(true);
  }
}

void OmbrixProofContainer::RevealCustomFrame() {
  const std::optional<FrameLines> lines = CustomFrameLines();
  if (!lines || !fCanvas) return;
  // The frame runs 2 pixels inside the canvas, placed from the stage's,
  // the panel's and the canvas's offsets; the lines themselves are the
  // panel's controls, so they take those points less the panel's own place.
  constexpr int d = 2;
  const Origin stage = StageOrigin();
  const int sT = stage.top, sL = stage.left, gT = Top(), gL = Left();
  const int cT = fCanvas->Top(), cL = fCanvas->Left(), cW = fCanvas->Width(), cH = fCanvas->Height();
  const int hostLeft = sL + gL, hostTop = sT + gT;
  auto place = [&](fw::Line* line, int x1, int y1, int x2, int y2) {
    if (line) line->SetPoints(x1 - hostLeft, y1 - hostTop, x2 - hostLeft, y2 - hostTop);
  };
  const int top = sT + gT + cT + d, bottom = sT + gT + cT + cH - d;
  const int left = sL + gL + cL + d, right = sL + gL + cL + cW - d;
  place(lines->top, left, top, right, top);
  place(lines->bottom, left, bottom, right, bottom);
  place(lines->left, left, top, left, bottom);
  place(lines->right, right, top, right, bottom);
  fCanvas->SetShape({fCanvas->Left() + 4, fCanvas->Top() + 4, cW - 8, cH - 8});
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(true);
}

void OmbrixProofContainer::HideCustomFrame() {
  const std::optional<FrameLines> lines = CustomFrameLines();
  if (!lines) return;
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(false);
}

// --- loading and rendering --------------------------------------------------------------------

bool OmbrixProofContainer::DoInitWorkingSpaces() {
  if (!fHost.workingSpacesFolder || !fHost.workingSpacesFolder->IsValid()) return false;
  const std::vector<fw::FolderItem> entries = fHost.workingSpacesFolder->Children();
  size_t count = 0;
  for (const fw::FolderItem& entry : entries) {
    const std::string name = Lower(entry.Name());
    if (EndsWith(name, ".icc") && name != "lab.icc" && !IsInvisible(entry.Name())) ++count;
  }
  if (count == 0) {
    fWorkingSpaceIndex = 0;
    return fAdobeRGBProfile.has_value();
  }
  fWorkingSpaceProfiles.resize(count);
  size_t j = 0;
  for (const fw::FolderItem& entry : entries) {
    const std::string name = Lower(entry.Name());
    if (name == "lab.icc") continue;
    if (name == "adobe rgb (1998).icc")
      fAdobeRGBProfile = entry;
    else if (name == "lstar-rgb.icc")
      fLStarProfile = entry;
    else if (EndsWith(name, ".icc") && !IsInvisible(entry.Name()) && j < count)
      fWorkingSpaceProfiles[j++] = entry;
  }
  fWorkingSpaceIndex = 0;
  return fAdobeRGBProfile.has_value();
}

std::optional<fw::FolderItem> OmbrixProofContainer::GetWorkingSpaceProfile() const {
  if (fWorkingSpaceIndex == 1 && Exists(fLStarProfile)) return fLStarProfile;
  return fAdobeRGBProfile;
}

OmbrixProofContainer::Decoded OmbrixProofContainer::DecodeImage(const fw::FolderItem& file, PictureMBS&) {
  Decoded decoded;
  decoded.kind = proofcore::KindOfImageFile(file.Name());
  return decoded;
}

bool OmbrixProofContainer::DoLoadImage(const plugins::Lumtra& gamma, int64_t user, int64_t index,
                                       const std::optional<fw::FolderItem>& file) {
  const bool sample = user == 0;
  std::optional<fw::FolderItem> chosen;
  if (sample) {
    const auto& files = fMatrixFiles();
    if (index < 0 || index >= static_cast<int64_t>(files.size())) index = 0;
    // An empty sample list has no entry to fall back on: the missing file's beep.
    if (!files.empty()) chosen = files[static_cast<size_t>(index)];
    if (chosen && IsDark()) {
      // Only the file name's ".jpg" becomes "_dark.jpg"; folders keep theirs.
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

  PictureMBS& target = sample ? fPrintPreviewPictureMBS : fUserPictureMBS;
  const Decoded decoded = DecodeImage(*chosen, target);
  if (decoded.kind == proofcore::ImageKind::kUnknown) {
    Beep();
    Alert(DunmorStrings::kErrUnknownImageType());
    return false;
  }
  fIsTIFF = decoded.read && decoded.kind == proofcore::ImageKind::kTIFF;
  fIsJPEG = decoded.read && decoded.kind == proofcore::ImageKind::kJPEG;
  fIsPNG = decoded.read && decoded.kind == proofcore::ImageKind::kPNG;
  fIsCoreImage = decoded.read && decoded.kind == proofcore::ImageKind::kSystem;
  if (!decoded.read || !target) {
    target.reset();
    Beep();
    return false;
  }

  fTransformConversion.reset();
  if (!fEmbeddedProfile.empty()) {
    // Only an RGB profile of another name than the working space's
    // converts: the readers hand over RGB pixels whatever the file held.
    const std::optional<fw::FolderItem> space = GetWorkingSpaceProfile();
    const ProfileRef workingSpace = space ? proofcore::Profile::FromFile(space->Path()) : nullptr;
    fTransformConversion = proofcore::ConversionIntoWorkingSpace(fEmbeddedProfile, workingSpace);
  }
  const bool result = DoMatchPreviewPictureMBS(gamma, user);
  // A header that did not read gives no size: the decoded picture's.
  int64_t width = decoded.width, height = decoded.height;
  if ((width <= 0 || height <= 0) && target) {
    width = target->Width();
    height = target->Height();
  }
  DoSetupInitialScaling(width, height);
  return result;
}

TransformRef OmbrixProofContainer::DoMakeTransform(const ProfileRef& from, const ProfileRef& to) {
  if (!from || !to) return nullptr;
  return proofcore::Transform::Multiprofile({from, to}, from->Formatter8(), to->Formatter8(), 0, 0);
}

bool OmbrixProofContainer::DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t user) {
  // Without a display object the current display's profile is proofed.
  const plugins::Lumtra display = gamma.IsNil() ? Globals::gGamma : gamma;
  std::string path;
  if (!display.IsNil()) CMSSupport::GetProfilePath(display, path);
  if (path.empty() || !fw::FolderItem(path).Exists()) return true;
  fDisplayProfileFile = proofcore::ProfileFileKey::Of(fw::FolderItem(path).Path());
  const ProfileRef displayProfile = proofcore::Profile::FromFile(fDisplayProfileFile.path);
  const std::optional<fw::FolderItem> space = GetWorkingSpaceProfile();
  const ProfileRef workingProfile = space ? proofcore::Profile::FromFile(space->Path()) : nullptr;
  fDisplayProfileColorSpace = displayProfile;
  // A profile that does not open renders no after picture.
  if (!displayProfile || !workingProfile) return true;
  if (user == 0)
    DoMakePictureMBSUsingDisplayProfile(fPrintPreviewPictureMBS, fMatchedPictureMBS, workingProfile, displayProfile);
  else if (user == 1)
    DoMakePictureMBSUsingDisplayProfile(fUserPictureMBS, fUserMatchedPictureMBS, workingProfile, displayProfile);
  return true;
}

void OmbrixProofContainer::DoMakePictureMBSUsingDisplayProfile(PictureMBS& source, PictureMBS& result,
                                                               const ProfileRef& workingProfile,
                                                               const ProfileRef& displayProfile) {
  if (!source) return;
  result.reset();
  if (!displayProfile) {
    Alert("Not being given a display profile!");
    return;
  }
  result = Clone(*source);
  if (!result) {
    Alert("Unexpected error cloning a copy of the original image!");
    return;
  }
  // The display transform is made anew for another display profile file,
  // or the same file changed, not only when it is missing or dirty.
  fTransformNormal = fDisplayTransformCache.Get(fDisplayProfileFile, displayProfile,
                                                workingProfile ? workingProfile->Path() : "", workingProfile,
                                                fTransformNormalDirty || !fTransformNormal);
  if (!fTransformConversion && !fTransformNormal) return;
  if (fTransformConversion && !proofcore::ConvertPicture(*fTransformConversion, *result))
    Alert("Unexpected error applying the conversion transform!");
  if (fTransformNormal) {
    if (proofcore::ConvertPicture(*fTransformNormal, *result))
      fTransformNormalDirty = false;
    else
      Alert("Unexpected error applying the display profile transform!");
  }
}

// --- the canvas's side ------------------------------------------------------------------------

bool OmbrixProofContainer::IsMatchingTrack() const { return Utils::IsCorvasync(); }

void OmbrixProofContainer::ClickInQuadrant(fw::Window*, int64_t quadrant) {
  DoMouseClickInQuadrant(mGammaObject.IsNil() ? Globals::gGamma : mGammaObject, quadrant);
}

void OmbrixProofContainer::SetViewCrop(const proofcore::Crop& crop, double zoomScale) {
  fSX = crop.x;
  fSY = crop.y;
  fSW = crop.width;
  fSH = crop.height;
  fSZoomScale = zoomScale;
}

// --- overlay text -----------------------------------------------------------------------------

OmbrixProofContainer::PictureMBS OmbrixProofContainer::PictureToDrawFullscreenCachedMBS(bool calibrated) const {
  return fFullScreenWindow ? fFullScreenWindow->CachedPicture(calibrated) : nullptr;
}

void OmbrixProofContainer::FitOverlay(fw::Picture& picture, OverlayLayout layout) {
  proofviews::SetOverlayAttributes(picture.GetGraphics(), proofcore::kOverlayStartSize, fFullScreenOverlayTransp);
  layout.size = proofviews::FitOverlayOnPicture(picture, fFullScreenOverlayText, 0.8, true);
  proofviews::CentreOverlayOnPicture(picture, fFullScreenOverlayText, layout.size, layout.left, layout.top);
}

void OmbrixProofContainer::CentreOverlay(fw::Picture& picture, double size, OverlayLayout layout) {
  proofviews::SetOverlayAttributes(picture.GetGraphics(), size, fFullScreenOverlayTransp);
  proofviews::CentreOverlayOnPicture(picture, fFullScreenOverlayText, size, layout.left, layout.top);
}

void OmbrixProofContainer::SetFullscreenOverlayParms(fw::Picture& picture) {
  if (!picture.IsNil()) FitOverlay(picture, Cached());
}

void OmbrixProofContainer::SetFullscreenOverlayParmsUncached(fw::Picture& picture) {
  if (!picture.IsNil()) FitOverlay(picture, Uncached());
}

void OmbrixProofContainer::CenterFullscreenOverlayParms(fw::Picture& picture) {
  if (!picture.IsNil()) CentreOverlay(picture, fOverlayTextSize, Cached());
}

void OmbrixProofContainer::CenterFullscreenOverlayParmsUncached(fw::Picture& picture) {
  if (!picture.IsNil()) CentreOverlay(picture, fOverlayTextSizeUncached, Uncached());
}

void OmbrixProofContainer::DrawFullscreenOverlayText(fw::Picture& picture) {
  if (!picture.IsNil())
    proofviews::DrawOverlayOnPicture(picture, fFullScreenOverlayText, fOverlayTextSize, fFullScreenOverlayTransp,
                                     fOverlayLeftOffset, fOverlayTopOffset);
}

void OmbrixProofContainer::DrawFullscreenOverlayTextUncached(fw::Picture& picture) {
  if (!picture.IsNil())
    proofviews::DrawOverlayOnPicture(picture, fFullScreenOverlayText, fOverlayTextSizeUncached,
                                     fFullScreenOverlayTransp, fOverlayLeftOffsetUncached, fOverlayTopOffsetUncached);
}

void OmbrixProofContainer::LayOutFullscreenOverlay(bool centreOnly) {
  PictureMBS shown = PictureToDrawFullscreenCachedMBS(true);
  if (!shown) shown = PictureToDrawMBS(true);
  if (!shown) return;
  fw::Picture copy = CopyPicture(shown);
  centreOnly ? CenterFullscreenOverlayParms(copy) : SetFullscreenOverlayParms(copy);
  if (PictureMBS own = PictureToDrawMBS(true)) {
    fw::Picture ownCopy = CopyPicture(own);
    centreOnly ? CenterFullscreenOverlayParmsUncached(ownCopy) : SetFullscreenOverlayParmsUncached(ownCopy);
  }
}

}  // namespace TavrelUI
