/*
 * Paints the owner's before or after picture at screen resolution and turns clicks, drops and zoom
 * requests into calls on that owner. The canvas keeps its own shape, pixel buffer and drag state,
 * while the pictures, the crop and the zoom scale belong to the owner. Zoom methods read the crop,
 * compute a new one, hand it back and then call Changed to repaint as the update mode asks.
 * HookInto has to supply the owner before any of this has an effect.
 */
#include "proofviews/ProofCanvas.h"

#include <cmath>

#include "fw/events.h"
#include "fw/services.h"
#include "fw/window.h"
#include "proofcore/ProofPane.h"
#include "proofviews/SoftProofCanvas.h"

ProofCanvas::ProofCanvas(bool fullScreen) : fIsFullScreen(fullScreen) {}
ProofCanvas::~ProofCanvas() = default;

// Only the address is kept, so the owner must outlive the canvas and any alert still waiting to be
// shown.
void ProofCanvas::HookInto(proofcore::ProofCanvasOwner& owner) {
  fOwner = &owner;
  fShiftClick = false;
}

void ProofCanvas::Event_Opening() {
  HelpCanvas::Event_Opening();
  fMouseInMe = fDraggingImage = fDraggingMagnifier = false;
  fDragKind = 0;
  // An owner hooked in before opening can keep drops off; with no owner yet, a canvas that is not
  // full screen accepts them.
  if (!(fOwner && fOwner->IsMatchingTrack()) && !fIsFullScreen) EnableDragAndDrop(true);
  // The shape at opening becomes the one RestoreShape returns to. SetShape does not alter it.
  SaveShape();
  SetAspectRatio();
  fUpdateMode = 0;
  SetDirty(true);
}

void ProofCanvas::EnableDragAndDrop(bool on) {
  if (on)
    for (const char* extension : {"cr2", "cr3", "dng", "nef", "arw", "heic", "png", "jpe", "jpeg", "jpg", "tif", "tiff"})
      AcceptFileDrop(extension);
  // Switching off does not withdraw the accepted file types. This flag is what makes
  // Event_DropObject refuse the files with a beep.
  fAcceptingDrops = on;
}

void ProofCanvas::SaveShape() {
  fOrigWidth = Width();
  fOrigHeight = Height();
  fOrigTop = Top();
  fOrigLeft = Left();
}

// Recomputes the ratio as well, which plain width or height changes would leave stale for zooming.
void ProofCanvas::SetShape(const proofcore::Frame& frame) {
  SetWidth(static_cast<int>(frame.width));
  SetHeight(static_cast<int>(frame.height));
  SetTop(static_cast<int>(frame.top));
  SetLeft(static_cast<int>(frame.left));
  SetAspectRatio();
}

void ProofCanvas::RestoreShape() { SetShape(SavedShape()); }

// A canvas without height gets ratio 0, so code that divides by the ratio must test it first.
void ProofCanvas::SetAspectRatio() {
  fRatio = Height() > 0 ? static_cast<double>(Width()) / static_cast<double>(Height()) : 0;
}

// Fits inside the current shape, not the saved one. Repeated fits need RestoreShape in between to
// start from the full area.
void ProofCanvas::BestFitToShape(double ratio) { SetShape(proofcore::BestFitToShape(Shape(), ratio)); }

void ProofCanvas::Update() {
  // Mode 1 redraws at once, mode 2 asks for a repaint on the next pass.
  if (fUpdateMode == 1)
    Refresh(true);
  else if (fUpdateMode == 2)
    Refresh(false);
}

// The dirty mark comes first because in mode 1 Update paints before it returns.
void ProofCanvas::Changed() {
  SetDirty(true);
  Update();
}

// --- painting ---------------------------------------------------------------------------------

void ProofCanvas::Fail(const std::string& message) {
  // The alert waits until the paint has returned, and comes once until the
  // state changes, so that its own repaint does not raise it again.
  if (fAlertLatched) return;
  fAlertLatched = true;
  // The delayed call captures this copy of the pointer rather than the canvas, so it does not need
  // the canvas to exist when it runs.
  proofcore::ProofCanvasOwner* owner = fOwner;
  fw::CallLater(0, [owner, message] {
    if (owner) owner->Alert(message);
  });
}

bool ProofCanvas::Resample(const image::LargePicture& picture, int wpx, int hpx) {
  if (wpx <= 0 || hpx <= 0 || picture.Width() <= 0 || picture.Height() <= 0) {
    Fail("Unexpected error (TavrelProof) creating a temp screen resolution picture!");
    return false;
  }
  // The buffer is sized from the picture resampled, never from the canvas,
  // and kept from paint to paint while that size stays.
  if (fBitmapMB.empty() || fBitmapMBWidth != wpx || fBitmapMBHeight != hpx) {
    // Three bytes per pixel: 800 by 600 takes 1,440,000 bytes. The cast makes the product size_t
    // arithmetic, which keeps large sizes from overflowing int.
    fBitmapMB = std::vector<uint8_t>(static_cast<size_t>(wpx) * hpx * 3);
    fBitmapMBWidth = wpx;
    fBitmapMBHeight = hpx;
  }
  SoftProofCanvas::ResampleCropInto(picture, 0, 0, picture.Width(), picture.Height(), wpx, hpx, fBitmapMB);
  return true;
}

// Width and height are canvas units while the buffer holds device pixels, so at scale 2 an 800 by
// 600 buffer is drawn into 400 by 300 and keeps its detail.
void ProofCanvas::DrawBufferInto(fw::Graphics& g, int width, int height) {
  const fw::Picture picture =
      fw::Picture::FromRGB8Pixels(static_cast<int>(fBitmapMBWidth), static_cast<int>(fBitmapMBHeight), fBitmapMB);
  if (!picture.IsNil()) g.DrawPicture(picture, 0, 0, width, height);
}

void ProofCanvas::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!fOwner) return;
  // A scale that is zero or negative counts as 1, which keeps the buffer size usable.
  const double s = g.ScaleFactor() > 0 ? g.ScaleFactor() : 1.0;
  const int w = Width(), h = Height();
  const int wpx = static_cast<int>(w * s), hpx = static_cast<int>(h * s);
  const bool after = fOwner->AfterCalibration();

  // Shift held flips between the before and the after picture on every
  // paint, starting with the before picture.
  std::shared_ptr<image::LargePicture> picture;
  if (fw::InputState().CurrentModifiers().shift) {
    fShiftClick = !fShiftClick;
    // The first paint with Shift turns fShiftClick true and asks for the picture with false, the
    // before state; the next turns it false and asks with true. Releasing Shift resets the cycle.
    picture = fOwner->PictureToDraw(!fShiftClick);
  } else {
    fShiftClick = false;
    picture = fOwner->PictureToDraw(after);
  }
  if (!picture) {
    g.SetDrawingColor(fw::RGB(127, 127, 127));
    g.FillRectangle(0, 0, w, h);
    return;
  }

  if (fIsFullScreen) {
    // The full-screen view's cached copy is of the page's state; without
    // one the view shows the picture the Shift toggle chose.
    const std::shared_ptr<image::LargePicture> cached = fOwner->FullscreenCachedPicture(after);
    if (!Resample(cached ? *cached : *picture, wpx, hpx)) return;
    if (fOwner->IsUpdatingOverlay()) {
      fw::Picture copy = fw::Picture::FromRGB8Pixels(wpx, hpx, fBitmapMB);
      // The flag says whether the cached copy was the one resampled, so the owner can tell the two
      // cases apart.
      fOwner->DrawOverlayText(copy, cached != nullptr);
      g.DrawPicture(copy, 0, 0, w, h);
    } else {
      DrawBufferInto(g, w, h);
    }
    return;
  }
  if (Resample(*picture, wpx, hpx)) DrawBufferInto(g, w, h);
}

// --- mouse and drops --------------------------------------------------------------------------

bool ProofCanvas::Event_MouseDown(int x, int y) {
  // Quadrants choose among samples, so a custom image ignores clicks, as do the matching track and
  // the full-screen view.
  if (!fOwner || fOwner->IsMatchingTrack() || fIsFullScreen || fOwner->IsCustomImage()) return false;
  fOwner->ClickInQuadrant(TrueWindow(), proofcore::QuadrantAt(x, y, Width(), Height()));
  Refresh(true);
  return false;
}

void ProofCanvas::Event_MouseEnter() {
  HelpCanvas::Event_MouseEnter();
  if (!fOwner || fOwner->IsMatchingTrack() || fIsFullScreen || !fOwner->IsStandardImage()) return;
  SetMagnifierCursor();
}

void ProofCanvas::Event_MouseExit() {
  if (!fOwner || fOwner->IsMatchingTrack() || fIsFullScreen || !fOwner->IsStandardImage()) return;
  SetCursor(fw::MouseCursor::Arrow);
}

void ProofCanvas::Event_DropObject(const std::vector<fw::FolderItem>& files) {
  if (!fOwner || files.empty() || !fAcceptingDrops) {
    if (fOwner) fOwner->Beep();
    return;
  }
  // Only the first of several dropped files is opened.
  fOwner->OpenDroppedImage(files.front());
  // The timer is created at the first drop that finds a window and reused afterwards. Without a
  // window there is no delayed refresh.
  if (!fDragAndDropRefreshTimer) {
    if (fw::Window* window = fOwner->RefreshWindow())
      fDragAndDropRefreshTimer = std::make_unique<proofcore::WindowRefreshTimer>(*window, kDropRefreshPeriod);
  }
  if (fDragAndDropRefreshTimer) fDragAndDropRefreshTimer->StartSingle();
  if (!fOwner->ShowUserImageAfterDrop()) Refresh(true);
}

// --- zoom ----------------------------------------------------------------------------------------

void ProofCanvas::ScaleWindow(int64_t steps) {
  // Crop and zoom are local copies, written back only when scaling succeeds. A refused step beeps
  // and leaves the owner's view as it was.
  if (!fOwner) return;
  proofcore::Crop crop = fOwner->ViewCrop();
  double zoom = fOwner->ZoomScale();
  if (!proofcore::ScaleCrop(crop, zoom, steps, fRatio, fOwner->ImageWidth(), fOwner->ImageHeight())) {
    fOwner->Beep();
    return;
  }
  fOwner->SetViewCrop(crop, zoom);
  Changed();
}

void ProofCanvas::MagnifierZoomWindow() {
  // Moves two steps at a time, positive when the owner's magnifier is set to enlarge and negative
  // otherwise.
  if (fOwner) ScaleWindow(fOwner->IsMagnifyLarge() ? 2 : -2);
}

void ProofCanvas::ScaleWindowToRect() {
  // Takes the rectangle from the drag's start point and the extent held by the owner, so both must
  // be set before the call.
  if (!fOwner) return;
  proofcore::Crop crop = fOwner->ViewCrop();
  double zoom = fOwner->ZoomScale();
  int64_t dx = 0, dy = 0;
  fOwner->ZoomExtent(dx, dy);
  proofcore::ScaleCropToRect(crop, zoom, Width(), Height(), dx, dy, fStartDragX, fStartDragY, fOwner->BestFitScale(),
                             fOwner->BestFitCrop(), fOwner->ImageWidth(), fOwner->ImageHeight());
  fOwner->SetViewCrop(crop, zoom);
  Changed();
}

void ProofCanvas::ResetWindow() {
  if (!fOwner) return;
  // Returns to the best-fit crop and to zoom 1 together, because the two describe one view.
  fOwner->SetViewCrop(fOwner->BestFitCrop(), 1);
  Changed();
}

// Starting clears the old extent so that the new rectangle begins empty. Stopping hides the
// rectangle but keeps the extent and drag kind, so the extent can still be read for zooming.
void ProofCanvas::SetMagnifierDrag(bool on) {
  if (on) fDragKind = kMagnifierDragKind;
  if (fOwner) {
    fOwner->SetZoomRectOpacity(on ? 100 : 0, on ? 10 : 0);
    if (on) fOwner->SetZoomExtent(0, 0);
  }
  fDraggingMagnifier = on;
}

void ProofCanvas::ConstrainShape(int64_t& dx, int64_t& dy) {
  // The extent is passed by reference for constraining, and a failed attempt marks the drag as
  // invalid.
  fInvalidMagnifierDrag = !proofcore::ConstrainZoomExtent(dx, dy, fStartDragX, fStartDragY, fRatio, Width(), Height());
}
