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
#include "proofviews/ProofPaneModel.h"
#include "proofviews/ProofServices.h"
#include "toolkit/containers.h"

namespace TavrelUI {

class OmbrixProofCanvas;

class OmbrixProofContainer : public OmbrixContainer, public proofviews::ProofPaneModel {
 public:
  OmbrixProofContainer();
  ~OmbrixProofContainer() override;

  // --- display object ------------------------------------------------------------------
  const plugins::Lumtra& GammaObject() const { return mGammaObject; }
  // Stores the display object and renders the sample at fImageIndex for it.
  void SetGammaObject(const plugins::Lumtra& display);

  // --- the data model ------------------------------------------------------------------
  // The sample files by index, shared by every panel.
  static std::vector<std::optional<fw::FolderItem>>& fMatrixFiles();
  plugins::Lumtra mGammaObject;
  OmbrixProofCanvas* fCanvas = nullptr;
  // The further working spaces of the folder, beside Adobe RGB (1998) and L*-RGB.
  std::vector<std::optional<fw::FolderItem>> fWorkingSpaceProfiles = {std::nullopt};

  // --- sample images -------------------------------------------------------------------
  // The 25 sample files of the proof folder, back at the overview; True
  // when every one exists.
  virtual bool DoBuildMatrixArray();
  void DoSetProofImage(const plugins::Lumtra& gamma) override;
  // The sample again for the display object (the current display when
  // none is set), the canvas redrawn at once.
  virtual void DoReloadImage();

  // --- user image ----------------------------------------------------------------------
  bool DoOpenImage(const std::optional<fw::FolderItem>& file) override;

  // --- pictures ------------------------------------------------------------------------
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
  // user 0 the sample at index (out of range: 0), else `file`; True when
  // it was decoded and rendered.
  virtual bool DoLoadImage(const plugins::Lumtra& gamma, int64_t user, int64_t index,
                           const std::optional<fw::FolderItem>& file);
  virtual bool DoMatchPreviewPictureMBS(const plugins::Lumtra& gamma, int64_t user);

  // --- the canvas's side ---------------------------------------------------------------
  // With the display object, or the current display when none is set.
  void ClickInQuadrant(fw::Window* window, int64_t quadrant) override;
  fw::Window* RefreshWindow() const override { return TrueWindow(); }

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
