// The model both before-and-after panes carry (the classic wizard's proofer
// pane and the newer interface's proofing panel): the application services,
// the selection in the sample matrix, the working spaces, the decoded
// ("before") and display-matched ("after") pictures with their transforms,
// the view's crop and zoom, the tool state, the full-screen window and its
// overlay text; and what the two do alike with them: the pictures to draw,
// the overlay text's layout, the display match, the canvas's side. Each
// pane derives from it beside its control and supplies the loading, its
// canvas and what its page adds. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/picture.h"
#include "globals/PluginClasses.h"
#include "image/large_picture.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore/ProofCanvasOwner.h"
#include "proofcore/ProofPane.h"
#include "proofviews/ProofServices.h"

namespace proofviews {

class ProofPaneModel : public proofcore::ProofCanvasOwner {
 public:
  using PictureMBS = std::shared_ptr<image::LargePicture>;

  explicit ProofPaneModel(ProoferHost host) : fHost(std::move(host)) {}
  ~ProofPaneModel() override = default;

  // The application services (beep, alerts, file prompt, folders).
  ProoferHost fHost;

  // --- the selection ---------------------------------------------------------------------
  int64_t fWhichImage = 0;  // 0 the standard samples, 1 the user's image
  int64_t fImageGrid = 0;   // 0 the overview, 1 to 4 a quadrant, 999 a single image
  int64_t fImageIndex = 0;
  std::optional<fw::FolderItem> fUserImageFile;

  // --- working spaces --------------------------------------------------------------------
  std::optional<fw::FolderItem> fAdobeRGBProfile, fLStarProfile;
  int64_t fWorkingSpaceIndex = 0;

  // --- loading ---------------------------------------------------------------------------
  std::string fEmbeddedProfile;
  bool fIsTIFF = false, fIsJPEG = false, fIsPNG = false, fIsCoreImage = false;

  // --- pictures and transforms -----------------------------------------------------------
  PictureMBS fPrintPreviewPictureMBS, fMatchedPictureMBS;
  PictureMBS fUserPictureMBS, fUserMatchedPictureMBS;
  proofcore::TransformRef fTransformConversion;
  proofcore::TransformRef fTransformNormal;
  bool fTransformNormalDirty = false;
  // The display profile the canvas tags the pixels it paints with (nil: none).
  proofcore::ProfileRef fDisplayProfileColorSpace;
  // The display transform kept per display profile file (its path, size
  // and time): another display, or its profile replaced, builds it anew.
  proofcore::DisplayTransformCache fDisplayTransformCache;
  proofcore::ProfileFileKey fDisplayProfileFile;

  // --- view geometry and tools -----------------------------------------------------------
  double fImageRatio = 0;
  int64_t fSX = 0, fSY = 0, fSW = 0, fSH = 0;
  int64_t fSMaxX = 0, fSMaxY = 0;
  double fSZoomScale = 0;
  double fSImageToCanvasBestFitScale = 0;
  int64_t fSavedSX = 0, fSavedSY = 0, fSavedSW = 0, fSavedSH = 0;
  int64_t fZoomDX = 0, fZoomDY = 0;
  // The zoom rectangle's border and fill opacities (0 to 100).
  int fZoomBorderOpacity = 100, fZoomFillOpacity = 10;
  bool fIsMagnifierTool = false, fIsHandTool = false;
  int64_t fMagnifyMode = 0;

  // --- full screen and overlay text ------------------------------------------------------
  // The full-screen window while the full-screen view is up.
  ProofFullScreenPictures* fFullScreenWindow = nullptr;
  std::string fFullScreenOverlayText;
  double fFullScreenOverlayTransp = 0;
  double fOverlayTextSize = 0;
  int64_t fOverlayLeftOffset = 0, fOverlayTopOffset = 0;
  double fOverlayTextSizeUncached = 0;
  int64_t fOverlayLeftOffsetUncached = 0, fOverlayTopOffsetUncached = 0;

  // --- what each pane supplies -----------------------------------------------------------
  // The sample at fImageIndex loaded and matched for the display.
  virtual void DoSetProofImage(const plugins::Lumtra& gamma) = 0;
  // The user's image loaded; True when it was.
  virtual bool DoOpenImage(const std::optional<fw::FolderItem>& file) = 0;

  // --- samples and working spaces -------------------------------------------------------
  // The 25 sample files of the proof folder into `files`, emptied first
  // (`clear`) or only sized; back at the overview when there is a folder.
  // True when every sample exists.
  bool BuildMatrixArray(std::vector<std::optional<fw::FolderItem>>& files, bool clear);
  // An entry of the working-space folder the panes know by name: "Lab.icc"
  // (left out), "Adobe RGB (1998).icc" and "LStar-RGB.icc" (kept), in any
  // letter case. False for any other.
  bool TakeNamedWorkingSpace(const fw::FolderItem& entry);

  // --- the selection and the user's image ------------------------------------------------
  virtual void DoGetImageIndex(int64_t quadrant);
  // The matrix moves one level for the click and the sample is loaded
  // anew; nothing while the user's image is shown.
  virtual void DoMouseClickInQuadrant(const plugins::Lumtra& gamma, int64_t quadrant);
  // The prompt of fHost (the open dialog when it has none); False when
  // cancelled or the file did not load.
  virtual bool DoOpenImageFileDialog();
  virtual bool HasCustomImage() const;
  bool IsStandardImage() const override { return fWhichImage == 0; }
  bool IsCustomImage() const override { return fWhichImage == 1; }
  bool IsMagnifyLarge() const override { return fMagnifyMode == 0; }

  // --- working space and rendering -------------------------------------------------------
  // The L*-RGB working space when chosen and there, else Adobe RGB (1998).
  virtual std::optional<fw::FolderItem> GetWorkingSpaceProfile() const;
  virtual proofcore::TransformRef DoMakeTransform(const proofcore::ProfileRef& from, const proofcore::ProfileRef& to);
  virtual void DoMakePictureMBSUsingDisplayProfile(PictureMBS& source, PictureMBS& target,
                                                   const proofcore::ProfileRef& workingSpace,
                                                   const proofcore::ProfileRef& displayProfile);
  // The after (matched) or before picture of what is shown.
  virtual PictureMBS PictureToDrawMBS(bool matched) const;
  virtual PictureMBS PictureToDrawFullscreenCachedMBS(bool calibrated) const;

  // --- overlay text ----------------------------------------------------------------------
  // Each operation has a twin for the pane's own picture ("Uncached"); the
  // plain one lays the text out for the full-screen window's picture. The
  // text is white "Helvetica" at the overlay's transparency.
  // Fits the text to 80 % of the picture's width and centres it.
  virtual void SetFullscreenOverlayParms(fw::Picture& picture);
  virtual void SetFullscreenOverlayParmsUncached(fw::Picture& picture);
  // Centres the text at the size fitted last.
  virtual void CenterFullscreenOverlayParms(fw::Picture& picture);
  virtual void CenterFullscreenOverlayParmsUncached(fw::Picture& picture);
  // Draws the text into the picture on one line.
  virtual void DrawFullscreenOverlayText(fw::Picture& picture);
  virtual void DrawFullscreenOverlayTextUncached(fw::Picture& picture);
  // The overlay timer's layout at the start of a sequence: fitted (or with
  // `centreOnly` centred) on the full-screen window's calibrated picture,
  // or the pane's own when there is none, and on the pane's own picture.
  // Nothing without pictures.
  void LayOutFullscreenOverlay(bool centreOnly);

  // --- view ----------------------------------------------------------------------------
  // The image's size and the viewport just fitted, kept as the best fit
  // the zoom returns to.
  void KeepBestFit(int64_t width, int64_t height);

  // --- the canvas's side -----------------------------------------------------------------
  PictureMBS PictureToDraw(bool matched) const override { return PictureToDrawMBS(matched); }
  PictureMBS FullscreenCachedPicture(bool calibrated) const override {
    return PictureToDrawFullscreenCachedMBS(calibrated);
  }
  bool IsUpdatingOverlay() const override { return fFullScreenWindow && fFullScreenWindow->IsUpdatingOverlay(); }
  void DrawOverlayText(fw::Picture& picture, bool cached) override {
    cached ? DrawFullscreenOverlayText(picture) : DrawFullscreenOverlayTextUncached(picture);
  }
  // The page's calibrated view; the after picture on a bare pane.
  bool AfterCalibration() const override { return true; }
  // The page's proof mode switched from the samples to the user's image
  // after a drop; false when it did not show the samples.
  bool ShowUserImageAfterDrop() override { return false; }
  proofcore::ProfileRef DisplayColourSpace() const override { return fDisplayProfileColorSpace; }
  bool IsMatchingTrack() const override;
  void OpenDroppedImage(const fw::FolderItem& file) override { DoOpenImage(file); }
  proofcore::Crop ViewCrop() const override { return {fSX, fSY, fSW, fSH}; }
  void SetViewCrop(const proofcore::Crop& crop, double zoomScale) override;
  double ZoomScale() const override { return fSZoomScale; }
  proofcore::Crop BestFitCrop() const override { return {fSavedSX, fSavedSY, fSavedSW, fSavedSH}; }
  double BestFitScale() const override { return fSImageToCanvasBestFitScale; }
  int64_t ImageWidth() const override { return fSMaxX; }
  int64_t ImageHeight() const override { return fSMaxY; }
  void SetZoomExtent(int64_t dx, int64_t dy) override { fZoomDX = dx, fZoomDY = dy; }
  void ZoomExtent(int64_t& dx, int64_t& dy) const override { dx = fZoomDX, dy = fZoomDY; }
  void SetZoomRectOpacity(int border, int fill) override { fZoomBorderOpacity = border, fZoomFillOpacity = fill; }
  // App.DoBeep and App.DoAlert through fHost.
  void Beep() override;
  void Alert(const std::string& message) override;
};

}  // namespace proofviews
