/*
 * A canvas that paints either straight into the control or through an off-screen picture, chosen
 * at opening from the system version. Each paint first lets ChangeSize resize the control, then
 * calls Paint with the graphics of the chosen path. Redraw suspends erasing until the next paint
 * has run.
 */
#include "controls/DoubleBufferCanvas.h"

#include <algorithm>

#include "fw/graphics.h"
#include "fw/window.h"

fw::Graphics& DoubleBufferCanvas::Graphics() {
  CheckBackBuffer();
  return mBackBuffer.GetGraphics();
}

void DoubleBufferCanvas::Redraw() {
  // For the next paint only; a buffered canvas never erases.
  if (EraseBackground()) {
    SetEraseBackground(false);
    restoreErase_ = true;
  }
  Refresh(false);
}

void DoubleBufferCanvas::ChangeSize(fw::Graphics& g, int& width, int& height) {
  if (onChangeSize) onChangeSize(g, width, height);
}

void DoubleBufferCanvas::Open() {
  if (onOpen) onOpen();
}

void DoubleBufferCanvas::Paint(fw::Graphics& g) {
  if (onPaint) onPaint(g);
}

void DoubleBufferCanvas::Event_Opening() {
  fw::Canvas::Event_Opening();
  // An unknown version leaves mDoubleBuffer as it was.
  if (const std::optional<int> version = SystemVersion()) mDoubleBuffer = *version < kFixedSystemVersion;
  if (mDoubleBuffer) SetEraseBackground(false);
  Open();
}

void DoubleBufferCanvas::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  int w = 0, h = 0;
  ChangeSize(g, w, h);
  bool grew = false;
  if (w != 0 && h != 0) {
    if (Width() != w) SetWidth(w);
    if (Height() != h) {
      grew = Height() < h;
      SetHeight(h);
    }
  }
  if (!mDoubleBuffer) {
    Paint(g);
  } else {
    // Comes after the resizing, so the buffer covers the new size.
    CheckBackBuffer();
    fw::Graphics& back = mBackBuffer.GetGraphics();
    back.SetDrawingColor(kFillColor);
    back.FillRectangle(0, 0, Width(), Height());
    back.SetDrawingColor(fw::Color{0, 0, 0, 0});
    Paint(back);
    g.DrawPicture(mBackBuffer, 0, 0, Width(), Height(), 0, 0, mBackBuffer.Width(), mBackBuffer.Height());
  }
  // Restored only after Paint, which therefore still sees erasing off.
  if (restoreErase_) {
    restoreErase_ = false;
    SetEraseBackground(true);
  }
  if (grew) {
    if (fw::Window* window = TrueWindow()) window->Refresh(false);
  }
}

void DoubleBufferCanvas::CheckBackBuffer() {
  // Outgrowing one side replaces the whole picture and loses its content; max keeps a control of
  // size 0 from asking for an empty picture.
  if (mBackBuffer && mBackBuffer.Width() >= Width() && mBackBuffer.Height() >= Height()) return;
  mBackBuffer = fw::Picture(std::max(1, Width()), std::max(1, Height()), 32);
}
