/*
 * Implements the classic proof pane on top of ProofPaneModel: loading pictures, fitting them to
 * the canvas, and handling tools, cursor and custom frame. Loads from the various entry points
 * converge on DoLoadImage, which passes a decoder to the shared proofviews steps; a source of 0 is
 * used for the built-in proof image and 1 for a user's file. The display to match is either given
 * by the caller, taken from PageGamma, or found from the window's position. Fitting sets the view
 * rectangle and scale fields first, then saves them and adds the frame.
 */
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
#include "proofviews/ProofPaneSteps.h"
#include "softproof/ProofImageDecode.h"
#include "texts/DunmorStrings.h"

using proofcore::ProfileRef;
using proofcore::TransformRef;

WizardProofer::WizardProofer() : ProofPaneModel(ApplicationHost()) {
  // The classic pane starts at the best fit with no tool chosen, its
  // display transform still to be made.
  fSZoomScale = 1;
  fTransformNormalDirty = true;
}

ProoferHost& WizardProofer::ApplicationHost() { return ApplicationProoferHost(); }
WizardProofer::~WizardProofer() = default;

// One list shared by all panes, created on first use. The caller gets a reference, so
// DoBuildMatrixArray changes the list for every pane.
std::vector<std::optional<fw::FolderItem>>& WizardProofer::fMatrixFiles() {
  static std::vector<std::optional<fw::FolderItem>> files;
  return files;
}

// --- the pane model ---------------------------------------------------------------------------

void WizardProofer::Event_Opening() {
  WizardPage::Event_Opening();
  Event_Open();
}

// Colours the controls by type: labels get the application's custom text colour, or the classic
// one when no application is running, and help rectangles get the classic fill. Other controls are
// left alone.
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
  return BuildMatrixArray(fMatrixFiles(), true);
}

// Offers every entry of the folder to TakeNamedWorkingSpace and selects index 0. Success depends
// only on fAdobeRGBProfile being set afterwards; other profiles that are absent do not make it
// fail. A missing or invalid folder returns false before anything changes.
bool WizardProofer::DoInitWorkingSpaces() {
  if (!fHost.workingSpacesFolder || !fHost.workingSpacesFolder->IsValid()) return false;
  for (const fw::FolderItem& entry : fHost.workingSpacesFolder->Children()) TakeNamedWorkingSpace(entry);
  fWorkingSpaceIndex = 0;
  return fAdobeRGBProfile.has_value();
}

// Returns to the magnifier in its enlarging mode: 0 in fMagnifyMode goes with the plus cursor in
// SetMagnifyCursor. The shift timer runs only with this tool, so it is switched on as well.
void WizardProofer::ResetInitialState() {
  SetShiftTimerEnabled(true);
  fIsMagnifierTool = true;
  fIsHandTool = false;
  fMagnifyMode = 0;
  if (fCanvas) fCanvas->SetDirty(true);
}

// --- rendering --------------------------------------------------------------------------------

void WizardProofer::DoSetProofImage(const plugins::Lumtra& gamma) { DoLoadImage(gamma, 0, fImageIndex, std::nullopt); }

bool WizardProofer::DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t source) {
  return proofviews::MatchPanePreview(*this, gamma, source);
}

// --- loading ----------------------------------------------------------------------------------

bool WizardProofer::DoLoadImage(const plugins::Lumtra& gamma, int64_t source, int64_t index,
                                const std::optional<fw::FolderItem>& file) {
  // Runs inside LoadPaneImage, which chooses the file and target. Besides filling the target it
  // passes in the pane's fEmbeddedProfile, JPEG importer and PNG reader, so a load can change
  // those members too. Alerts go through the pane's host.
  auto decode = [this](const fw::FolderItem& chosen, softproof::PictureMBS& target) {
    softproof::ImportHost importHost;
    importHost.alert = fHost.alert;
    return softproof::DecodeProofImage(chosen, target, fEmbeddedProfile, fJPEGImporter, fPNGReader, importHost);
  };
  return proofviews::LoadPaneImage(*this, gamma, source, index, file, IsDarkMode(), decode,
                                   DunmorStrings::kErrUnknownImageType(), {});
}

void WizardProofer::DoSetUserProofImage(const plugins::Lumtra& gamma, const std::optional<fw::FolderItem>& file) {
  DoLoadImage(gamma, 1, -1, file);
}

// The gamma argument is ignored in favour of PageGamma(). The file is remembered before loading,
// so fUserImageFile names it even if the load then fails; DoOpenImage remembers it only after
// success.
bool WizardProofer::DoLoadUserImage(const plugins::Lumtra&, const std::optional<fw::FolderItem>& file) {
  if (!proofviews::ItemExists(file)) {
    Beep();
    return false;
  }
  fUserImageFile = file;
  return DoLoadImage(PageGamma(), 1, -1, fUserImageFile);
}

bool WizardProofer::DoOpenImage(const std::optional<fw::FolderItem>& file) {
  // Unlike the other user-file loads, which pass -1, this one passes the current fImageIndex.
  const bool result = DoLoadImage(PageGamma(), 1, fImageIndex, file);
  if (result) fUserImageFile = file;
  // Cleared on failure as well, so a failed load does not leave the pane marked as opening.
  fIsOpening = false;
  return result;
}

// Finds the display the window is on by walking the tracker's list and returning the first match.
// A null window means the pane's own, and if no display matches, the current Globals::gGamma is
// returned.
plugins::Lumtra WizardProofer::GammaOfPaneDisplay(const fw::Window* window) const {
  if (!window) window = TrueWindow();
  // Without a display list (a tool's window) there is only the current one.
  if (window && !Globals::gGammaTracker.IsNil())
    for (plugins::Lumtra g = Globals::gGammaTracker.GetFirstGammaObject(); !g.IsNil();
         g = Globals::gGammaTracker.GetNextGammaObject(g))
      if (Utils::WindowIsOnThisDevice(*window, g.GetMonitorHandle())) return g;
  return Globals::gGamma;
}

void WizardProofer::ClickInQuadrant(fw::Window* window, int64_t quadrant) {
  DoMouseClickInQuadrant(GammaOfPaneDisplay(window), quadrant);
}

// Looks the display up again before loading, so a window that has moved to another screen is
// matched to that one.
void WizardProofer::DoReloadImage() {
  DoSetProofImage(GammaOfPaneDisplay());
  if (fCanvas) fCanvas->RefreshCanvas(true);
}

// Frees only the print preview and the matched picture; the user's pictures are freed separately
// by DoUnloadUserPreviews.
void WizardProofer::DoUnloadPreviews() {
  softproof::FreePictureMBS(fPrintPreviewPictureMBS);
  softproof::FreePictureMBS(fMatchedPictureMBS);
}

void WizardProofer::DoUnloadUserPreviews() {
  softproof::FreePictureMBS(fUserPictureMBS);
  softproof::FreePictureMBS(fUserMatchedPictureMBS);
}

// The sizes are zeroed before the file check, so a missing file gives false with 0 by 0 rather
// than the caller's old values. The colour kind is read but not passed on. GetTIFFInfo follows the
// same pattern.
bool WizardProofer::GetJPEGInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (!proofviews::ItemExists(file)) return false;
  int64_t colourKind = -1;
  return softproof::GetJPEGInfo(*file, width, height, colourKind);
}

bool WizardProofer::GetTIFFInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height) {
  width = height = 0;
  if (!proofviews::ItemExists(file)) return false;
  bool fourSamples = false;
  return softproof::GetTIFFInfo(*file, width, height, fourSamples);
}

// --- view -------------------------------------------------------------------------------------

void WizardProofer::DoSetupInitialScaling(int64_t width, int64_t height) {
  HideCustomFrame();
  // A 1500 by 1000 picture gives 1.5; a zero height gives 0 instead of a division by zero.
  fImageRatio = height != 0 ? static_cast<double>(width) / static_cast<double>(height) : 0;
  fSZoomScale = 1;
  if (fCanvas) {
    fCanvas->SetCanvasVisible(false);
    // The fit starts from SavedShape, not Shape, because Shape is overwritten here and again by
    // RevealCustomFrame; fitting from it would build on the previous picture's result.
    const proofcore::BestFit fit = proofcore::FitImageToCanvas(fCanvas->SavedShape(), width, height);
    fCanvas->SetShape(fit.canvas);
    fSX = fSY = 0;
    fSW = fit.viewWidth;
    fSH = fit.viewHeight;
    fSImageToCanvasBestFitScale = fit.imageToCanvas;
  }
  // Has to follow the block above, which sets the scale and view fields for the new picture, and
  // runs even when there is no canvas.
  KeepBestFit(width, height);
  if (IsCustomImage()) {
    SetCursor(fw::MouseCursor::Standard);
    // Comes after the fit because the frame is worked out from the canvas's current shape.
    RevealCustomFrame();
  }
  if (fCanvas) fCanvas->SetCanvasVisible(true);
}

// --- overlay text -----------------------------------------------------------------------------

void WizardProofer::DoFitTextSizeToImage(fw::Picture& picture, const std::string& text, double fraction, bool grow) {
  // The size found goes into fOverlayTextSize; the Uncached variant does the same fit but keeps
  // its result in a field of its own, so the two don't overwrite each other.
  fOverlayTextSize = proofviews::FitOverlayOnPicture(picture, text, fraction, grow);
}

void WizardProofer::DoFitTextSizeToImageUncached(fw::Picture& picture, const std::string& text, double fraction,
                                                 bool grow) {
  fOverlayTextSizeUncached = proofviews::FitOverlayOnPicture(picture, text, fraction, grow);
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

// Keeps cursor and mode in step: plus goes with mode 0, minus with mode 1.
void WizardProofer::SetMagnifyCursor(bool large) {
  SetCursor(large ? fw::MouseCursor::MagnifierPlus : fw::MouseCursor::MagnifierMinus);
  fMagnifyMode = large ? 0 : 1;
}

// Places the four lines around the canvas and gives the canvas the shape that CustomFrameAround
// returns. Since that shape becomes the input of the next call, the canvas should be fitted again
// before the frame is revealed a second time, as DoSetupInitialScaling does.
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
  // Shown only after all the lines are placed, so none appears at its old position. Lines the page
  // doesn't have are null and skipped.
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(true);
}

// Hides the lines but leaves the canvas at its framed shape; the fit that follows in
// DoSetupInitialScaling sets a new one.
void WizardProofer::HideCustomFrame() {
  const std::optional<FrameLines> lines = PageFrameLines();
  if (!lines) return;
  for (fw::Line* line : {lines->top, lines->bottom, lines->left, lines->right})
    if (line) line->SetVisible(false);
}
