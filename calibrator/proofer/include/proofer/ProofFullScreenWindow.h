// The full-screen before-and-after view: the proofer page's picture fitted
// to the whole screen of the display being judged, on the classic
// background (black in dark mode), framed in grey for the user's own image.
// The space bar switches the page between its calibrated and uncalibrated
// views and names the new one in a fading overlay text; any other key or a
// mouse press ends the view. While it is up the menu bar is hidden and the
// classic wizard's help pane is off; closing the window, however it ends,
// restores both. The window paints nothing itself: its full-screen canvas
// paints the two pictures the window resampled once, at opening, to the
// canvas's device pixels.
#pragma once

#include <memory>

#include "fw/controls.h"
#include "fw/window.h"
#include "globals/PluginClasses.h"
#include "proofcore/ProofTimers.h"
#include "proofer/WizardProofer.h"
#include "proofviews/ProofCanvas.h"

class ProofFullScreenWindow : public fw::Window,
                              public ProofFullScreenPictures,
                              public proofcore::FullScreenOverlayOwner {
 public:
  static constexpr int64_t kFullScreenPlacement = 4;

  ProofFullScreenWindow(WizardProofer& owner, plugins::Lumtra gamma, ProofCanvas* mainCanvas);
  ~ProofFullScreenWindow() override;

  WizardProofer* fOwner = nullptr;
  plugins::Lumtra fGamma;
  ProofCanvas* fMainProofCanvas = nullptr;
  ProofCanvas* fFullScreenCanvas = nullptr;
  std::unique_ptr<proofcore::WindowRefreshTimer> fOverlayTimer;
  softproof::PictureMBS fCachedCalibratedPictureMBS, fCachedUncalibratedPictureMBS;
  double fImageRatio = 0;
  bool fInteractiveHelpWasEnabled = false;
  bool fIsUpdatingOverlay = false;

  ProofCanvas& FullScreenCanvas() const { return *fFullScreenCanvas; }
  fw::Line& LineL() const { return *lineL_; }
  fw::Line& LineT() const { return *lineT_; }
  fw::Line& LineB() const { return *lineB_; }
  fw::Line& LineR() const { return *lineR_; }

  // The overlay timer, its first-show step 150 ms from now.
  void DoPresent();
  void DoFinish();
  // Fits the canvas to a picture of this size, frames it for the user's
  // own image and resamples the two pictures to it.
  void DoSetupInitialScaling(int64_t width, int64_t height);
  void DoSetupPictureCache();
  void RevealCustomFrame();
  void HideCustomFrame();
  bool IsCustomImage() const;
  // Names the page's view: the sentence, held, at the start; the one word
  // after a switch.
  void ShowCalibratedOverlay(bool switched) override;

  // The pane's side.
  softproof::PictureMBS CachedPicture(bool calibrated) const override {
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
  void Event_Closing() override;
  bool Event_KeyDown(const std::string& key) override;
  bool Event_MouseDown(int x, int y) override;

 private:
  void Layout();
  void CreateControls();
  void _CreateControls0();
  void End();
  fw::Line* lineL_ = nullptr;
  fw::Line* lineT_ = nullptr;
  fw::Line* lineB_ = nullptr;
  fw::Line* lineR_ = nullptr;
  bool restored_ = false;
};
