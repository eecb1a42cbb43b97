// TavrelUI.OmbrixProofContainer, the newer interface's before-and-after
// proofing panel: the 25-sample matrix and the place reached in it, the
// user's own image, the decoded ("before") and display-matched ("after")
// pictures of each, the part of the image its canvas shows, and the display
// object whose profile is proofed. Setting the display object re-renders
// the sample shown. Its canvas (an OmbrixProofCanvas bound with HookInto)
// paints the pictures and hands back clicks and drops; the full-screen
// proof window takes the pictures and the overlay text laid out here.
//
// The panel has no controls of its own: the view-profile gallery derives
// from it and supplies the frame lines, the calibrated view, the decoder
// and the custom-image switch after a drop. Main thread only; exceptions
// pass to the caller (the framework's event dispatch catches what reaches
// it).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/controls.h"
#include "fw/files.h"
#include "fw/picture.h"
#include "globals/PluginClasses.h"
#include "image/large_picture.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore/ProofCanvasOwner.h"
#include "proofcore/ProofPane.h"
#include "proofviews/ProofServices.h"
#include "toolkit/containers.h"

namespace TavrelUI {

class OmbrixProofCanvas;

class OmbrixProofContainer : public OmbrixContainer, public proofcore::ProofCanvasOwner {
 public:
  using PictureMBS = std::shared_ptr<image::LargePicture>;

  OmbrixProofContainer();
  ~OmbrixProofContainer() override;

  // The application services (beep, alerts, file prompt, folders); a new
  // panel starts with the application's.
  ProoferHost fHost;

  // --- display object ------------------------------------------------------------------
  const plugins::Lumtra& GammaObject() const { return mGammaObject; }
  // Stores the display object and renders the sample at fImageIndex for it.
  void SetGammaObject(const plugins::Lumtra& display);

  // --- the data model ------------------------------------------------------------------
  // The sample files by index, shared by every panel.
  static std::vector<std::optional<fw::FolderItem>>& fMatrixFiles();
  plugins::Lumtra mGammaObject;
  int64_t fWhichImage = 0;  // 0 the standard samples, 1 the user's image
  int64_t fImageGrid = 0;   // 0 the overview, 1 to 4 a quadrant, 999 a single image
  int64_t fImageIndex = 0;
  std::optional<fw::FolderItem> fUserImageFile;
  PictureMBS fPrintPreviewPictureMBS, fMatchedPictureMBS;
  PictureMBS fUserPictureMBS, fUserMatchedPictureMBS;
  OmbrixProofCanvas* fCanvas = nullptr;
  double fImageRatio = 0;
  int64_t fSMaxX = 0, fSMaxY = 0;
  int64_t fSX = 0, fSY = 0, fSW = 0, fSH = 0;
  int64_t fSavedSX = 0, fSavedSY = 0, fSavedSW = 0, fSavedSH = 0;
  double fSImageToCanvasBestFitScale = 0;
  double fSZoomScale = 0;
  int64_t fZoomDX = 0, fZoomDY = 0;
  bool fIsHandTool = false, fIsMagnifierTool = false;
  int64_t fMagnifyMode = 0;
  std::vector<std::optional<fw::FolderItem>> fWorkingSpaceProfiles = {std::nullopt};
  int64_t fWorkingSpaceIndex = 0;
  std::optional<fw::FolderItem> fAdobeRGBProfile, fLStarProfile;
  std::string fEmbeddedProfile;
  // The display profile the canvas tags its pixels with (nil: none).
  proofcore::ProfileRef fDisplayProfileColorSpace;
  proofcore::TransformRef fTransformNormal, fTransformConversion;
  bool fTransformNormalDirty = false;
  // The display transform kept per display profile file (its path, size
  // and time): another display, or its profile replaced, builds it anew.
  proofcore::DisplayTransformCache fDisplayTransformCache;
  proofcore::ProfileFileKey fDisplayProfileFile;
  bool fIsJPEG = false, fIsPNG = false, fIsTIFF = false, fIsCoreImage = false;
  ProofFullScreenPictures* fFullScreenWindow = nullptr;
  std::string fFullScreenOverlayText;
  double fFullScreenOverlayTransp = 0;
  int64_t fOverlayLeftOffset = 0, fOverlayTopOffset = 0;
  double fOverlayTextSize = 0;
  int64_t fOverlayLeftOffsetUncached = 0, fOverlayTopOffsetUncached = 0;
  double fOverlayTextSizeUncached = 0;

  // --- sample images -------------------------------------------------------------------
  // The 25 sample files of the proof folder, back at the overview; True
  // when every one exists.
  virtual bool DoBuildMatrixArray();
  virtual void DoGetImageIndex(int64_t quadrant);
  virtual void DoMouseClickInQuadrant(const plugins::Lumtra& gamma, int64_t quadrant);
  virtual void DoSetProofImage(const plugins::Lumtra& gamma);
  // The sample again for the display object (the current display when
  // none is set), the canvas redrawn at once.
  virtual void DoReloadImage();

  // --- user image ----------------------------------------------------------------------
  virtual bool DoOpenImageFileDialog();
  virtual bool DoOpenImage(const std::optional<fw::FolderItem>& file);
  virtual bool HasCustomImage() const;
  bool IsCustomImage() const override { return fWhichImage == 1; }
  bool IsStandardImage() const override { return fWhichImage == 0; }

  // --- pictures ------------------------------------------------------------------------
  virtual PictureMBS PictureToDrawMBS(bool calibrated) const;
  virtual void DoUnloadPreviews();
  virtual void DoUnloadUserPreviews();

  // --- view ----------------------------------------------------------------------------
  // Fits the canvas and the viewport to an image of width × height; a size
  // with no aspect ratio keeps the canvas at its saved shape.
  virtual void DoSetupInitialScaling(int64_t width, int64_t height);
  virtual void RevealCustomFrame();
  virtual void HideCustomFrame();
  virtual bool IsInvisible(const std::string&) const { return false; }

  // --- loading and rendering -----------------------------------------------------------
  // The working-space folder scanned: the Adobe RGB (1998) and L*-RGB
  // profiles and the further ones; True when the first is known.
  virtual bool DoInitWorkingSpaces();
  virtual std::optional<fw::FolderItem> GetWorkingSpaceProfile() const;
  // user 0 the sample at index (out of range: 0), else `file`; True when
  // it was decoded and rendered.
  virtual bool DoLoadImage(const plugins::Lumtra& gamma, int64_t user, int64_t index,
                           const std::optional<fw::FolderItem>& file);
  virtual proofcore::TransformRef DoMakeTransform(const proofcore::ProfileRef& from,
                                                  const proofcore::ProfileRef& to);
  virtual bool DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t user);
  virtual void DoMakePictureMBSUsingDisplayProfile(PictureMBS& source, PictureMBS& result,
                                                   const proofcore::ProfileRef& workingProfile,
                                                   const proofcore::ProfileRef& displayProfile);

  // --- full-screen overlay text --------------------------------------------------------
  virtual PictureMBS PictureToDrawFullscreenCachedMBS(bool calibrated) const;
  virtual void SetFullscreenOverlayParms(fw::Picture& picture);
  virtual void SetFullscreenOverlayParmsUncached(fw::Picture& picture);
  virtual void CenterFullscreenOverlayParms(fw::Picture& picture);
  virtual void CenterFullscreenOverlayParmsUncached(fw::Picture& picture);
  virtual void DrawFullscreenOverlayText(fw::Picture& picture);
  virtual void DrawFullscreenOverlayTextUncached(fw::Picture& picture);
  // The timer's layout at the start of a sequence: on the full-screen
  // window's calibrated picture (the panel's own when there is none), and
  // on the panel's own; nothing without pictures.
  void LayOutFullscreenOverlay(bool centreOnly);

  // --- the canvas's side ---------------------------------------------------------------
  std::shared_ptr<image::LargePicture> PictureToDraw(bool matched) const override { return PictureToDrawMBS(matched); }
  std::shared_ptr<image::LargePicture> FullscreenCachedPicture(bool calibrated) const override {
    return PictureToDrawFullscreenCachedMBS(calibrated);
  }
  bool IsUpdatingOverlay() const override { return fFullScreenWindow && fFullScreenWindow->IsUpdatingOverlay(); }
  void DrawOverlayText(fw::Picture& picture, bool cached) override {
    cached ? DrawFullscreenOverlayText(picture) : DrawFullscreenOverlayTextUncached(picture);
  }
  // The gallery's calibrated view; the after picture on a bare panel.
  bool AfterCalibration() const override { return true; }
  proofcore::ProfileRef DisplayColourSpace() const override { return fDisplayProfileColorSpace; }
  bool IsMagnifyLarge() const override { return fMagnifyMode == 0; }
  bool IsMatchingTrack() const override;
  // With the display object, or the current display when none is set.
  void ClickInQuadrant(fw::Window* window, int64_t quadrant) override;
  void OpenDroppedImage(const fw::FolderItem& file) override { DoOpenImage(file); }
  bool ShowUserImageAfterDrop() override { return false; }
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
  void Beep() override;
  void Alert(const std::string& message) override;

 protected:
  // --- what the gallery supplies -------------------------------------------------------
  // Decodes the file into `target` and its embedded profile into
  // fEmbeddedProfile: its kind (kUnknown for none the panel reads), whether
  // the decoder read it, and the size from its header. A bare panel reads
  // nothing.
  struct Decoded {
    proofcore::ImageKind kind = proofcore::ImageKind::kUnknown;
    bool read = false;
    int64_t width = 0, height = 0;
  };
  virtual Decoded DecodeImage(const fw::FolderItem& file, PictureMBS& target);
  // The four frame lines, top, bottom, left, right; none on a bare panel.
  struct FrameLines {
    fw::Line* top = nullptr;
    fw::Line* bottom = nullptr;
    fw::Line* left = nullptr;
    fw::Line* right = nullptr;
  };
  virtual std::optional<FrameLines> CustomFrameLines() const { return std::nullopt; }
  // The top and left of the container that holds the panel (the
  // view-profile stage); 0, 0 when none.
  struct Origin {
    int left = 0, top = 0;
  };
  virtual Origin StageOrigin() const { return {}; }
};

}  // namespace TavrelUI
