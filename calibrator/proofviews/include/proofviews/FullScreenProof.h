// The full-screen proof: a window over the whole screen that holds the
// soft-proof window's corner, and its one canvas, which shows the part of
// the image the soft-proof window shows, at the screen's pixel size, in one
// of two renderings: the original (the image colour-managed for the display)
// or the soft proof (as the simulated device would reproduce it). The space
// bar switches between them, Tab shows or hides the label naming the
// rendering, and any other key or a click ends the view.
//
// The canvas decodes nothing and builds no transform: it cuts the shown
// rectangle out of the soft-proof window's picture, scales it once to device
// pixels and has the window render the two copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/canvas.h"
#include "fw/controls.h"
#include "fw/picture.h"
#include "fw/window.h"
#include "image/large_picture.h"
#include "proofcore/ColourTransforms.h"
#include "proofviews/SoftProofWindowServices.h"

class SoftProofCanvas;

// What the full-screen view asks of the soft-proof window.
class FullScreenProofOwner {
 public:
  virtual ~FullScreenProofOwner() = default;
  // The crop the window shows.
  virtual const SoftProofView& FullScreenView() const = 0;
  // The loaded full-resolution picture; nil without one.
  virtual std::shared_ptr<image::LargePicture> FullScreenPicture() const = 0;
  virtual bool FullScreenPreviewChecked() const = 0;
  virtual bool FullScreenSimulatePaperChecked() const = 0;
  virtual bool FullScreenHasDeviceProfile() const = 0;
  // The display profile the proof is rendered for: its name and ICC data,
  // empty without one.
  virtual std::string FullScreenDisplayProfileName() const = 0;
  virtual std::vector<uint8_t> FullScreenDisplayProfileData() const = 0;
  // The ICC data of the profile embedded in the image; empty without one.
  virtual std::string FullScreenEmbeddedProfile() const = 0;
  // The display profile the proof is rendered for, and the colour space its
  // pixels are in; nil without a display profile.
  virtual proofcore::ProfileRef FullScreenDisplayProfile() const = 0;
  virtual proofcore::ProfileRef FullScreenDisplayProfileColorSpace() const = 0;
  // Renders a screen-size copy in place through the window's rendering
  // routines, from the embedded and display profiles given: the display
  // profile alone, with the simulated device as an extra profile, or through
  // the proofing transform.
  enum class Rendering { kDisplay, kDisplayWithDevice, kProofing };
  virtual void FullScreenRender(fw::Picture& picture, Rendering rendering, const std::string& embeddedProfile,
                                const proofcore::ProfileRef& displayProfile) = 0;
  // The window's top-left corner on the desktop.
  virtual int FullScreenOwnerLeft() const = 0;
  virtual int FullScreenOwnerTop() const = 0;
  // A modal alert, raised after the paint that failed has returned.
  virtual void FullScreenAlert(const std::string& message) = 0;
};

class ProofFullScreenWindowV2;

class SimpleFullscreenCanvasV2 : public fw::Canvas {
 public:
  SimpleFullscreenCanvasV2();
  explicit SimpleFullscreenCanvasV2(bool unused);

  bool fCanRefresh = false;
  bool fHasBothPictures = false;
  bool fIsCached = false;
  int64_t fOperation = 0;  // 1 the original rendering, 2 the soft proof
  fw::Picture fCachedUncalibratedPicture, fCachedCalibratedPicture;
  std::shared_ptr<image::LargePicture> fPictureToDrawMBS;
  int64_t fSX = 0, fSY = 0, fSW = 0, fSH = 0;
  // Taken from the soft-proof window when hooked: the renderings are made
  // from these, whatever that window holds by the time of the first paint.
  std::string fEmbeddedProfile;
  proofcore::ProfileRef fDisplayProfile;
  proofcore::ProfileRef fDisplayProfileColorSpace;
  FullScreenProofOwner* fSoftProofOwner = nullptr;
  ProofFullScreenWindowV2* fOwner = nullptr;
  int64_t fOrigLeft = 0, fOrigTop = 0, fOrigWidth = 0, fOrigHeight = 0;
  double fRatio = 0.0;
  // The device-pixel size and scale the cache was built for: a change of
  // either builds it again.
  int fCachedWidth = 0, fCachedHeight = 0;
  double fCachedScale = 0.0;
  // How often the cache was built, and how often a failed build alerted;
  // a failure alerts once until the size or scale changes.
  int fCacheBuilds = 0, fAlertsRaised = 0;
  bool fAlertLatched = false;

  void Hookinto(ProofFullScreenWindowV2& window) { fOwner = &window; }
  // Takes the window's crop, rendering choice and picture; the picture.
  std::shared_ptr<image::LargePicture> HookIntoSoftProof(FullScreenProofOwner* owner);
  // "Original" + CR + "<space bar> to view SoftProof" in mode 1, the
  // reverse in mode 2; empty unless both renderings are kept.
  std::string LabelForDisplay() const;
  void ToggleDisplayMode();
  void SaveShape();
  void RestoreShape();
  void SetAspectRatio();
  // Shrinks to the ratio inside the present frame, centred; truncates
  // toward zero.
  void BestFitToShape(double r);
  static void FreePictureMBS(std::shared_ptr<image::LargePicture>& picture) { picture.reset(); }

 protected:
  void Event_Opening() override;
  void Event_Closing() override;
  bool Event_MouseDown(int x, int y) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;

 private:
  bool BuildCache(int wpx, int hpx);
  void Fail(const std::string& message);
};

class ProofFullScreenWindowV2 : public fw::Window {
 public:
  static constexpr int kDesignWidth = 600, kDesignHeight = 400;

  // The owner must outlive the window; the canvas is recorded only.
  ProofFullScreenWindowV2(FullScreenProofOwner& owner, SoftProofCanvas* canvas);

  FullScreenProofOwner* fSoftProofOwner;
  SoftProofCanvas* fSoftProofCanvas;
  SimpleFullscreenCanvasV2* fFullScreenCanvas = nullptr;
  double fImageRatio = 0.0;
  int64_t fOperation = 0;
  // The screen the view covers, and the colour space given to the window
  // (the display profile's ICC data) when the window's own space had
  // another name; empty when it was kept or the match was skipped.
  int fScreenIndex = 0;
  std::vector<uint8_t> fAssignedColorSpace;
  // The menu bar was hidden by this view.
  bool fHidMenuBar = false;

  void DoSetupInitialScaling(int64_t width, int64_t height);
  void HideFrame();
  void RevealFrame();
  // The screen holding the point, both ends inclusive, in index order;
  // screen 0 when there is one screen or none holds it.
  static int ScreenForPoint(int left, int top);

  SimpleFullscreenCanvasV2& FullScreenCanvas() const { return *FullScreenCanvas_; }
  fw::Line& LineL() const { return *LineL_; }
  fw::Line& LineT() const { return *LineT_; }
  fw::Line& LineB() const { return *LineB_; }
  fw::Line& LineR() const { return *LineR_; }
  fw::Label& LowerRightLabel() const { return *LowerRightLabel_; }

 protected:
  void Event_Opening() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseDown(int x, int y) override;
  bool Event_CancelClosing(bool appQuitting) override;
  void Event_Closing() override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void ShowMenuBarAgain();

  SimpleFullscreenCanvasV2* FullScreenCanvas_ = nullptr;
  fw::Line* LineL_ = nullptr;
  fw::Line* LineT_ = nullptr;
  fw::Line* LineB_ = nullptr;
  fw::Line* LineR_ = nullptr;
  fw::Label* LowerRightLabel_ = nullptr;
};
