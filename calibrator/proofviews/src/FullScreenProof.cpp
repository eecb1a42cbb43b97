/*
 * Shows the soft-proof window's current crop full screen, switching between the original and the
 * proofed rendering. On opening, the window picks the screen its owner is on, has the canvas copy
 * the owner's crop, picture and profiles, and fits the canvas to the picture's ratio. Rendering
 * waits for the first paint, which builds both pictures at device-pixel size and keeps them, so
 * switching only changes which one is drawn. Failures go back to the owner as deferred alerts. The
 * menu bar is hidden on opening and shown again on closing.
 */
#include "proofviews/FullScreenProof.h"

#include <cmath>

#include "colorsync/color_space.h"
#include "fw/application.h"
#include "fw/events.h"
#include "fw/form.h"
#include "fw/graphics.h"
#include "fw/screens.h"
#include "fw/text.h"
#include "globals/AppInterface.h"
#include "proofviews/SoftProofCanvas.h"
#include "texts/DunmorStrings.h"
#include "windowcolorspace/WindowColorSpace.h"

namespace {

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

}  // namespace

// --- the canvas --------------------------------------------------------------------------

SimpleFullscreenCanvasV2::SimpleFullscreenCanvasV2() = default;
SimpleFullscreenCanvasV2::SimpleFullscreenCanvasV2(bool) {}

void SimpleFullscreenCanvasV2::Event_Opening() {
  SaveShape();
  SetAspectRatio();
}

void SimpleFullscreenCanvasV2::Event_Closing() {
  fCachedCalibratedPicture = fw::Picture();
  fCachedUncalibratedPicture = fw::Picture();
  fPictureToDrawMBS.reset();  // the window's picture: released, not closed
}

bool SimpleFullscreenCanvasV2::Event_MouseDown(int, int) { return false; }

// Copies the crop and profiles, so later changes to the owner's view do not reach the canvas.
// Built pictures are not dropped here, so hook before the first paint. A null owner returns
// nullptr and leaves the other fields as they were.
std::shared_ptr<image::LargePicture> SimpleFullscreenCanvasV2::HookIntoSoftProof(FullScreenProofOwner* owner) {
  fSoftProofOwner = owner;
  if (!owner) return nullptr;
  const SoftProofView& v = owner->FullScreenView();
  fSX = v.fSX;
  fSY = v.fSY;
  fSW = v.fSW;
  fSH = v.fSH;
  // 1 draws the uncalibrated picture and 2 the calibrated one, so a checked preview opens on the
  // proof.
  fOperation = owner->FullScreenPreviewChecked() ? 2 : 1;
  fPictureToDrawMBS = owner->FullScreenPicture();
  fEmbeddedProfile = owner->FullScreenEmbeddedProfile();
  fCanRefresh = true;
  fHasBothPictures = true;
  fDisplayProfile = owner->FullScreenDisplayProfile();
  fDisplayProfileColorSpace = owner->FullScreenDisplayProfileColorSpace();
  return fPictureToDrawMBS;
}

std::string SimpleFullscreenCanvasV2::LabelForDisplay() const {
  if (!fHasBothPictures) return "";
  return fOperation == 1 ? DunmorStrings::kOriginalFullScreenText() : DunmorStrings::kSoftProofFullScreenText();
}

// Only the choice of picture changes; the caller must repaint and renew the label. With a single
// picture there is nothing to switch to.
void SimpleFullscreenCanvasV2::ToggleDisplayMode() {
  if (!fHasBothPictures) return;
  fOperation = fOperation == 1 ? 2 : 1;
}

void SimpleFullscreenCanvasV2::SaveShape() {
  fOrigWidth = Width();
  fOrigHeight = Height();
  fOrigTop = Top();
  fOrigLeft = Left();
}

void SimpleFullscreenCanvasV2::RestoreShape() {
  SetWidth(static_cast<int>(fOrigWidth));
  SetHeight(static_cast<int>(fOrigHeight));
  SetTop(static_cast<int>(fOrigTop));
  SetLeft(static_cast<int>(fOrigLeft));
  // The ratio must be renewed with the frame, because BestFitToShape compares against fRatio and
  // not against the live size.
  SetAspectRatio();
}

void SimpleFullscreenCanvasV2::SetAspectRatio() {
  // A canvas without height gets ratio 0, which avoids the division and sends BestFitToShape down
  // its height branch.
  fRatio = Height() > 0 ? static_cast<double>(Width()) / Height() : 0.0;
}

// Shrinks one side and moves the canvas by half of what was lost, keeping it centred. From 1920 ×
// 1080, a ratio of 1.5 gives width 1620 and moves left by 150; a ratio of 2 gives height 960 and
// moves top by 60.
void SimpleFullscreenCanvasV2::BestFitToShape(double r) {
  // Written as !(r > 0) so that NaN is refused along with zero and negative ratios.
  if (!(r > 0) || !std::isfinite(r)) return;
  if (r <= fRatio) {
    const int old = Width();
    SetWidth(Trunc(Height() * r));
    SetLeft(Left() + Trunc((old - Width()) / 2.0));
  } else {
    const int old = Height();
    SetHeight(Trunc(Width() / r));
    SetTop(Top() + Trunc((old - Height()) / 2.0));
  }
  SetAspectRatio();
}

void SimpleFullscreenCanvasV2::Fail(const std::string& message) {
  // Once until the size or scale changes: the alert's own repaint of the
  // view must not raise it again.
  if (fAlertLatched) return;
  fAlertLatched = true;
  ++fAlertsRaised;
  // The deferred call takes the owner and the text by value and not the canvas, so it does not
  // depend on the canvas still existing. The owner must still exist when it runs.
  FullScreenProofOwner* owner = fSoftProofOwner;
  fw::CallLater(0, [owner, message] {
    if (owner) owner->FullScreenAlert(message);
  });
}

// Needs a picture and an owner, which Event_Paint checks first. On false the caller leaves
// fIsCached unset, so a later paint tries again, and the latch in Fail keeps that retry from
// alerting anew.
bool SimpleFullscreenCanvasV2::BuildCache(int wpx, int hpx) {
  const image::LargePicture& picture = *fPictureToDrawMBS;
  // The crop must be non-empty and lie wholly inside the picture. Touching the far edge is
  // allowed: x 100 with width 900 fits a picture 1000 wide.
  if (fSW <= 0 || fSH <= 0 || fSX < 0 || fSY < 0 || fSX + fSW > picture.Width() || fSY + fSH > picture.Height()) {
    Fail("Unexpected error getting a clip reference PictureMBS from the full resolution PictureMBS!");
    return false;
  }
  if (wpx <= 0 || hpx <= 0) {
    Fail("Unexpected error creating a temp screen resolution PictureMBS!");
    return false;
  }
  ++fCacheBuilds;
  // One resampling to device pixels, copied twice: each rendering gets its
  // own pixels.
  const std::vector<uint8_t> rgb = SoftProofCanvas::ResampleCrop(picture, fSX, fSY, fSW, fSH, wpx, hpx);
  fCachedCalibratedPicture = fw::Picture::FromRGB8Pixels(wpx, hpx, rgb);
  if (fHasBothPictures) fCachedUncalibratedPicture = fw::Picture::FromRGB8Pixels(wpx, hpx, rgb);
  if (!fCachedCalibratedPicture || (fHasBothPictures && !fCachedUncalibratedPicture)) {
    Fail(fHasBothPictures ? "Unexpected error copying full screen pictures from a box-downscaled PictureMBS!"
                          : "Unexpected error copying a full screen picture from a a box-downscaled PictureMBS!");
    return false;
  }
  FullScreenProofOwner& owner = *fSoftProofOwner;
  using R = FullScreenProofOwner::Rendering;
  const auto render = [&](fw::Picture& picture, R rendering) {
    owner.FullScreenRender(picture, rendering, fEmbeddedProfile, fDisplayProfile);
  };
  // The original always gets kDisplay. The proof gets kDisplayWithDevice, or kProofing when paper
  // is simulated, but both need a device profile; without one it also gets kDisplay.
  if (fHasBothPictures) {
    render(fCachedUncalibratedPicture, R::kDisplay);
    if (!owner.FullScreenSimulatePaperChecked()) {
      render(fCachedCalibratedPicture, owner.FullScreenHasDeviceProfile() ? R::kDisplayWithDevice : R::kDisplay);
    } else if (!owner.FullScreenHasDeviceProfile()) {
      render(fCachedCalibratedPicture, R::kDisplay);
    } else {
      render(fCachedCalibratedPicture, R::kProofing);
    }
  } else {
    render(fCachedCalibratedPicture, R::kDisplay);
  }
  return true;
}

void SimpleFullscreenCanvasV2::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  // Nothing is painted until HookIntoSoftProof has run with an owner.
  if (!fCanRefresh) return;
  const double s = g.ScaleFactor() > 0 ? g.ScaleFactor() : 1.0;
  // Canvas points times the scale give device pixels: 1000 points at scale 2 build a picture 2000
  // pixels wide. A scale that is not positive counts as 1.
  const int wpx = Trunc(Width() * s), hpx = Trunc(Height() * s);
  if (!fPictureToDrawMBS || !fSoftProofOwner) {
    g.SetDrawingColor(fw::RGB(0, 0, 0));
    g.FillRectangle(0, 0, Width(), Height());
    return;
  }
  // Built at the device-pixel size of this paint; a new size or scale (the
  // view on a screen of another scale) builds it again.
  if (fIsCached && (wpx != fCachedWidth || hpx != fCachedHeight || s != fCachedScale)) {
    fIsCached = false;
    fAlertLatched = false;
  }
  if (!fIsCached) {
    if (!BuildCache(wpx, hpx)) {
      g.SetDrawingColor(fw::RGB(0, 0, 0));
      g.FillRectangle(0, 0, Width(), Height());
      return;
    }
    // Set only after a successful build, together with the size and scale that the next paint
    // compares.
    fIsCached = true;
    fCachedWidth = wpx;
    fCachedHeight = hpx;
    fCachedScale = s;
  }
  const fw::Picture& shown = fOperation == 1 ? fCachedUncalibratedPicture : fCachedCalibratedPicture;
  // Drawn at the canvas's size in points, so the device-pixel picture is not enlarged on a scaled
  // screen.
  if (shown) g.DrawPicture(shown, 0, 0, Width(), Height());
}

// --- the window --------------------------------------------------------------------------

ProofFullScreenWindowV2::ProofFullScreenWindowV2(FullScreenProofOwner& owner, SoftProofCanvas* canvas)
    : fSoftProofOwner(&owner), fSoftProofCanvas(canvas) {
  Layout();
  CreateControls();
}

// The size here is provisional: Event_Opening replaces it with the chosen screen's bounds.
void ProofFullScreenWindowV2::Layout() {
  fw::FormStep(this, __func__);
  SetBounds({0, 0, kDesignWidth, kDesignHeight});
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetKind(fw::WindowKind::GlobalFloating);
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetVisible(false);
  SetBackgroundColor(fw::ColorGroup(fw::RGB(50, 50, 50)));
  SetHasBackgroundColor(true);
}

void ProofFullScreenWindowV2::CreateControls() {
  fw::FormStep(this, __func__);
  _CreateControls0();
}

void ProofFullScreenWindowV2::_CreateControls0() {
  fw::FormStep(this, __func__);
  FullScreenCanvas_ = &Add<SimpleFullscreenCanvasV2>("FullScreenCanvas", 0, -2, 32, 32);
  // The frame lines wait outside the window, hidden, until RevealFrame gives them their end
  // points.
  LineL_ = &Add<fw::Line>("LineL", -100, -100, 1, 1);
  LineT_ = &Add<fw::Line>("LineT", -100, -100, 1, 1);
  LineB_ = &Add<fw::Line>("LineB", -100, -100, 1, 1);
  LineR_ = &Add<fw::Line>("LineR", -100, -100, 1, 1);
  LowerRightLabel_ = &Add<fw::Label>("LowerRightLabel", 97, 352, 489, 44);

  FullScreenCanvas_->SetLocks(false, false, false, false);
  FullScreenCanvas_->SetTransparent(true);
  FullScreenCanvas_->SetAllowFocus(false);
  for (fw::Line* line : {LineL_, LineT_, LineB_, LineR_}) {
    line->SetVisible(false);
    line->SetLineColor(fw::RGB(0, 0, 0));
    line->SetThickness(1);
  }
  LowerRightLabel_->SetLocks(false, false, true, true);
  LowerRightLabel_->SetTransparent(true);
  LowerRightLabel_->SetMultiline(true);
  LowerRightLabel_->SetAlignment(fw::TextAlignment::Center);
  LowerRightLabel_->SetFontSize(16);
  LowerRightLabel_->SetTextColor(fw::RGB(188, 188, 188));
  LowerRightLabel_->SetText(DunmorStrings::kOriginalFullScreenText());
}

// Both far edges count as inside, so a point on a shared edge goes to the lower index: with two
// screens 1920 wide side by side, left 1920 yields screen 0. A point on no screen also yields 0,
// and a single screen needs no test.
int ProofFullScreenWindowV2::ScreenForPoint(int left, int top) {
  const int count = fw::ScreenCount();
  if (count > 1) {
    for (int i = 0; i < count; ++i) {
      const fw::Rect s = fw::ScreenAt(i).bounds;
      if (s.top <= top && top <= s.top + s.height && s.left <= left && left <= s.left + s.width) return i;
    }
  }
  return 0;
}

void ProofFullScreenWindowV2::Event_Opening() {
  FullScreenProofOwner& owner = *fSoftProofOwner;
  // The owner window's top left corner alone decides the screen, even when the window spans two.
  fScreenIndex = ScreenForPoint(owner.FullScreenOwnerLeft(), owner.FullScreenOwnerTop());
  const fw::Screen screen = fw::ScreenCount() > 0 ? fw::ScreenAt(fScreenIndex) : fw::Screen{};

  // The window's colour space follows the display profile the proof is
  // rendered for; without a display profile, or a space of the window's
  // own, there is nothing to match.
  const std::string displayName = owner.FullScreenDisplayProfileName();
  const std::vector<uint8_t> displayData = owner.FullScreenDisplayProfileData();
  if (!displayName.empty() && !displayData.empty()) {
    const colorsync::ColorSpace own = WindowColorSpace::ForRect(screen.bounds.left, screen.bounds.top,
                                                                screen.bounds.width, screen.bounds.height);
    // Profiles are compared by name, ignoring case, and not by their data.
    if (own && !fw::EqualsIgnoringCase(own.Name(), displayName)) fAssignedColorSpace = displayData;
  }

  SetBounds(screen.bounds);
  SetFullScreenOn(screen.displayID);
  const std::shared_ptr<image::LargePicture> picture = FullScreenCanvas().HookIntoSoftProof(&owner);
  LowerRightLabel().SetText("");
  fOperation = FullScreenCanvas().fOperation;
  // The canvas takes the window's size only after SetBounds, and SaveShape must follow, since
  // DoSetupInitialScaling starts by restoring that saved frame.
  FullScreenCanvas().SetWidth(Width());
  FullScreenCanvas().SetHeight(Height());
  FullScreenCanvas().SaveShape();
  FullScreenCanvas().SetLocks(false, false, false, false);
  for (fw::Line* line : {&LineT(), &LineB(), &LineL(), &LineR()}) {
    line->SetThickness(4);
    line->SetLineColor(fw::RGB(127, 127, 127));
  }
  // Without a picture the view stays black at the whole window.
  if (picture) DoSetupInitialScaling(picture->Width(), picture->Height());
  // The application's colours replace those set while the controls were created; without a running
  // application the text is black on light grey.
  const fw::Color text = HasRunningApp() ? RunningApp().GetCustomTextColor() : fw::RGB(0, 0, 0);
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* label = dynamic_cast<fw::Label*>(ControlAt(i))) label->SetTextColor(text);
  SetBackgroundColor(fw::ColorGroup(HasRunningApp() ? RunningApp().GetCustomBackColor() : fw::RGB(231, 231, 231)));

  // The rest of the construction.
  fFullScreenCanvas = &FullScreenCanvas();
  FullScreenCanvas().Hookinto(*this);
  LowerRightLabel().SetText(FullScreenCanvas().LabelForDisplay());
  if (fw::Application* app = fw::Application::Current(); app && app->MenuBarVisible()) {
    app->SetMenuBarVisible(false);
    // Records that this window did the hiding; the flag stays unset when the bar was already
    // hidden.
    fHidMenuBar = true;
  }
}

// Starts from the saved full frame, so a repeated call does not shrink an already fitted canvas
// further. The canvas is hidden while its frame changes and shown again on both ways out; an empty
// picture leaves it at the full frame.
void ProofFullScreenWindowV2::DoSetupInitialScaling(int64_t width, int64_t height) {
  HideFrame();
  FullScreenCanvas().SetVisible(false);
  FullScreenCanvas().RestoreShape();
  if (width <= 0 || height <= 0) {
    FullScreenCanvas().SetVisible(true);
    return;
  }
  fImageRatio = static_cast<double>(width) / static_cast<double>(height);
  FullScreenCanvas().BestFitToShape(fImageRatio);
  FullScreenCanvas().SetVisible(true);
}

void ProofFullScreenWindowV2::HideFrame() {
  for (fw::Line* line : {&LineT(), &LineB(), &LineL(), &LineR()}) line->SetVisible(false);
}

// Reads the frame first, because the canvas then gives up 4 points on each side for the lines. A
// canvas of 1000 × 800 at 0, 0 becomes 992 × 792 at 4, 4, with the top line running from 2, 2 to
// 998, 2. HideFrame does not undo this; RestoreShape does.
void ProofFullScreenWindowV2::RevealFrame() {
  SimpleFullscreenCanvasV2& c = FullScreenCanvas();
  const int l = c.Left(), t = c.Top(), w = c.Width(), h = c.Height();
  LineT().SetPoints(l + 2, t + 2, l + w - 2, t + 2);
  LineB().SetPoints(LineT().X1(), t + h - 2, LineT().X2(), t + h - 2);
  LineL().SetPoints(l + 2, t + 2, l + 2, t + h - 2);
  LineR().SetPoints(l + w - 2, LineL().Y1(), l + w - 2, LineL().Y2());
  c.SetWidth(w - 8);
  c.SetHeight(h - 8);
  c.SetLeft(l + 4);
  c.SetTop(t + 4);
  for (fw::Line* line : {&LineT(), &LineB(), &LineL(), &LineR()}) line->SetVisible(true);
}

// With both pictures, space (32) switches the rendering and tab (9) shows or hides the label. Any
// other key, an empty key string, or these two without both pictures hides the window. The key
// counts as handled in every case.
bool ProofFullScreenWindowV2::Event_KeyDown(const std::string& key) {
  const int code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
  if (FullScreenCanvas().fHasBothPictures && code == 32) {
    FullScreenCanvas().ToggleDisplayMode();
    LowerRightLabel().SetText(FullScreenCanvas().LabelForDisplay());
    Refresh();
  } else if (FullScreenCanvas().fHasBothPictures && code == 9) {
    LowerRightLabel().SetVisible(!LowerRightLabel().Visible());
    LowerRightLabel().Refresh();
  } else {
    Hide();
  }
  return true;
}

bool ProofFullScreenWindowV2::Event_MouseDown(int, int) {
  Hide();
  return true;
}

// Runs from both closing events; the visibility test makes the second call do nothing once the bar
// is back.
void ProofFullScreenWindowV2::ShowMenuBarAgain() {
  if (fw::Application* app = fw::Application::Current(); app && !app->MenuBarVisible()) app->SetMenuBarVisible(true);
}

// Uses the question only to bring the menu bar back early; the false answer does not ask for the
// closing to be cancelled.
bool ProofFullScreenWindowV2::Event_CancelClosing(bool) {
  ShowMenuBarAgain();
  return false;
}

void ProofFullScreenWindowV2::Event_Closing() { ShowMenuBarAgain(); }
