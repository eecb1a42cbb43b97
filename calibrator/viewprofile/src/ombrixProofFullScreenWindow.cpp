/*
 * Covers one display with the proof picture and switches between the calibrated and uncalibrated
 * view from the keyboard. The constructor makes the canvas and the frame lines and hides the menu
 * bar; opening moves the window to its display and fits the canvas to the picture. The opener
 * calls DoPresent before showing it modally and DoFinish afterwards. The pictures and the
 * overlay's text and transparency come from or go to the owning container, so the owner must
 * outlive the window. The menu bar and the interactive help are given back once, at closing or
 * destruction.
 */
#include "viewprofile/ombrixProofFullScreenWindow.h"

#include "dialogs/InteractiveHelp.h"
#include "fw/form.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"
#include "proofcore/ProofPane.h"
#include "proofviews/ProofPaneSteps.h"
#include "viewprofile/viewProfileGallery.h"
#include "viewprofile/viewProfileProofTuneParent.h"

ombrixProofFullScreenWindow::ombrixProofFullScreenWindow(TavrelUI::OmbrixProofContainer& owner,
                                                         plugins::Lumtra gamma,
                                                         TavrelUI::OmbrixProofCanvas* mainCanvas,
                                                         viewProfileProofTuneParent* proofTune)
    : fOwner(&owner), fGamma(std::move(gamma)), fMainProofCanvas(mainCanvas), fProofTune(proofTune) {
  Layout();
  CreateControls();
  fIsUpdatingOverlay = false;
  proofviews::HideMenuBar();
}

void ombrixProofFullScreenWindow::Layout() {
  fw::FormStep(this, __func__);
  SetBounds({0, 0, 600, 400});
  SetMinimumSize(64, 64);
  SetKind(fw::WindowKind::MovableModal);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMenuBarVisible(false);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::ColorFromHex(0x323232));
}

void ombrixProofFullScreenWindow::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ombrixProofFullScreenWindow::_CreateControls0() {
  fw::FormStep(this, __func__);
  fFullScreenCanvas = &Add<TavrelUI::OmbrixProofCanvas>("FullScreenCanvas", 0, 0, 600, 400, true);
  fFullScreenCanvas->SetTransparent(true);
  // As made it follows the window onto the display it covers.
  fFullScreenCanvas->SetLocks(true, true, true, true);
  // Keys reach the window, whose key handler switches the view or ends it.
  fFullScreenCanvas->SetAllowFocus(false);
  // The 1 by 1 bounds are placeholders: the lines are placed around the canvas and shown only for
  // a custom image.
  lineT_ = &Add<fw::Line>("LineT", 0, 0, 1, 1);
  lineB_ = &Add<fw::Line>("LineB", 0, 0, 1, 1);
  lineL_ = &Add<fw::Line>("LineL", 0, 0, 1, 1);
  lineR_ = &Add<fw::Line>("LineR", 0, 0, 1, 1);
  for (fw::Line* line : {lineT_, lineB_, lineL_, lineR_}) line->SetVisible(false);
}

// Covers a window destroyed without Event_Closing; after a normal closing the call does nothing.
ombrixProofFullScreenWindow::~ombrixProofFullScreenWindow() { RestoreShell(); }

void ombrixProofFullScreenWindow::Event_Opening() {
  // Read before Disable, so that RestoreShell turns the help back on only for a user who had it
  // on.
  fInteractiveHelpWasEnabled = InteractiveHelp::IsEnabled();
  InteractiveHelp::Disable();
  if (fGamma.IsNil() || !fMainProofCanvas) {
    // No display to cover: the window stays hidden at its design size.
    SetVisible(false);
  } else {
    SetTitle(Utils::GetApplicationName(false));
    Utils::PositionDesktopWindowOnThisDevice(this, fGamma.GetMonitorHandle(), kFullScreenPlacement);
    // Uses the window's size after the move to the display, so it has to follow the positioning.
    proofviews::CoverWindow(*fFullScreenCanvas, Width(), Height());
    // Unlocked, the canvas keeps the bounds the fitting gives it whatever
    // the window does.
    fFullScreenCanvas->SetLocks(false, false, false, false);
    if (fMainProofCanvas->fOwner) fFullScreenCanvas->HookInto(*fMainProofCanvas->fOwner);
    proofviews::ReadyFrameAndNoDrops(*fFullScreenCanvas, {*lineT_, *lineB_, *lineL_, *lineR_});
    const std::shared_ptr<image::LargePicture> shown = fOwner->PictureToDrawMBS(true);
    // The opener shows no window without a calibrated rendering; without
    // one the canvas keeps the whole window and nothing divides by zero.
    if (shown) DoSetupInitialScaling(shown->Width(), shown->Height());
  }
  SetBackgroundColor(fOwner->IsDark() ? fw::ColorFromHex(0x000000) : fw::ColorFromHex(0xE7E7E7));
}

// The order matters: the canvas is hidden while its bounds change, the frame goes around the
// fitted bounds, and the picture cache is made for the fitted canvas. Only then is the canvas
// shown again.
void ombrixProofFullScreenWindow::DoSetupInitialScaling(int64_t width, int64_t height) {
  HideCustomFrame();
  fFullScreenCanvas->SetVisible(false);
  fImageRatio = proofviews::FitFullScreenCanvas(*fFullScreenCanvas, width, height);
  if (IsCustomImage()) RevealCustomFrame();
  DoSetupPictureCache();
  fFullScreenCanvas->SetVisible(true);
}

// Makes both the calibrated and the uncalibrated picture ready for the canvas and the screen's
// scale factor, so a switch of view finds either one in the cache. It must run again after the
// canvas is refitted.
void ombrixProofFullScreenWindow::DoSetupPictureCache() {
  proofviews::CacheForCanvas(*fFullScreenCanvas, ScaleFactor(), fOwner->PictureToDrawMBS(true),
                             fOwner->PictureToDrawMBS(false), fCachedCalibratedPictureMBS,
                             fCachedUncalibratedPictureMBS);
}

void ombrixProofFullScreenWindow::RevealCustomFrame() {
  proofviews::RevealFrameAround(*fFullScreenCanvas, {*lineT_, *lineB_, *lineL_, *lineR_});
}

void ombrixProofFullScreenWindow::HideCustomFrame() { proofviews::HideFrame({*lineT_, *lineB_, *lineL_, *lineR_}); }

bool ombrixProofFullScreenWindow::IsCustomImage() const {
  return fMainProofCanvas && fMainProofCanvas->fOwner && fMainProofCanvas->fOwner->IsCustomImage();
}

void ombrixProofFullScreenWindow::DoPresent() {
  // Until this timer exists ShowCalibratedOverlay returns at once, so no label can appear before
  // DoPresent or after DoFinish.
  fOverlayTimer = std::make_unique<TavrelUI::OmbrixWindowRefreshTimer>(*this);
}

void ombrixProofFullScreenWindow::DoFinish() { fOverlayTimer.reset(); }

// Tells the user which view is shown, going by the gallery's state, so the gallery has to be
// switched before the call. Without a timer or a gallery nothing is shown.
void ombrixProofFullScreenWindow::ShowCalibratedOverlay(bool shortLabel) {
  const viewProfileGallery* gallery = Gallery();
  if (!fOverlayTimer || !gallery) return;
  const bool calibrated = gallery->isCalibrated();
  const std::string text = proofviews::ViewLabel(calibrated, shortLabel);
  fIsUpdatingOverlay = true;
  // A scale factor above 1 runs half the steps: at 2 the sequence gets kSteps / 2, at 1 the full
  // kSteps.
  const int64_t steps = ScaleFactor() > 1 ? kSteps / 2 : kSteps;
  fOverlayTimer->StartOverlaySequence(text, !shortLabel, shortLabel ? 0.3 : 0.5, steps);
}

void ombrixProofFullScreenWindow::RefreshFullScreenCanvas() { fFullScreenCanvas->Refresh(true); }

// The overlay's state lives in the owner, not here; this setter and the next two only pass it on.
void ombrixProofFullScreenWindow::SetOverlayText(const std::string& text) { fOwner->fFullScreenOverlayText = text; }

void ombrixProofFullScreenWindow::SetOverlayTransparency(double percent) {
  fOwner->fFullScreenOverlayTransp = percent;
}

void ombrixProofFullScreenWindow::LayOutOverlay(bool centreOnly) { fOwner->LayOutFullscreenOverlay(centreOnly); }

bool ombrixProofFullScreenWindow::ShowInstructions(const std::string& text) {
  // False also when the host supplies no alert function, in which case the text is not shown.
  return fOwner->fHost.screenCenteredAlert ? fOwner->fHost.screenCenteredAlert(text, fGamma) : false;
}

void ombrixProofFullScreenWindow::FocusWindow() { Show(); }

viewProfileGallery* ombrixProofFullScreenWindow::Gallery() const {
  // The canvas's owner may be some other proof container; the cast then gives null, and callers
  // must check for it.
  return fMainProofCanvas ? dynamic_cast<viewProfileGallery*>(fMainProofCanvas->fOwner) : nullptr;
}

// Hides the window but does not close it: the opener still holds it and closes it once the modal
// call has returned. The animation is stopped first, so it doesn't run on for a hidden window.
void ombrixProofFullScreenWindow::End() {
  if (fOverlayTimer) fOverlayTimer->KillAnimation();
  SetVisible(false);
}

bool ombrixProofFullScreenWindow::Event_KeyDown(const std::string& key) {
  // Only the first character counts: a space switches the view, while another key, or an empty key
  // text, ends it.
  if (!key.empty() && key[0] == ' ') {
    // Each side flips its own view: the tabs' tuning parks or comes back by
    // what the tabs show, whatever the gallery shows.
    if (fProofTune) fProofTune->SetIsCalibrated(!fProofTune->isCalibrated());
    if (viewProfileGallery* gallery = Gallery()) {
      gallery->SetIsCalibrated(!gallery->isCalibrated());
      // Comes after the switch, since the label is read from the gallery's new state.
      ShowCalibratedOverlay(true);
    } else {
      fOwner->Beep();
    }
  } else {
    End();
  }
  return true;
}

bool ombrixProofFullScreenWindow::Event_MouseDown(int, int) {
  End();
  return true;
}

bool ombrixProofFullScreenWindow::Event_CancelClosing(bool) {
  proofviews::ShowMenuBar();
  // False raises no objection, so the closing goes on.
  return false;
}

void ombrixProofFullScreenWindow::Event_Closing() {
  // The opener can still hold the window after Close, so the cached pictures are released now and
  // not left to the destructor.
  fCachedCalibratedPictureMBS.reset();
  fCachedUncalibratedPictureMBS.reset();
  RestoreShell();
}

void ombrixProofFullScreenWindow::RestoreShell() {
  // Reached from both Event_Closing and the destructor; the flag keeps the second call from
  // enabling the help again after someone has turned it off in between.
  if (restored_) return;
  restored_ = true;
  if (fInteractiveHelpWasEnabled) InteractiveHelp::Enable();
  proofviews::ShowMenuBar();
}
