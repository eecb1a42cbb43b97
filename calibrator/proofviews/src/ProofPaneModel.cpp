/*
 * Holds the state and logic shared by proof panes: the sample selection, the user's image,
 * working-space profiles, picture choice, overlay measures and the visible crop. Loading goes
 * through DoSetProofImage and DoOpenImage, which the concrete pane supplies. fWhichImage decides
 * whether sample or user pictures are shown, with 0 meaning samples. Alerts, sounds, folders and
 * file prompts come from fHost, and some have a fallback when the host leaves them out.
 */
#include "proofviews/ProofPaneModel.h"

#include <algorithm>
#include <cctype>

#include "globals/AppInterface.h"
#include "globals/Brightness.h"
#include "proofviews/ProofPaneSteps.h"

namespace proofviews {

// The host's own sound wins over the application's; with neither present nothing happens. Alert
// has no such fallback and drops its message.
void ProofPaneModel::Beep() {
  if (fHost.beep)
    fHost.beep();
  else if (HasRunningApp())
    RunningApp().DoBeep();
}

void ProofPaneModel::Alert(const std::string& message) {
  if (fHost.alert) fHost.alert(message);
}

// --- samples and working spaces ----------------------------------------------------------------

bool ProofPaneModel::BuildMatrixArray(std::vector<std::optional<fw::FolderItem>>& files, bool clear) {
  // Both branches give the list one slot per sample, but only assign discards earlier entries.
  // This happens before the folder test, so the length is right even when the method fails.
  if (clear)
    files.assign(proofcore::kSampleCount, std::nullopt);
  else
    files.resize(proofcore::kSampleCount);
  if (!fHost.proofFolder || !fHost.proofFolder->IsValid()) return false;
  for (int64_t i = 0; i < proofcore::kSampleCount; ++i)
    files[static_cast<size_t>(i)] = fHost.proofFolder->Child(proofcore::SampleFileNames()[static_cast<size_t>(i)]);
  // Filling the list also resets the selection, so an earlier choice is lost. The early return
  // above leaves it alone.
  fImageGrid = 0;
  fImageIndex = 0;
  // Every path is stored whether or not its file exists; one missing sample is enough to return
  // false.
  return std::all_of(files.begin(), files.end(), ItemExists);
}

// True means the entry has been dealt with and should stay out of the general list. Letter case is
// ignored, so "LStar-RGB.ICC" is recognised. Lab.icc also returns true but is stored nowhere.
bool ProofPaneModel::TakeNamedWorkingSpace(const fw::FolderItem& entry) {
  std::string name = entry.Name();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name == "adobe rgb (1998).icc")
    fAdobeRGBProfile = entry;
  else if (name == "lstar-rgb.icc")
    fLStarProfile = entry;
  else
    return name == "lab.icc";
  return true;
}

// --- the selection and the user's image ---------------------------------------------------------

void ProofPaneModel::DoGetImageIndex(int64_t quadrant) {
  proofcore::NextMatrixSelection(fImageGrid, fImageIndex, quadrant);
}

void ProofPaneModel::DoMouseClickInQuadrant(const plugins::Lumtra& gamma, int64_t quadrant) {
  // While the user's image is shown, a click changes neither the selection nor the picture.
  if (fWhichImage != 0) return;
  // The index must move before the load, because the pane loads whichever sample fImageIndex
  // names.
  DoGetImageIndex(quadrant);
  DoSetProofImage(gamma);
}

bool ProofPaneModel::DoOpenImageFileDialog() {
  // A prompt supplied by the host replaces the standard one. Cancelling returns false before
  // anything is changed.
  const std::optional<fw::FolderItem> file = fHost.promptImageFile ? fHost.promptImageFile() : PromptGetImageFile();
  if (!file) return false;
  return DoOpenImage(file);
}

bool ProofPaneModel::HasCustomImage() const {
  // Needs the file on disk and both versions of its picture, so deleting the file or unloading
  // either picture makes the answer false.
  return ItemExists(fUserImageFile) && fUserPictureMBS && fUserMatchedPictureMBS;
}

// --- working space and rendering ----------------------------------------------------------------

std::optional<fw::FolderItem> ProofPaneModel::GetWorkingSpaceProfile() const {
  // Index 1 gives the L* profile only while its file exists. Everything else gets Adobe RGB, which
  // is returned without an existence test and may be empty.
  if (fWorkingSpaceIndex == 1 && ItemExists(fLStarProfile)) return fLStarProfile;
  return fAdobeRGBProfile;
}

proofcore::TransformRef ProofPaneModel::DoMakeTransform(const proofcore::ProfileRef& from,
                                                        const proofcore::ProfileRef& to) {
  // A missing profile yields a null transform, which callers have to check for.
  if (!from || !to) return nullptr;
  // Each end uses the format of its own profile, so source and target may differ in their
  // channels.
  return proofcore::Transform::Multiprofile({from, to}, from->Formatter8(), to->Formatter8(), 0, 0);
}

void ProofPaneModel::DoMakePictureMBSUsingDisplayProfile(PictureMBS& source, PictureMBS& target,
                                                         const proofcore::ProfileRef& workingSpace,
                                                         const proofcore::ProfileRef& displayProfile) {
  MatchPictureToDisplay(*this, source, target, fTransformConversion,
                        {fTransformNormal, fTransformNormalDirty, fDisplayTransformCache, fDisplayProfileFile},
                        workingSpace, displayProfile);
}

// The result can be null when the chosen picture has not been made. With fWhichImage at 1 and
// matched true it is the user's matched picture.
ProofPaneModel::PictureMBS ProofPaneModel::PictureToDrawMBS(bool matched) const {
  if (fWhichImage != 0) return matched ? fUserMatchedPictureMBS : fUserPictureMBS;
  return matched ? fMatchedPictureMBS : fPrintPreviewPictureMBS;
}

ProofPaneModel::PictureMBS ProofPaneModel::PictureToDrawFullscreenCachedMBS(bool calibrated) const {
  return fFullScreenWindow ? fFullScreenWindow->CachedPicture(calibrated) : nullptr;
}

// --- overlay text -------------------------------------------------------------------------------

void ProofPaneModel::SetFullscreenOverlayParms(fw::Picture& picture) {
  // These measures belong to the cached full-screen picture. The Uncached methods keep a second
  // set, because text size and offsets that suit one picture need not suit the other.
  FitOverlay(picture, fFullScreenOverlayText, fFullScreenOverlayTransp,
             {fOverlayTextSize, fOverlayLeftOffset, fOverlayTopOffset});
}

void ProofPaneModel::SetFullscreenOverlayParmsUncached(fw::Picture& picture) {
  FitOverlay(picture, fFullScreenOverlayText, fFullScreenOverlayTransp,
             {fOverlayTextSizeUncached, fOverlayLeftOffsetUncached, fOverlayTopOffsetUncached});
}

void ProofPaneModel::CenterFullscreenOverlayParms(fw::Picture& picture) {
  CentreOverlay(picture, fFullScreenOverlayText, fFullScreenOverlayTransp,
                {fOverlayTextSize, fOverlayLeftOffset, fOverlayTopOffset});
}

void ProofPaneModel::CenterFullscreenOverlayParmsUncached(fw::Picture& picture) {
  CentreOverlay(picture, fFullScreenOverlayText, fFullScreenOverlayTransp,
                {fOverlayTextSizeUncached, fOverlayLeftOffsetUncached, fOverlayTopOffsetUncached});
}

void ProofPaneModel::DrawFullscreenOverlayText(fw::Picture& picture) {
  // Draws with the measures left by the last fit or centring, so the layout must be done first.
  // The same holds for the Uncached twin and its own set.
  DrawOverlay(picture, fFullScreenOverlayText, fFullScreenOverlayTransp,
              {fOverlayTextSize, fOverlayLeftOffset, fOverlayTopOffset});
}

void ProofPaneModel::DrawFullscreenOverlayTextUncached(fw::Picture& picture) {
  DrawOverlay(picture, fFullScreenOverlayText, fFullScreenOverlayTransp,
              {fOverlayTextSizeUncached, fOverlayLeftOffsetUncached, fOverlayTopOffsetUncached});
}

void ProofPaneModel::LayOutFullscreenOverlay(bool centreOnly) {
  // Falls back to the pane's own picture when there is no full-screen cache; both sets are then
  // worked out from the same picture. With no picture at all, the old measures stay.
  PictureMBS shown = PictureToDrawFullscreenCachedMBS(true);
  if (!shown) shown = PictureToDrawMBS(true);
  if (!shown) return;
  // The work is done on a copy that is thrown away; what lasts is the measures stored in the
  // fields.
  fw::Picture copy = CopyPicture(shown);
  centreOnly ? CenterFullscreenOverlayParms(copy) : SetFullscreenOverlayParms(copy);
  if (PictureMBS own = PictureToDrawMBS(true)) {
    fw::Picture ownCopy = CopyPicture(own);
    centreOnly ? CenterFullscreenOverlayParmsUncached(ownCopy) : SetFullscreenOverlayParmsUncached(ownCopy);
  }
}

// --- view --------------------------------------------------------------------------------------

void ProofPaneModel::KeepBestFit(int64_t width, int64_t height) {
  // Records the image size as the limits and the current crop as the saved one, so the crop must
  // already be set when this is called.
  fSMaxX = width;
  fSMaxY = height;
  fSavedSX = fSX;
  fSavedSY = fSY;
  fSavedSW = fSW;
  fSavedSH = fSH;
}

// --- the canvas's side --------------------------------------------------------------------------

bool ProofPaneModel::IsMatchingTrack() const { return Utils::IsCorvasync(); }

// Stores the values as given, without limiting them to the image, and leaves the saved best-fit
// crop alone so that a reset remains possible.
void ProofPaneModel::SetViewCrop(const proofcore::Crop& crop, double zoomScale) {
  fSX = crop.x;
  fSY = crop.y;
  fSW = crop.width;
  fSH = crop.height;
  fSZoomScale = zoomScale;
}

}  // namespace proofviews
