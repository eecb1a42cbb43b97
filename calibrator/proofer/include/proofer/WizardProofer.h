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
#include "proofviews/ProofPaneModel.h"
#include "proofviews/ProofServices.h"
#include "softproof/JpegImport.h"
#include "softproof/PictureBuffers.h"
#include "softproof/PngTiffImport.h"
#include "wizardframe/WizardSheet.h"

// What the pane asks of the canvas that shows its pictures.
using ProofPaneCanvas = proofcore::ProofPaneCanvas;

class WizardProofer : public WizardPage, public proofviews::ProofPaneModel {
 public:
  WizardProofer();
  ~WizardProofer() override;

  // The services a new pane starts with: the application fills them at
  // start-up (before the classic wizard makes its pages); empty in tools
  // and tests, which fill a pane's own.
  static ProoferHost& ApplicationHost();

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
  // Switches the page to its other view, the display's table with it;
  // false when the pane is no before-and-after page.
  virtual bool DoSwitchButton() { return false; }

  // --- the standard set and the selection --------------------------------------------------
  static std::vector<std::optional<fw::FolderItem>>& fMatrixFiles();

  // --- loading -----------------------------------------------------------------------------
  softproof::JPEGImporterMBS fJPEGImporter;
  softproof::PNGReaderMBS fPNGReader;
  bool fIsOpening = false;

  // --- view geometry and tools -------------------------------------------------------------
  ProofPaneCanvas* fCanvas = nullptr;

  // --- the pane model ----------------------------------------------------------------------
  // Labels in the classic text colour, help rectangles in the panel colour.
  virtual void Event_Open();
  // The 25 sample files of the proof folder; True when all exist.
  virtual bool DoBuildMatrixArray();
  // "Adobe RGB (1998).icc" and "LStar-RGB.icc" of the working-spaces folder;
  // True when the first was found.
  virtual bool DoInitWorkingSpaces();
  virtual void SetImageIndex(int64_t index) { fImageIndex = index; }
  virtual void ResetInitialState();
  virtual bool IsCropped() const { return fSZoomScale != 1.0; }
  virtual bool IsMagnifierTool() const { return fIsMagnifierTool; }
  virtual bool isHandTool() const { return fIsHandTool; }
  virtual bool IsMagnifySmall() const { return fMagnifyMode == 1; }

  // --- rendering ---------------------------------------------------------------------------
  void DoSetProofImage(const plugins::Lumtra& gamma) override;
  // Opens the display's and the working space's profiles and makes the
  // source's after picture. Always True.
  virtual bool DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t source);

  // --- loading -----------------------------------------------------------------------------
  // Source 0 loads the sample at `index`, any other value `file`.
  virtual bool DoLoadImage(const plugins::Lumtra& gamma, int64_t source, int64_t index,
                           const std::optional<fw::FolderItem>& file);
  virtual void DoSetUserProofImage(const plugins::Lumtra& gamma, const std::optional<fw::FolderItem>& file);
  virtual bool DoLoadUserImage(const plugins::Lumtra& gamma, const std::optional<fw::FolderItem>& file);
  bool DoOpenImage(const std::optional<fw::FolderItem>& file) override;
  virtual void DoReloadImage();
  virtual void DoUnloadPreviews();
  virtual void DoUnloadUserPreviews();
  virtual bool GetJPEGInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height);
  virtual bool GetTIFFInfo(const std::optional<fw::FolderItem>& file, int64_t& width, int64_t& height);

  // --- overlay text ------------------------------------------------------------------------
  // The text's size fitted to `fraction` of the picture's width, for the
  // full-screen window's picture and for the pane's own ("Uncached").
  void DoFitTextSizeToImage(fw::Picture& picture, const std::string& text, double fraction, bool grow);
  void DoFitTextSizeToImageUncached(fw::Picture& picture, const std::string& text, double fraction, bool grow);

  // --- the canvas's side ------------------------------------------------------------------
  void ClickInQuadrant(fw::Window* window, int64_t quadrant) override;
  fw::Window* RefreshWindow() const override { return TrueWindow(); }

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
