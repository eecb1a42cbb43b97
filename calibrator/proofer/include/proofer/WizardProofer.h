// The classic wizard's before-and-after proofer pane: the sample matrix and
// which sample is on show, the user's own image, the working spaces, the
// decoded ("before") and display-matched ("after") pictures of each, the
// best fit into the canvas and the tool state. The before-and-after page
// derives from it and supplies its dark mode, its calibration object and
// its canvas; the application services the pane uses come through fHost.
//
// The sample pictures and the user's pictures are two independent slots:
// loading or releasing one never touches the other. Main thread only;
// exceptions of the loading pass to the caller (the framework's event
// dispatch catches what reaches it).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fw/controls.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "fw/picture.h"
#include "globals/PluginClasses.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore/ProofCanvasOwner.h"
#include "proofcore/ProofPane.h"
#include "proofviews/ProofServices.h"
#include "softproof/JpegImport.h"
#include "softproof/PictureBuffers.h"
#include "softproof/PngTiffImport.h"
#include "wizardframe/WizardSheet.h"

// What the pane asks of the canvas that shows its pictures.
using ProofPaneCanvas = proofcore::ProofPaneCanvas;

class WizardProofer : public WizardPage, public proofcore::ProofCanvasOwner {
 public:
  WizardProofer();
  ~WizardProofer() override;

  // The services a new pane starts with: the application fills them at
  // start-up (before the classic wizard makes its pages); empty in tools
  // and tests, which fill a pane's own.
  static ProoferHost& ApplicationHost();
  ProoferHost fHost;

  // --- what the page supplies ------------------------------------------------------------
  // The page's dark mode: samples are read from their "_dark" twins.
  virtual bool IsDarkMode() const { return false; }
  // The page's calibration object (mGamma).
  virtual plugins::Lumtra PageGamma() const { return plugins::Lumtra(); }
  // The page's four frame lines LineT, LineB, LineL and LineR (line width
  // 4, grey 127); nullptr on a pane that is no page.
  struct FrameLines {
    fw::Line* top;
    fw::Line* bottom;
    fw::Line* left;
    fw::Line* right;
  };
  virtual std::optional<FrameLines> PageFrameLines() const { return std::nullopt; }
  // The page's shift-key timer (ShiftTimer) switched on or off.
  virtual void SetShiftTimerEnabled(bool) {}
  // The page's calibrated view (mAfterCalibration).
  bool AfterCalibration() const override { return true; }
  // The page's proof mode switched from the samples to the user's image
  // after a drop; false when it did not show the samples.
  bool ShowUserImageAfterDrop() override { return false; }
  // Switches the page to its other view, the display's table with it;
  // false when the pane is no before-and-after page.
  virtual bool DoSwitchButton() { return false; }

  // --- the standard set and the selection --------------------------------------------------
  static std::vector<std::optional<fw::FolderItem>>& fMatrixFiles();
  int64_t fImageGrid = 0;
  int64_t fImageIndex = 0;
  int64_t fWhichImage = 0;  // 0 the standard set, 1 the custom image
  std::optional<fw::FolderItem> fUserImageFile;

  // --- working spaces ----------------------------------------------------------------------
  std::optional<fw::FolderItem> fAdobeRGBProfile;
  std::optional<fw::FolderItem> fLStarProfile;
  int64_t fWorkingSpaceIndex = 0;

  // --- loading -----------------------------------------------------------------------------
  std::string fEmbeddedProfile;
  bool fIsTIFF = false, fIsJPEG = false, fIsPNG = false, fIsCoreImage = false;
  softproof::JPEGImporterMBS fJPEGImporter;
  softproof::PNGReaderMBS fPNGReader;
  bool fIsOpening = false;

  // --- pictures and transforms -------------------------------------------------------------
  softproof::PictureMBS fPrintPreviewPictureMBS, fMatchedPictureMBS;
  softproof::PictureMBS fUserPictureMBS, fUserMatchedPictureMBS;
  proofcore::TransformRef fTransformConversion;
  proofcore::TransformRef fTransformNormal;
  bool fTransformNormalDirty = true;
  // The display profile the canvas tags the pixels it paints with.
  proofcore::ProfileRef fDisplayProfileColorSpace;
  // The display transform, kept per display profile file.
  proofcore::DisplayTransformCache fDisplayTransformCache;
  proofcore::ProfileFileKey fDisplayProfileFile;

  // --- view geometry and tools -------------------------------------------------------------
  ProofPaneCanvas* fCanvas = nullptr;
  double fImageRatio = 0;
  int64_t fSX = 0, fSY = 0, fSW = 0, fSH = 0;
  int64_t fSMaxX = 0, fSMaxY = 0;
  double fSZoomScale = 1;
  double fSImageToCanvasBestFitScale = 0;
  int64_t fSavedSX = 0, fSavedSY = 0, fSavedSW = 0, fSavedSH = 0;
  int64_t fZoomDX = 0, fZoomDY = 0;
  bool fIsMagnifierTool = true, fIsHandTool = false;
  int64_t fMagnifyMode = 0;

  // --- full screen and overlay text --------------------------------------------------------
  // The full-screen window while the full-screen view is up.
  ProofFullScreenPictures* fFullScreenWindow = nullptr;
  std::string fFullScreenOverlayText;
  double fFullScreenOverlayTransp = 0;
  double fOverlayTextSize = 0;
  int64_t fOverlayLeftOffset = 0, fOverlayTopOffset = 0;
  double fOverlayTextSizeUncached = 0;
  int64_t fOverlayLeftOffsetUncached = 0, fOverlayTopOffsetUncached = 0;

  // --- the pane model ----------------------------------------------------------------------
  // Labels in the classic text colour, help rectangles in the panel colour.
  virtual void Event_Open();
  // The 25 sample files of the proof folder; True when all exist.
  virtual bool DoBuildMatrixArray();
  // "Adobe RGB (1998).icc" and "LStar-RGB.icc" of the working-spaces folder;
  // True when the first was found.
  virtual bool DoInitWorkingSpaces();
  virtual std::optional<fw::FolderItem> GetWorkingSpaceProfile() const;
  virtual void DoMouseClickInQuadrant(const plugins::Lumtra& gamma, int64_t quadrant);
  virtual void DoGetImageIndex(int64_t quadrant);
  virtual void SetImageIndex(int64_t index) { fImageIndex = index; }
  virtual void ResetInitialState();
  virtual bool IsStandardImage() const { return fWhichImage == 0; }
  virtual bool IsCustomImage() const { return fWhichImage == 1; }
  virtual bool HasCustomImage() const;
  virtual bool IsCropped() const { return fSZoomScale != 1.0; }
  virtual bool IsMagnifierTool() const { return fIsMagnifierTool; }
  virtual bool isHandTool() const { return fIsHandTool; }
  virtual bool IsMagnifyLarge() const { return fMagnifyMode == 0; }
  virtual bool IsMagnifySmall() const { return fMagnifyMode == 1; }

  // --- rendering ---------------------------------------------------------------------------
  virtual void DoSetProofImage(const plugins::Lumtra& gamma);
  // Opens the display's and the working space's profiles and makes the
  // source's after picture. Always True.
  virtual bool DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t source);
  virtual proofcore::TransformRef DoMakeTransform(const proofcore::ProfileRef& from,
                                                  const proofcore::ProfileRef& to);
  virtual void DoMakePictureMBSUsingDisplayProfile(softproof::PictureMBS& source, softproof::PictureMBS& target,
                                                   const proofcore::ProfileRef& workingSpace,
                                                   const proofcore::ProfileRef& displayProfile);
  virtual softproof::PictureMBS PictureToDrawMBS(bool matched) const;
  virtual softproof::PictureMBS PictureToDrawFullscreenCachedMBS(bool calibrated) const;

  // --- loading -----------------------------------------------------------------------------
  // Source 0 loads the sample at `index`, any other value `file`.
  virtual bool DoLoadImage(const plugins::Lumtra& gamma, int64_t source, int64_t index,
                           const std::optional<fw::FolderItem>& file);
  virtual void DoSetUserProofImage(const plugins::Lumtra& gamma, const std::optional<fw::FolderItem>& file);
  virtual bool DoLoadUserImage(const plugins::Lumtra& gamma, const std::optional<fw::FolderItem>& file);
  virtual bool DoOpenImage(const std::optional<fw::FolderItem>& file);
  virtual bool DoOpenImageFileDialog();
  virtual void DoReloadImage();
  virtual void DoUnloadPreviews();
  virtual void DoUnloadUserPreviews();
  virtual bool GetJPEGInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height);
  virtual bool GetTIFFInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height);

  // --- overlay text ------------------------------------------------------------------------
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
  void DoFitTextSizeToImage(fw::Picture& picture, const std::string& text, double fraction, bool grow);
  void DoFitTextSizeToImageUncached(fw::Picture& picture, const std::string& text, double fraction, bool grow);
  // The overlay timer's layout at the start of a sequence: fitted (or with
  // `centreOnly` centred) on the full-screen window's calibrated picture,
  // or the pane's own when there is none, and on the pane's own picture.
  // Nothing without pictures.
  void LayOutFullscreenOverlay(bool centreOnly);

  // --- the canvas's side ------------------------------------------------------------------
  std::shared_ptr<image::LargePicture> PictureToDraw(bool matched) const override { return PictureToDrawMBS(matched); }
  std::shared_ptr<image::LargePicture> FullscreenCachedPicture(bool calibrated) const override {
    return PictureToDrawFullscreenCachedMBS(calibrated);
  }
  bool IsUpdatingOverlay() const override { return fFullScreenWindow && fFullScreenWindow->IsUpdatingOverlay(); }
  void DrawOverlayText(fw::Picture& picture, bool cached) override {
    cached ? DrawFullscreenOverlayText(picture) : DrawFullscreenOverlayTextUncached(picture);
  }
  proofcore::ProfileRef DisplayColourSpace() const override { return fDisplayProfileColorSpace; }
  bool IsMatchingTrack() const override;
  void ClickInQuadrant(fw::Window* window, int64_t quadrant) override;
  void OpenDroppedImage(const fw::FolderItem& file) override { DoOpenImage(file); }
  fw::Window* RefreshWindow() const override { return TrueWindow(); }
  proofcore::Crop ViewCrop() const override { return {fSX, fSY, fSW, fSH}; }
  void SetViewCrop(const proofcore::Crop& crop, double zoomScale) override;
  double ZoomScale() const override { return fSZoomScale; }
  proofcore::Crop BestFitCrop() const override { return {fSavedSX, fSavedSY, fSavedSW, fSavedSH}; }
  double BestFitScale() const override { return fSImageToCanvasBestFitScale; }
  int64_t ImageWidth() const override { return fSMaxX; }
  int64_t ImageHeight() const override { return fSMaxY; }
  void SetZoomExtent(int64_t dx, int64_t dy) override { fZoomDX = dx, fZoomDY = dy; }
  void ZoomExtent(int64_t& dx, int64_t& dy) const override { dx = fZoomDX, dy = fZoomDY; }
  // App.DoBeep and App.DoAlert through fHost.
  void Beep() override;
  void Alert(const std::string& message) override;

  // --- tools -------------------------------------------------------------------------------
  // The tool of the button's name ("HandButton", "MagnifierButton") becomes
  // the current one; the shift-key timer runs only with the magnifier.
  virtual void UpdateToolCluster(const fw::Control& button);
  // The zoom-in (large) or zoom-out cursor and magnify mode.
  virtual void SetMagnifyCursor(bool large);
  virtual void ShowMagnifier(bool) {}
  // The grey frame around the canvas while the user's own image is shown:
  // the page's four lines 2 pixels inside the canvas, the canvas 8 pixels
  // narrower and lower. Nothing on a pane that is no page.
  virtual void RevealCustomFrame();
  virtual void HideCustomFrame();

  // --- full screen -------------------------------------------------------------------------
  // The full-screen view on the page's display; returns when it has ended,
  // the menu bar visible again.
  virtual void DoFullScreen();

  // --- view --------------------------------------------------------------------------------
  // Fits the canvas to an image of this size and sets the best-fit viewport.
  virtual void DoSetupInitialScaling(int64_t width, int64_t height);

 protected:
  void Event_Opening() override;
  // The calibration object of the display that holds the window (the
  // pane's when nullptr); the current display when none does.
  plugins::Lumtra GammaOfPaneDisplay(const fw::Window* window = nullptr) const;
};
