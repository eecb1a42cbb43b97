// The full-screen proof window of the view-profile gallery: the gallery's
// picture fitted to the whole display of the gallery's display object, on
// a second proof canvas that paints the two renderings cached once at the
// window's backing scale and the fading label its overlay timer drives.
// The space bar flips the calibrated view of the proof/tune panel and of
// the gallery and names the new one; any other key or a click ends the
// view. The user's own image is framed in grey. The menu bar and the
// docked help pane are off while it is up and come back however the
// window ends (a key, a click, its display removed, the application
// quitting).
#pragma once

#include <memory>
#include <string>

#include "fw/window.h"
#include "globals/PluginClasses.h"
#include "proofcore/ProofTimers.h"
#include "proofviews/OmbrixProofCanvas.h"
#include "proofviews/OmbrixProofContainer.h"
#include "proofviews/OmbrixWindowRefreshTimer.h"
#include "proofviews/ProofServices.h"

class viewProfileGallery;
class viewProfileProofTuneParent;

class ombrixProofFullScreenWindow : public fw::Window,
                                    public ProofFullScreenPictures,
                                    public proofcore::FullScreenOverlayOwner {
 public:
  static constexpr int64_t kFullScreenPlacement = 4;
  static constexpr int64_t kSteps = 25;

  ombrixProofFullScreenWindow(TavrelUI::OmbrixProofContainer& owner, plugins::Lumtra gamma,
                              TavrelUI::OmbrixProofCanvas* mainCanvas, viewProfileProofTuneParent* proofTune);
  ~ombrixProofFullScreenWindow() override;

  // The proof container that opened the window (the gallery).
  TavrelUI::OmbrixProofContainer* fOwner = nullptr;
  plugins::Lumtra fGamma;
  TavrelUI::OmbrixProofCanvas* fMainProofCanvas = nullptr;
  viewProfileProofTuneParent* fProofTune = nullptr;
  TavrelUI::OmbrixProofCanvas* fFullScreenCanvas = nullptr;
  bool fIsUpdatingOverlay = false;
  std::shared_ptr<image::LargePicture> fCachedCalibratedPictureMBS, fCachedUncalibratedPictureMBS;
  std::unique_ptr<TavrelUI::OmbrixWindowRefreshTimer> fOverlayTimer;
  double fImageRatio = 0;
  bool fInteractiveHelpWasEnabled = false;

  TavrelUI::OmbrixProofCanvas& FullScreenCanvas() const { return *fFullScreenCanvas; }
  fw::Line& LineT() const { return *lineT_; }
  fw::Line& LineB() const { return *lineB_; }
  fw::Line& LineL() const { return *lineL_; }
  fw::Line& LineR() const { return *lineR_; }

  // Fits the canvas to an image of this size inside the whole window, frames
  // a custom image and caches the two renderings at the canvas's pixels.
  void DoSetupInitialScaling(int64_t width, int64_t height);
  void DoSetupPictureCache();
  void RevealCustomFrame();
  void HideCustomFrame();
  bool IsCustomImage() const;

  // The overlay timer, its present step 150 ms from now.
  void DoPresent();
  void DoFinish();
  // The label naming the gallery's view: the one word (short) or the
  // sentence, held, (long); 12 steps instead of 25 above scale 1.
  void ShowCalibratedOverlay(bool shortLabel) override;

  // The panel's side.
  std::shared_ptr<image::LargePicture> CachedPicture(bool calibrated) const override {
    return calibrated ? fCachedCalibratedPictureMBS : fCachedUncalibratedPictureMBS;
  }
  bool IsUpdatingOverlay() const override { return fIsUpdatingOverlay; }

  // The overlay timer's side.
  void RefreshFullScreenCanvas() override;
  void SetUpdatingOverlay(bool on) override { fIsUpdatingOverlay = on; }
  void SetOverlayText(const std::string& text) override;
  void SetOverlayTransparency(double percent) override;
  void LayOutOverlay(bool centreOnly) override;
  bool ShowInstructions(const std::string& text) override;
  void FocusWindow() override;

 protected:
  void Event_Opening() override;
  bool Event_CancelClosing(bool appQuitting) override;
  void Event_Closing() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseDown(int x, int y) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void End();
  // The main canvas's fOwner as the gallery; nullptr when it is none.
  viewProfileGallery* Gallery() const;
  // The menu bar and the help pane as they were; once.
  void RestoreShell();
  fw::Line *lineT_ = nullptr, *lineB_ = nullptr, *lineL_ = nullptr, *lineR_ = nullptr;
  bool restored_ = false;
};
