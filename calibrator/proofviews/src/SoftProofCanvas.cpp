/*
 * Shows a crop of a large picture and lets the mouse pan and zoom it. The crop (fSX, fSY, fSW,
 * fSH, in picture pixels) and the zoom scale live in the owner view; navigation methods change
 * them there and mark the canvas dirty. The next paint resamples the crop into
 * fPreviewPictureBase, has the owner render the preview from it, and draws that. Rebuilding also
 * sets fScaleFactorX, which panning needs to turn canvas distances into picture pixels. Without an
 * owner, navigation and painting do nothing.
 */
#include "proofviews/SoftProofCanvas.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "fw/events.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "proofviews/SoftProofDrops.h"

SoftProofCanvas::SoftProofCanvas() { AcceptSoftProofDrops(*this); }

void SoftProofCanvas::Event_DropObject(const std::vector<fw::FolderItem>& files) {
  if (fOwner) fOwner->DoDragAndDrop(files);
}

void SoftProofCanvas::SaveShape() {
  fOrigWidth = Width();
  fOrigHeight = Height();
  fOrigTop = Top();
  fOrigLeft = Left();
}

void SoftProofCanvas::RestoreShape() {
  SetWidth(static_cast<int>(fOrigWidth));
  SetHeight(static_cast<int>(fOrigHeight));
  SetTop(static_cast<int>(fOrigTop));
  SetLeft(static_cast<int>(fOrigLeft));
  // The ratio is derived from the size, so it has to be refreshed after the size is put back;
  // BestFitToShape compares against it.
  SetAspectRatio();
}

void SoftProofCanvas::SetAspectRatio() { fRatio = Height() > 0 ? static_cast<double>(Width()) / Height() : 0.0; }

// Shrinks one side to reach ratio r and centres the result in the old shape. At 1200 by 800, r = 1
// gives width 800 and moves left by 200; r = 2 gives height 600 and moves top by 100. Since it
// only shrinks, repeated fits need RestoreShape in between.
void SoftProofCanvas::BestFitToShape(double r) {
  // Written as a negation so that NaN is turned away along with zero and negative ratios.
  if (!(r > 0.0)) return;
  if (r <= fRatio) {
    const int w0 = Width();
    SetWidth(static_cast<int>(Height() * r));
    SetLeft(Left() + static_cast<int>((w0 - Width()) / 2.0));
  } else {
    const int h0 = Height();
    SetHeight(static_cast<int>(Width() / r));
    SetTop(Top() + static_cast<int>((h0 - Height()) / 2.0));
  }
  SetAspectRatio();
}

void SoftProofCanvas::SetDirty(bool dirty) {
  fDirty = dirty;
  // A new state may raise its own alert again. Clearing the dirty flag leaves the latch alone.
  if (dirty) fAlertLatched = false;
}

void SoftProofCanvas::SetupPreviewPictures() { ++fSetupPreviewPicturesCount; }

// --- navigation -------------------------------------------------------------------------

namespace {

int64_t Nearest(double v) { return static_cast<int64_t>(std::llround(v)); }
// Cuts towards zero, so -0.5 becomes 0 and passes the "not below zero" tests in the callers.
int64_t Trunc(double v) { return static_cast<int64_t>(v); }

void Beep() {
  if (HasRunningApp()) RunningApp().DoBeep();
  else fw::Beep();
}

}  // namespace

void SoftProofCanvas::Changed() {
  SetDirty(true);
  Refresh(true);
}

void SoftProofCanvas::SetDragOverall() {
  if (!fOwner) return;
  const bool magnifier = fOwner->IsMagnifierTool();
  // The drag kind decides what a press does later: the magnifier kind lets Event_MouseDown start a
  // zoom rectangle, while 0 lets Event_MouseDrag pan.
  fDragKind = magnifier ? kMagnifierDragKind : 0;
  fDraggingImage = true;
  if (magnifier) SetMagnifyCursor(fOwner->IsMagnifyLarge());
  else if (fOwner->isHandTool()) SetHandCursor();
  else SetCursor(fw::MouseCursor::Standard);
}

void SoftProofCanvas::SetMagnifyCursor(bool larger) {
  SetCursor(larger ? fw::MouseCursor::MagnifierPlus : fw::MouseCursor::MagnifierMinus);
  // Choosing the cursor also switches the owner's mode: 0 enlarges, 1 reduces.
  if (fOwner) fOwner->fMagnifyMode = larger ? 0 : 1;
}

void SoftProofCanvas::SetMagnifierDrag(bool on) {
  if (on) {
    fDragKind = kMagnifierDragKind;
    fZoomBorderOpacity = 100;
    fZoomFillOpacity = 10;
    // Offsets from an earlier drag are cleared, so a press without movement counts as a click.
    // They are kept when the drag ends, because Event_MouseUp reads them after switching it off.
    fZoomDX = fZoomDY = 0;
  } else {
    fZoomBorderOpacity = fZoomFillOpacity = 0;
  }
  fDraggingMagnifier = on;
}

// Offsets are start minus current, so dragging right and down gives negative values; any other
// direction zeroes both and marks the drag invalid. The height follows from the width through
// fRatio and the incoming dy is dropped. On a 600 by 400 canvas, a start at (100, 100) with dx =
// -300 gives dy = -200.
void SoftProofCanvas::ConstrainShape(int64_t& dx, int64_t& dy) {
  if (dx > 0 || dy > 0) {
    dx = dy = 0;
    fInvalidMagnifierDrag = true;
    return;
  }
  fInvalidMagnifierDrag = false;
  double fx = static_cast<double>(dx);
  double fy = fx / fRatio;
  const int64_t right = Trunc(Width() - 3.0), bottom = Trunc(Height() - 3.0);
  // Keeps the far corner 3 pixels inside the canvas. From (500, 100) at 600 by 400, dx = -150
  // would reach 650, past 597, so dx becomes -97 and dy -65. If the height still overshoots, the
  // bottom edge sets the size instead.
  if (fStartDragX - Nearest(fx) > right || fStartDragY - Nearest(fy) > bottom) {
    fx = static_cast<double>(fStartDragX - right);
    fy = fx / fRatio;
    if (fStartDragY - fy > bottom) {
      fy = static_cast<double>(fStartDragY - bottom);
      fx = fy * fRatio;
    }
  }
  dx = Nearest(fx);
  dy = Nearest(fy);
}

void SoftProofCanvas::MagnifierZoomWindow() {
  if (!fOwner) return;
  ScaleWindow(fOwner->IsMagnifyLarge() ? 2 : -2);
}

// Canvas units per picture pixel for a crop w wide. The height is ignored, and w must not be zero.
double SoftProofCanvas::UpcomingScaleFactor(int64_t w, int64_t) const {
  return static_cast<double>(Width()) / static_cast<double>(w);
}

void SoftProofCanvas::ScaleWindow(int64_t steps) {
  if (!fOwner || steps == 0 || !(fRatio > 0.0)) return;
  SoftProofView& v = *fOwner;
  // Each step moves the left and right edges by 10 picture pixels, and the top and bottom in
  // proportion. With ratio 1.5 and 2 steps, a 600 by 400 crop at (0, 0) becomes 560 by 373 at (20,
  // 13). Negative steps widen the crop.
  const double ax = 10.0 * steps, ay = (10.0 / fRatio) * steps;
  const double x = v.fSX + ax, w = v.fSW - 2 * ax, y = v.fSY + ay, h = v.fSH - 2 * ay;
  // A crop that would leave the picture is refused whole, not clamped, so zooming out at an edge
  // has no effect.
  if (x < 0 || x + w > v.fSMaxX || y < 0 || y + h > v.fSMaxY || w <= 0 || h <= 0) return;
  // A crop under one pixel would divide by zero below.
  if (Trunc(w) < 1 || UpcomingScaleFactor(Trunc(w), Trunc(h)) > kMaxScale) return;
  // Has to run while fSW still holds the old width.
  v.fSZoomScale = v.fSZoomScale * v.fSW / w;
  v.fSX = Nearest(x);
  v.fSY = Nearest(y);
  v.fSW = Nearest(w);
  v.fSH = Nearest(h);
  Changed();
}

// Zooms to the dragged rectangle: half the canvas width and height gives k = 2 and a crop half as
// wide and high. A zero offset is turned away first because both are divisors.
void SoftProofCanvas::ScaleWindowToRect() {
  if (!fOwner || fZoomDX == 0 || fZoomDY == 0) return;
  SoftProofView& v = *fOwner;
  const double kx = static_cast<double>(Width()) / std::llabs(fZoomDX);
  const double ky = static_cast<double>(Height()) / std::llabs(fZoomDY);
  const double k = std::llabs(fStartDragY) < std::llabs(fStartDragX) ? kx : ky;
  const int64_t w = Trunc(v.fSW / k), h = Trunc(v.fSH / k);
  // The drag start becomes an offset inside the current crop, using the zoom scale from before
  // this zoom.
  const int64_t ox = Trunc(v.fSImageToCanvasBestFitScale * std::llabs(fStartDragX) / v.fSZoomScale);
  const int64_t oy = Trunc(v.fSImageToCanvasBestFitScale * std::llabs(fStartDragY) / v.fSZoomScale);
  const int64_t x = v.fSX + ox, y = v.fSY + oy;
  if (x >= 0 && y >= 0 && x + w <= v.fSMaxX && y + h <= v.fSMaxY) {
    // Too deep a zoom leaves the view unchanged, whereas a rectangle reaching outside the picture
    // returns to the saved view below.
    if (w < 1 || h < 1 || UpcomingScaleFactor(w, h) > kMaxScale) return;
    v.fSX = x;
    v.fSY = y;
    v.fSW = w;
    v.fSH = h;
    v.fSZoomScale = v.fSZoomScale * kx;
  } else {
    v.fSX = v.fSavedSX;
    v.fSY = v.fSavedSY;
    v.fSW = v.fSavedSW;
    v.fSH = v.fSavedSH;
    v.fSZoomScale = 1.0;
  }
  Changed();
}

void SoftProofCanvas::ResetWindow() {
  if (!fOwner) return;
  SoftProofView& v = *fOwner;
  // These saved values belong to the owner and hold its reset view; the canvas has fields of the
  // same names for the start of a pan.
  v.fSX = v.fSavedSX;
  v.fSY = v.fSavedSY;
  v.fSW = v.fSavedSW;
  v.fSH = v.fSavedSH;
  v.fSZoomScale = 1.0;
  Changed();
}

void SoftProofCanvas::ScaleWindowToPreset(int64_t index) {
  if (index == 0) ResetWindow();
}

void SoftProofCanvas::MoveWindow(int64_t dx, int64_t dy, bool fast) {
  if (!fOwner) return;
  SoftProofView& v = *fOwner;
  // Converts canvas units to picture pixels: at scale 0.25 one unit moves 4 pixels, or 8 when
  // fast. The scale comes from the last RebuildBase.
  const double step = (fast ? 2.0 : 1.0) / fScaleFactorX;
  const int64_t x = Trunc(v.fSX + dx * step), y = Trunc(v.fSY + dy * step);
  const bool xOk = dx != 0 && x >= 0 && x + v.fSW <= v.fSMaxX;
  const bool yOk = dy != 0 && y >= 0 && y + v.fSH <= v.fSMaxY;
  bool applied = false;
  if (dx != 0 && dy != 0) {
    // A diagonal move needs room on both axes. If either is blocked, neither moves and the beep
    // sounds.
    if (xOk && yOk) {
      v.fSX = x;
      v.fSY = y;
      applied = true;
    }
  } else if (xOk) {
    v.fSX = x;
    applied = true;
  } else if (yOk) {
    v.fSY = y;
    applied = true;
  }
  if (applied) Changed();
  else Beep();
}

bool SoftProofCanvas::Event_MouseDown(int x, int y) {
  fStartDragX = x;
  fStartDragY = y;
  if (!fOwner) return true;
  // Enlarging waits for the release, since the press may turn into a rectangle drag. Reducing
  // zooms at once, further down.
  if (fOwner->IsMagnifierTool() && fDragKind == kMagnifierDragKind && fOwner->IsMagnifyLarge()) {
    SetMagnifierDrag(true);
    return true;
  }
  // Remembers the crop at the press, so that a pan is measured from there.
  fSavedSX = fOwner->fSX;
  fSavedSY = fOwner->fSY;
  fSavedSW = fOwner->fSW;
  fSavedSH = fOwner->fSH;
  if (!fDraggingImage) return true;
  if (fOwner->IsMagnifierTool()) {
    MagnifierZoomWindow();
    Refresh(false);
    return false;
  }
  if (fOwner->isHandTool()) {
    if (Cursor() == fw::MouseCursor::OpenHand) SetCursor(fw::MouseCursor::ClosedHand);
    return true;
  }
  return false;
}

void SoftProofCanvas::Event_MouseDrag(int x, int y) {
  int64_t dx = fStartDragX - x, dy = fStartDragY - y;
  if (fDraggingMagnifier) {
    ConstrainShape(dx, dy);
    fZoomDX = dx;
    fZoomDY = dy;
  } else if (fDragKind == 0 && fDraggingImage && fOwner) {
    SoftProofView& v = *fOwner;
    // Works from the crop at the press, not from the last position, so rounding does not add up
    // during a drag. At scale 0.5, moving the mouse 30 to the left shifts the crop 60 pixels to
    // the right, up to the picture's edge.
    int64_t nx = fSavedSX + Trunc(dx / fScaleFactorX), ny = fSavedSY + Trunc(dy / fScaleFactorX);
    if (nx < 0) nx = 0;
    if (nx + v.fSW > v.fSMaxX) nx = v.fSMaxX - v.fSW;
    if (ny < 0) ny = 0;
    if (ny + v.fSH > v.fSMaxY) ny = v.fSMaxY - v.fSH;
    v.fSX = nx;
    v.fSY = ny;
    SetDirty(true);
  }
  Refresh(false);
}

void SoftProofCanvas::Event_MouseUp(int, int) {
  if (!fDraggingMagnifier) return;
  SetMagnifierDrag(false);
  // A rectangle of 4 or less on either side counts as a click and zooms by a fixed step. A drag in
  // a refused direction also has zero offsets, so the invalid flag keeps it from passing as a
  // click.
  if (std::llabs(fZoomDX) <= 4 || std::llabs(fZoomDY) <= 4) {
    if (!fInvalidMagnifierDrag) MagnifierZoomWindow();
  } else {
    ScaleWindowToRect();
  }
}

void SoftProofCanvas::Event_MouseEnter() {
  fMouseInMe = true;
  fw::Canvas::Event_MouseEnter();
}

void SoftProofCanvas::Event_MouseExit() {
  fMouseInMe = false;
  if (fOwner) fOwner->ShowMagnifier(false);
  fw::Canvas::Event_MouseExit();
}

// --- painting ---------------------------------------------------------------------------

std::vector<uint8_t> SoftProofCanvas::ResampleCrop(const image::LargePicture& picture, int64_t x, int64_t y,
                                                   int64_t w, int64_t h, int w2, int h2) {
  std::vector<uint8_t> out;
  ResampleCropInto(picture, x, y, w, h, w2, h2, out);
  return out;
}

void SoftProofCanvas::ResampleCropInto(const image::LargePicture& picture, int64_t x, int64_t y, int64_t w, int64_t h,
                                       int w2, int h2, std::vector<uint8_t>& out) {
  // The buffer is sized and zeroed before the size checks, so an empty crop gives black pixels,
  // and an empty target an empty buffer.
  out.assign(static_cast<size_t>(std::max(w2, 0)) * std::max(h2, 0) * 3, 0);
  if (w <= 0 || h <= 0 || w2 <= 0 || h2 <= 0) return;
  // Source columns and rows each target pixel covers: [start, end), at least one.
  auto span = [](int64_t i, int64_t n, int64_t n2) {
    // Scaling 10 source pixels to 4 gives the spans 0-2, 2-5, 5-7 and 7-10. Scaling 2 up to 4
    // gives 0-1, 0-1, 1-2, 1-2, so pixels are repeated.
    int64_t a = i * n / n2, b = (i + 1) * n / n2;
    if (b <= a) b = a + 1;
    return std::pair<int64_t, int64_t>{a, std::min(b, n)};
  };
  std::vector<std::pair<int64_t, int64_t>> cols(w2);
  for (int i = 0; i < w2; ++i) cols[i] = span(i, w, w2);
  std::vector<uint64_t> sum(static_cast<size_t>(w2) * 3);
  for (int j = 0; j < h2; ++j) {
    const auto [r0, r1] = span(j, h, h2);
    std::fill(sum.begin(), sum.end(), 0);
    for (int64_t r = r0; r < r1; ++r) {
      const std::string row = picture.RowInFormat(y + r, 1);
      // A row too short for the crop is skipped to avoid reading past its end. It still counts in
      // the divisor below, which darkens the pixels it covers.
      if (row.size() < static_cast<size_t>((x + w) * 3)) continue;
      const auto* px = reinterpret_cast<const uint8_t*>(row.data()) + x * 3;
      for (int i = 0; i < w2; ++i)
        for (int64_t c = cols[i].first; c < cols[i].second; ++c)
          for (int k = 0; k < 3; ++k) sum[i * 3 + k] += px[c * 3 + k];
    }
    for (int i = 0; i < w2; ++i) {
      // Averages the covered block, rounding to nearest by adding half the divisor: a sum of 7
      // over 2 pixels gives (7 + 1) / 2 = 4.
      const uint64_t n = static_cast<uint64_t>(r1 - r0) * static_cast<uint64_t>(cols[i].second - cols[i].first);
      for (int k = 0; k < 3; ++k)
        out[(static_cast<size_t>(j) * w2 + i) * 3 + k] = static_cast<uint8_t>((sum[i * 3 + k] + n / 2) / n);
    }
  }
}

void SoftProofCanvas::Fail(const std::string& message) {
  // The alert waits until the paint has returned, and comes once until the
  // state changes, so that its own repaint does not raise it again.
  if (fAlertLatched) return;
  fAlertLatched = true;
  ++fAlertsRaised;
  // The queued call captures the owner pointer and not the canvas, so the owner has to live until
  // it runs.
  SoftProofWindowServices* owner = fOwner;
  fw::CallLater(0, [owner, message] {
    if (owner) owner->PreviewAlert(message);
  });
}

// Needs a non-null fOwner, which Event_Paint checks. The crop must lie wholly inside the picture,
// because the owner's values may belong to a picture of another size.
bool SoftProofCanvas::RebuildBase(const image::LargePicture& picture, int wpx, int hpx) {
  const SoftProofView& v = *fOwner;
  if (v.fSW <= 0 || v.fSH <= 0 || v.fSX < 0 || v.fSY < 0 || v.fSX + v.fSW > picture.Width() ||
      v.fSY + v.fSH > picture.Height()) {
    Fail("Unexpected error (SoftProof) clipping into a large Picture!");
    return false;
  }
  if (wpx <= 0 || hpx <= 0) {
    Fail("Unexpected error (SoftProof) creating a temp screen resolution picture!");
    return false;
  }
  // The buffer is sized from the picture made here, never from the canvas.
  const std::vector<uint8_t> rgb = ResampleCrop(picture, v.fSX, v.fSY, v.fSW, v.fSH, wpx, hpx);
  fPreviewPictureBase = fw::Picture::FromRGB8Pixels(wpx, hpx, rgb);
  if (!fPreviewPictureBase) {
    Fail("Unexpected error (SoftProof) copying from a downscaled picture!");
    return false;
  }
  // Device pixels per picture pixel: 1200 pixels for a 600-wide crop give 2.
  fScaleFactorX = static_cast<double>(wpx) / static_cast<double>(v.fSW);
  fOwner->UpdateScaleFactor(fScaleFactorX, v.fSZoomScale);
  // Reached on success alone, so a failed rebuild is tried again at the next paint.
  fDirty = false;
  return true;
}

void SoftProofCanvas::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  if (!fOwner || !fOwner->PreviewOwnerVisible()) return;
  const double s = g.ScaleFactor() > 0 ? g.ScaleFactor() : 1.0;
  const int w = Width(), h = Height();
  // The base is built in device pixels and drawn at canvas size, so a 600-wide canvas at scale 2
  // gets 1200 pixels and stays sharp.
  const int wpx = static_cast<int>(w * s), hpx = static_cast<int>(h * s);
  const std::shared_ptr<image::LargePicture> picture = fOwner->PictureToDrawMBS();
  if (!picture) {
    g.SetDrawingColor(fOwner->PreviewBackground());
    g.FillRectangle(0, 0, w, h);
    return;
  }
  if (fDirty && !RebuildBase(*picture, wpx, hpx)) {
    g.SetDrawingColor(fw::RGB(0, 0, 0));
    g.FillRectangle(0, 0, w, h);
    return;
  }
  // Runs on each paint that gets this far, even if the base was not rebuilt, so the owner can
  // change the rendering without a new resample.
  fOwner->RenderPreview(fPreviewPictureBase, fPreviewPicture);
  if (fPreviewPicture) g.DrawPicture(fPreviewPicture, 0, 0, w, h);
  if (fDraggingMagnifier) {
    fZoomBorderOpacity = 100;
    fZoomFillOpacity = 20;
    // From the mouse-down point to the corner: dx and dy are negative.
    const double left = std::min<double>(fStartDragX, fStartDragX - fZoomDX);
    const double top = std::min<double>(fStartDragY, fStartDragY - fZoomDY);
    const double rw = std::llabs(fZoomDX), rh = std::llabs(fZoomDY);
    // Graphics takes transparency, the opposite of the opacity fields: a fill opacity of 20 is set
    // as 80.
    g.SetTransparency(100 - fZoomFillOpacity);
    g.SetDrawingColor(fw::RGB(255, 255, 255));
    g.FillRectangle(left, top, rw, rh);
    g.SetTransparency(100 - fZoomBorderOpacity);
    g.SetDrawingColor(fw::RGB(0, 255, 255));
    g.SetPenSize(4);
    g.DrawRectangle(left, top, rw, rh);
    g.SetTransparency(0);
  } else {
    fZoomBorderOpacity = fZoomFillOpacity = 0;
  }
}
