/*
 * Runs a proof pane: it loads a sample or the user's own image for a display, fits the canvas to
 * the image and draws a frame around custom images. Choosing a display, reloading, clicking a
 * quadrant and opening a file all end in DoLoadImage, which passes the work to the shared pane
 * steps with this class's decoder. The display object, the image index and the pictures are kept
 * between calls. The list of sample files is shared by all panes.
 */
#include "proofviews/OmbrixProofContainer.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "globals/AppInterface.h"
#include "globals/Brightness.h"
#include "globals/Globals.h"
#include "icc/CMSSupport.h"
#include "proofviews/OmbrixProofCanvas.h"
#include "proofviews/ProofPaneSteps.h"
#include "texts/DunmorStrings.h"

namespace TavrelUI {

using proofcore::ProfileRef;
using proofcore::TransformRef;

namespace {

// Taking each character as unsigned char matters because tolower is undefined for negative values,
// which bytes of non-ASCII names can be.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The length test comes first because the unsigned subtraction would wrap for a text shorter than
// the tail. Case counts here, so callers lower the name beforehand.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void FreePicture(OmbrixProofContainer::PictureMBS& picture) { picture.reset(); }

}  // namespace

OmbrixProofContainer::OmbrixProofContainer() : ProofPaneModel(ApplicationProoferHost()) {
  // Before the application has said where they are (tools, tests), the
  // samples and working spaces come from the data folder beside the
  // program, where the application finds them too.
  const fw::FolderItem data = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  if (!fHost.proofFolder) fHost.proofFolder = data.Child("Data").Child("Proof");
  if (!fHost.workingSpacesFolder) fHost.workingSpacesFolder = data.Child("Support").Child("Resources").Child("Defs");
}
OmbrixProofContainer::~OmbrixProofContainer() = default;

// The function-local static gives every pane the same list. It starts with a single empty entry
// and reaches its full length in DoBuildMatrixArray.
std::vector<std::optional<fw::FolderItem>>& OmbrixProofContainer::fMatrixFiles() {
  static std::vector<std::optional<fw::FolderItem>> files = {std::nullopt};
  return files;
}

// --- display object and samples ---------------------------------------------------------------

void OmbrixProofContainer::SetGammaObject(const plugins::Lumtra& display) {
  // Kept for later loads. Reloading and quadrant clicks use the global display object while this
  // one is nil.
  mGammaObject = display;
  DoSetProofImage(display);
}

bool OmbrixProofContainer::DoBuildMatrixArray() {
  // With false, existing entries survive when the proof folder is unusable; true would empty them
  // first.
  return BuildMatrixArray(fMatrixFiles(), false);
}

void OmbrixProofContainer::DoSetProofImage(const plugins::Lumtra& gamma) {
  // User 0 without a file selects the sample at fImageIndex; DoOpenImage passes 1 together with
  // its file.
  DoLoadImage(gamma, 0, fImageIndex, std::nullopt);
}

void OmbrixProofContainer::DoReloadImage() {
  DoSetProofImage(mGammaObject.IsNil() ? Globals::gGamma : mGammaObject);
  if (fCanvas) fCanvas->Refresh(true);
}

// --- user image -------------------------------------------------------------------------------

bool OmbrixProofContainer::DoOpenImage(const std::optional<fw::FolderItem>& file) {
  const bool result = DoLoadImage(mGammaObject, 1, fImageIndex, file);
  // The file is remembered only after a successful load, so a failed attempt leaves the earlier
  // choice in place.
  if (result) fUserImageFile = file;
  return result;
}

// --- pictures ---------------------------------------------------------------------------------

void OmbrixProofContainer::DoUnloadPreviews() {
  FreePicture(fPrintPreviewPictureMBS);
  FreePicture(fMatchedPictureMBS);
}

// Once these are gone HasCustomImage answers false, even though the user's file is still
// remembered.
void OmbrixProofContainer::DoUnloadUserPreviews() {
  FreePicture(fUserPictureMBS);
  FreePicture(fUserMatchedPictureMBS);
}

// --- view -------------------------------------------------------------------------------------

void OmbrixProofContainer::DoSetupInitialScaling(int64_t width, int64_t height) {
  // The canvas goes back to its saved shape before anything is fitted. Fitting starts from the
  // current shape, so without this step each new image would inherit the last one's fit and frame
  // inset.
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
      // This test sees the ratio of the restored canvas. BestFitToShape then changes fRatio, so
      // the viewport below is computed from the fitted ratio, and the fit must come first.
      if (fCanvas->fRatio >= fImageRatio) {
        fCanvas->BestFitToShape(fImageRatio);
        fSH = height;
        fSW = static_cast<int64_t>(fCanvas->fRatio * static_cast<double>(height));
        // Holds image pixels per canvas pixel: an image 3000 high on a canvas fitted to 400 gives
        // 7.5. The lower limit of 1 prevents division by zero on a collapsed canvas.
        fSImageToCanvasBestFitScale = static_cast<double>(fSH) / std::max(1, fCanvas->Height());
      } else {
        fCanvas->BestFitToShape(fImageRatio);
        fSW = width;
        // The ratio is 0 when the canvas has no height, which would otherwise be the divisor here.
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
  // Saves the viewport just computed as the best fit, so it must follow the branches above.
  KeepBestFit(width, height);
  // The frame comes after the fit because it is placed around the fitted canvas, which it then
  // makes smaller.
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
  // Stage and panel offsets are added here and taken off again in place. For a canvas at left 10
  // with width 200, the vertical lines end up at 12 and 208 within the panel.
  const int top = sT + gT + cT + d, bottom = sT + gT + cT + cH - d;
  const int left = sL + gL + cL + d, right = sL + gL + cL + cW - d;
  place(lines->top, left, top, right, top);
  place(lines->bottom, left, bottom, right, bottom);
  place(lines->left, left, top, left, bottom);
  place(lines->right, right, top, right, bottom);
  // Leaves 2 pixels between lines and canvas: the canvas at 10 with width 200 becomes 14 with
  // width 192 and ends at 206, inside the line at 208. The saved shape is untouched, so
  // RestoreShape undoes the inset.
  fCanvas->SetShape({fCanvas->Left() + 4, fCanvas->Top() + 4, cW - 8, cH - 8});
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(true);
}

// Hides the lines only; the canvas stays inset until its shape is restored.
void OmbrixProofContainer::HideCustomFrame() {
  const std::optional<FrameLines> lines = CustomFrameLines();
  if (!lines) return;
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(false);
}

// --- loading and rendering --------------------------------------------------------------------

bool OmbrixProofContainer::DoInitWorkingSpaces() {
  // Works in two passes, one to size the list and one to fill it. The result tells whether the
  // Adobe RGB profile is known, since GetWorkingSpaceProfile falls back on it.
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
  // The count is an upper bound. It includes the Adobe RGB and L* files, which the second pass
  // puts into fields of their own, so not every slot need be filled.
  fWorkingSpaceProfiles.resize(count);
  size_t j = 0;
  for (const fw::FolderItem& entry : entries) {
    // Runs before the general test so that the specially named profiles stay out of the list.
    if (TakeNamedWorkingSpace(entry)) continue;
    if (EndsWith(Lower(entry.Name()), ".icc") && !IsInvisible(entry.Name()) && j < count)
      fWorkingSpaceProfiles[j++] = entry;
  }
  fWorkingSpaceIndex = 0;
  return fAdobeRGBProfile.has_value();
}

OmbrixProofContainer::Decoded OmbrixProofContainer::DecodeImage(const fw::FolderItem& file, PictureMBS&) {
  Decoded decoded;
  decoded.kind = proofcore::KindOfImageFile(file.Name());
  return decoded;
}

bool OmbrixProofContainer::DoLoadImage(const plugins::Lumtra& gamma, int64_t user, int64_t index,
                                       const std::optional<fw::FolderItem>& file) {
  auto decode = [this](const fw::FolderItem& chosen, PictureMBS& target) { return DecodeImage(chosen, target); };
  // A read that left no picture fails, and a header that did not read gives
  // no size: the decoded picture's.
  return proofviews::LoadPaneImage(*this, gamma, user, index, file, IsDark(), decode,
                                   DunmorStrings::kErrUnknownImageType(),
                                   {.pictureRequired = true, .sizeFromPicture = true});
}

bool OmbrixProofContainer::DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t user) {
  // Without a display object the current display's profile is proofed.
  return proofviews::MatchPanePreview(*this, gamma.IsNil() ? Globals::gGamma : gamma, user);
}

// --- the canvas's side ------------------------------------------------------------------------

void OmbrixProofContainer::ClickInQuadrant(fw::Window*, int64_t quadrant) {
  DoMouseClickInQuadrant(mGammaObject.IsNil() ? Globals::gGamma : mGammaObject, quadrant);
}

}  // namespace TavrelUI
