#include "proofviews/SoftProofCanvas.h"

#include <cmath>
#include <cstdlib>

#include "fw/services.h"
#include "globals/AppInterface.h"

SoftProofCanvas::SoftProofCanvas() = default;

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
  SetAspectRatio();
}

void SoftProofCanvas::SetAspectRatio() { fRatio = Height() > 0 ? static_cast<double>(Width()) / Height() : 0.0; }

void SoftProofCanvas::BestFitToShape(double r) {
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

void SoftProofCanvas::SetDirty(bool dirty) { fDirty = dirty; }

void SoftProofCanvas::SetupPreviewPictures() { ++fSetupPreviewPicturesCount; }

// --- navigation -------------------------------------------------------------------------

namespace {

int64_t Nearest(double v) { return static_cast<int64_t>(std::llround(v)); }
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
  fDragKind = magnifier ? kMagnifierDragKind : 0;
  fDraggingImage = true;
  if (magnifier) SetMagnifyCursor(fOwner->IsMagnifyLarge());
  else if (fOwner->isHandTool()) SetHandCursor();
  else SetCursor(fw::MouseCursor::Standard);
}

void SoftProofCanvas::SetMagnifyCursor(bool larger) {
  SetCursor(larger ? fw::MouseCursor::MagnifierPlus : fw::MouseCursor::MagnifierMinus);
  if (fOwner) fOwner->fMagnifyMode = larger ? 0 : 1;
}

void SoftProofCanvas::SetMagnifierDrag(bool on) {
  if (on) {
    fDragKind = kMagnifierDragKind;
    fZoomBorderOpacity = 100;
    fZoomFillOpacity = 10;
    fZoomDX = fZoomDY = 0;
  } else {
    fZoomBorderOpacity = fZoomFillOpacity = 0;
  }
  fDraggingMagnifier = on;
}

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

double SoftProofCanvas::UpcomingScaleFactor(int64_t w, int64_t) const {
  return static_cast<double>(Width()) / static_cast<double>(w);
}

void SoftProofCanvas::ScaleWindow(int64_t steps) {
  if (!fOwner || steps == 0 || !(fRatio > 0.0)) return;
  SoftProofView& v = *fOwner;
  const double ax = 10.0 * steps, ay = (10.0 / fRatio) * steps;
  const double x = v.fSX + ax, w = v.fSW - 2 * ax, y = v.fSY + ay, h = v.fSH - 2 * ay;
  if (x < 0 || x + w > v.fSMaxX || y < 0 || y + h > v.fSMaxY || w <= 0 || h <= 0) return;
  // A crop under one pixel would divide by zero below.
  if (Trunc(w) < 1 || UpcomingScaleFactor(Trunc(w), Trunc(h)) > kMaxScale) return;
  v.fSZoomScale = v.fSZoomScale * v.fSW / w;
  v.fSX = Nearest(x);
  v.fSY = Nearest(y);
  v.fSW = Nearest(w);
  v.fSH = Nearest(h);
  Changed();
}

void SoftProofCanvas::ScaleWindowToRect() {
  if (!fOwner || fZoomDX == 0 || fZoomDY == 0) return;
  SoftProofView& v = *fOwner;
  const double kx = static_cast<double>(Width()) / std::llabs(fZoomDX);
  const double ky = static_cast<double>(Height()) / std::llabs(fZoomDY);
  const double k = std::llabs(fStartDragY) < std::llabs(fStartDragX) ? kx : ky;
  const int64_t w = Trunc(v.fSW / k), h = Trunc(v.fSH / k);
  const int64_t ox = Trunc(v.fSImageToCanvasBestFitScale * std::llabs(fStartDragX) / v.fSZoomScale);
  const int64_t oy = Trunc(v.fSImageToCanvasBestFitScale * std::llabs(fStartDragY) / v.fSZoomScale);
  const int64_t x = v.fSX + ox, y = v.fSY + oy;
  if (x >= 0 && y >= 0 && x + w <= v.fSMaxX && y + h <= v.fSMaxY) {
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
  const double step = (fast ? 2.0 : 1.0) / fScaleFactorX;
  const int64_t x = Trunc(v.fSX + dx * step), y = Trunc(v.fSY + dy * step);
  const bool xOk = dx != 0 && x >= 0 && x + v.fSW <= v.fSMaxX;
  const bool yOk = dy != 0 && y >= 0 && y + v.fSH <= v.fSMaxY;
  bool applied = false;
  if (dx != 0 && dy != 0) {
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
  if (fOwner->IsMagnifierTool() && fDragKind == kMagnifierDragKind && fOwner->IsMagnifyLarge()) {
    SetMagnifierDrag(true);
    return true;
  }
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
  fw::Canvas::Event_MouseExit();
}
