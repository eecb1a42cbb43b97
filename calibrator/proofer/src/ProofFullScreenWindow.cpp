/*
 * Shows the pane's proof picture in a modal window that covers the display, and holds
 * WizardProofer::DoFullScreen, which runs it. The window owns its canvas view, cached pictures and
 * overlay timer, but asks the pane for the pictures, the before/after state and the overlay text.
 * DoFullScreen creates the window, starts the timer with DoPresent, shows it modally, then
 * finishes and closes it. Opening hides the menu bar and switches interactive help off; closing
 * undoes both.
 */
#include "proofer/ProofFullScreenWindow.h"

#include <string>

#include "dialogs/InteractiveHelp.h"
#include "fw/form.h"
#include "globals/AppInterface.h"
#include "globals/ClassicColours.h"
#include "globals/Placement.h"
#include "prefs/Utils.h"
#include "proofviews/ProofPaneSteps.h"

using proofviews::HideMenuBar;
using proofviews::ShowMenuBar;

// The pane and its canvas are kept as plain pointers, so both must outlive this window. A null
// mainCanvas is accepted here and dealt with in Event_Opening.
ProofFullScreenWindow::ProofFullScreenWindow(WizardProofer& owner, plugins::Lumtra gamma, ProofCanvas* mainCanvas)
    : fOwner(&owner), fGamma(std::move(gamma)), fMainProofCanvas(mainCanvas) {
  Layout();
  CreateControls();
}

void ProofFullScreenWindow::Layout() {
  fw::FormStep(this, __func__);
  SetBounds({0, 0, 600, 400});
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetKind(fw::WindowKind::MovableModal);
  SetTitle("Untitled");
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMenuBarVisible(false);
  SetHasBackgroundColor(true);
  SetBackgroundColor(fw::RGB(50, 50, 50));
}

void ProofFullScreenWindow::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ProofFullScreenWindow::_CreateControls0() {
  fw::FormStep(this, __func__);
  fFullScreenCanvas = &Add<ProofCanvas>("FullScreenCanvas", 0, 0, 600, 400);
  fFullScreenCanvas->SetLocks(true, true, true, true);
  fFullScreenCanvas->SetTransparent(true);
  fFullScreenCanvas->SetAllowFocus(false);
  // The four lines get only placeholder points and start hidden; they are placed and shown by
  // RevealCustomFrame when the picture is a custom image.
  lineL_ = &Add<fw::Line>("LineL", 0, 0, 1, 1);
  lineT_ = &Add<fw::Line>("LineT", 0, 0, 1, 1);
  lineB_ = &Add<fw::Line>("LineB", 0, 0, 1, 1);
  lineR_ = &Add<fw::Line>("LineR", 0, 0, 1, 1);
  for (fw::Line* line : {lineL_, lineT_, lineB_, lineR_}) line->SetVisible(false);
}

ProofFullScreenWindow::~ProofFullScreenWindow() = default;

void ProofFullScreenWindow::Event_Opening() {
  // The help state has to be read before Disable, because Event_Closing turns help back on only if
  // it was on at this point.
  fInteractiveHelpWasEnabled = InteractiveHelp::IsEnabled();
  InteractiveHelp::Disable();
  HideMenuBar();
  // Without a display or a main canvas there is nothing to place or draw, so the window is hidden
  // and the canvas setup skipped.
  if (fGamma.IsNil() || !fMainProofCanvas) {
    SetVisible(false);
  } else {
    SetTitle(Utils::GetApplicationName(false));
    Utils::PositionWindowOnThisDevice(this, fGamma.GetMonitorHandle(), kFullScreenPlacement);
    // The canvas is sized from Width() and Height(), so this has to follow the placement on the
    // display.
    proofviews::CoverWindow(*fFullScreenCanvas, Width(), Height());
    // Unlocked, the canvas keeps the bounds the fitting gives it whatever
    // the window does.
    fFullScreenCanvas->SetLocks(false, false, false, false);
    fFullScreenCanvas->HookInto(*fOwner);
    proofviews::ReadyFrameAndNoDrops(*fFullScreenCanvas, {*lineT_, *lineB_, *lineL_, *lineR_});
    // Without an after picture (a display without a profile) the view fits
    // the before picture; with neither, the whole window stays grey.
    softproof::PictureMBS shown = fOwner->PictureToDrawMBS(true);
    if (!shown) shown = fOwner->PictureToDrawMBS(false);
    if (shown)
      DoSetupInitialScaling(shown->Width(), shown->Height());
    else
      fFullScreenCanvas->RestoreShape();
  }
  const fw::Color back = HasRunningApp() ? RunningApp().GetCustomBackColor() : ClassicColours::kBack;
  SetBackgroundColor(fOwner->IsDarkMode() ? fw::RGB(0, 0, 0) : back);
}

// The timer exists only between DoPresent and DoFinish; ShowCalibratedOverlay does nothing outside
// that span.
void ProofFullScreenWindow::DoPresent() { fOverlayTimer = std::make_unique<proofcore::WindowRefreshTimer>(*this); }

void ProofFullScreenWindow::DoFinish() { fOverlayTimer.reset(); }

// The canvas stays hidden while it is fitted, framed and given its cached pictures, so no
// half-finished state is drawn. The cache comes last because it is made for the canvas as the fit
// and the frame leave it.
void ProofFullScreenWindow::DoSetupInitialScaling(int64_t width, int64_t height) {
  HideCustomFrame();
  fFullScreenCanvas->SetVisible(false);
  fImageRatio = proofviews::FitFullScreenCanvas(*fFullScreenCanvas, width, height);
  if (IsCustomImage()) RevealCustomFrame();
  DoSetupPictureCache();
  fFullScreenCanvas->SetVisible(true);
}

// Asks the pane for both the after and the before picture, so both cached copies are prepared for
// this canvas and ScaleFactor in one go.
void ProofFullScreenWindow::DoSetupPictureCache() {
  proofviews::CacheForCanvas(*fFullScreenCanvas, ScaleFactor(), fOwner->PictureToDrawMBS(true),
                             fOwner->PictureToDrawMBS(false), fCachedCalibratedPictureMBS,
                             fCachedUncalibratedPictureMBS);
}

void ProofFullScreenWindow::RevealCustomFrame() {
  proofviews::RevealFrameAround(*fFullScreenCanvas, {*lineT_, *lineB_, *lineL_, *lineR_});
}

void ProofFullScreenWindow::HideCustomFrame() { proofviews::HideFrame({*lineT_, *lineB_, *lineL_, *lineR_}); }

bool ProofFullScreenWindow::IsCustomImage() const { return fOwner->IsCustomImage(); }

// Starts the label animation for the view now shown. A switch by the user passes false and 0.3 to
// the sequence, any other call true and 0.5.
void ProofFullScreenWindow::ShowCalibratedOverlay(bool switched) {
  if (!fOverlayTimer) return;
  const bool after = fOwner->AfterCalibration();
  const std::string text = proofviews::ViewLabel(after, switched);
  fIsUpdatingOverlay = true;
  // Integer division: with a scale factor above 1 the sequence gets 12 steps, otherwise 25.
  const int64_t steps = ScaleFactor() > 1 ? 25 / 2 : 25;
  if (switched)
    fOverlayTimer->StartOverlaySequence(text, false, 0.3, steps);
  else
    fOverlayTimer->StartOverlaySequence(text, true, 0.5, steps);
}

void ProofFullScreenWindow::RefreshFullScreenCanvas() { fFullScreenCanvas->Refresh(true); }

// The overlay's text and transparency are stored in the pane, not here, so this window and the
// pane work from the same values.
void ProofFullScreenWindow::SetOverlayText(const std::string& text) { fOwner->fFullScreenOverlayText = text; }

void ProofFullScreenWindow::SetOverlayTransparency(double percent) { fOwner->fFullScreenOverlayTransp = percent; }

void ProofFullScreenWindow::LayOutOverlay(bool centreOnly) { fOwner->LayOutFullscreenOverlay(centreOnly); }

// Returns false when the host has supplied no screenCenteredAlert callback; otherwise the
// callback's answer is passed on.
bool ProofFullScreenWindow::ShowInstructions(const std::string& text) {
  return fOwner->fHost.screenCenteredAlert ? fOwner->fHost.screenCenteredAlert(text, fGamma) : false;
}

void ProofFullScreenWindow::FocusWindow() { Show(); }

// Stops the animation before hiding the window. It does not close it: Forget in DoFullScreen does
// that when the modal call is over.
void ProofFullScreenWindow::End() {
  if (fOverlayTimer) fOverlayTimer->KillAnimation();
  SetVisible(false);
}

// Space switches between the before and after views and keeps the window open, with a beep if the
// pane refuses the switch. Any other key, an empty key string included, ends the view. The key is
// reported as handled in every case.
bool ProofFullScreenWindow::Event_KeyDown(const std::string& key) {
  if (!key.empty() && key[0] == ' ') {
    if (fOwner->DoSwitchButton())
      ShowCalibratedOverlay(true);
    else
      fOwner->Beep();
  } else {
    End();
  }
  return true;
}

bool ProofFullScreenWindow::Event_MouseDown(int, int) {
  End();
  return true;
}

void ProofFullScreenWindow::Event_Closing() {
  // However the view ends (a key, a click, its display gone), the help pane
  // and the menu bar come back.
  softproof::FreePictureMBS(fCachedCalibratedPictureMBS);
  softproof::FreePictureMBS(fCachedUncalibratedPictureMBS);
  // Guards against a second closing event, so help and the menu bar are restored once per window.
  if (restored_) return;
  restored_ = true;
  if (fInteractiveHelpWasEnabled) InteractiveHelp::Enable();
  ShowMenuBar();
}

// --- the pane's full-screen view ----------------------------------------------------------------

void WizardProofer::DoFullScreen() {
  // The menu bar comes back however the view ends, an exception included.
  struct MenuBarBack {
    ~MenuBarBack() { ShowMenuBar(); }
  } menuBarBack;
  // The cast yields null if fCanvas is null or not a ProofCanvas, and the window's opening event
  // then hides it.
  auto window = fw::NewWindow<ProofFullScreenWindow>(*this, PageGamma(), dynamic_cast<ProofCanvas*>(fCanvas));
  if (!window) {
    Beep();
    return;
  }
  fFullScreenWindow = window.get();
  // Cleans up on every way out, exceptions included. Locals are destroyed in reverse order, so the
  // timer is stopped, the window closed and the pane's pointer cleared before MenuBarBack shows
  // the menu bar. Holding its own shared_ptr keeps the window alive through these calls.
  struct Forget {
    WizardProofer* pane;
    std::shared_ptr<ProofFullScreenWindow> window;
    ~Forget() {
      window->DoFinish();
      window->Close();
      pane->fFullScreenWindow = nullptr;
    }
  } forget{this, window};
  // The timer has to exist before ShowModal, since key presses during the modal view start overlay
  // sequences on it.
  window->DoPresent();
  window->ShowModal();
}
