/*
 * Draws a coloured note with a close cross, a bold title and a message, and fits the note's height
 * to that text. Painting does the layout: it stores the close box that the mouse handlers test and
 * works out the height the text needs. A height that differs is applied a little later by
 * delayedRefresh, which redraws and raises the height event. A click on the cross asks the close
 * handler first; one elsewhere counts as a press.
 */
#include "toolkit/alert.h"

#include <cmath>

#include "fw/cursor.h"
#include "fw/events.h"
#include "fw/graphics.h"
#include "fw/window.h"
#include "graffiti/colors.h"
#include "toolkit/graphics_methods.h"

namespace TavrelUI {

OmbrixAlert::OmbrixAlert(const std::string& title, const std::string& message, Types type)
    : mTitle(title), mMessage(message), mType(type) {
  SetWidth(250);
  SetHeight(250);
}

OmbrixAlert::~OmbrixAlert() = default;

fw::Color OmbrixAlert::BackgroundOf(int64_t type) {
  switch (type) {
    case Green: return fw::ColorFromHex(0xC1E396);
    case Yellow: return fw::ColorFromHex(0xFBCD33);
    case Pink: return fw::ColorFromHex(0xFCDFE4);
    case Blue: return fw::ColorFromHex(0x66B5FF);
    default: return fw::ColorFromHex(0xE6E6E6);
  }
}

bool OmbrixAlert::Event_ClosePressed() { return onClosePressed ? onClosePressed() : false; }
void OmbrixAlert::Event_HeightChanged() {
  if (onHeightChanged) onHeightChanged();
}
void OmbrixAlert::Event_Pressed() {
  if (onPressed) onPressed();
}

bool OmbrixAlert::InCloseBox(int x, int y) const {
  // The box exists only once a paint has stored it, so until then a click counts as a press on the
  // note.
  if (!closeBounds) return false;
  const ItemBounds& b = *closeBounds;
  return x >= b.left && x <= b.left + b.width && y >= b.top && y <= b.top + b.height;
}

bool OmbrixAlert::Event_MouseDown(int, int) {
  if (!Enabled()) return false;
  isMouseDown = true;
  return true;
}

void OmbrixAlert::Event_MouseMove(int x, int y) {
  if (!Enabled()) return;
  SetCursor(InCloseBox(x, y) ? fw::MouseCursor::FingerPointer : fw::MouseCursor::Arrow);
}

void OmbrixAlert::Event_MouseUp(int x, int y) {
  if (!Enabled() || !isMouseDown) return;
  if (InCloseBox(x, y)) {
    // True from the handler means that it sees to the closing itself, as OmbrixAlertController
    // does to slide the note out. False, also the result with no handler, closes the note here.
    if (!Event_ClosePressed()) Close();
  } else {
    Event_Pressed();
  }
}

fw::Picture OmbrixAlert::drawClose() const {
  fw::Window* window = TrueWindow();
  fw::Picture picture = window ? window->BitmapForCaching(static_cast<int>(kCloseSize), static_cast<int>(kCloseSize))
                               : fw::Picture::ForScale(kCloseSize, kCloseSize, 1);
  fw::Graphics& g = picture.GetGraphics();
  g.SetDrawingColor(fw::RGB(0, 0, 0));
  g.SetPenSize(1);
  const double w = g.Width() - 1, h = g.Height() - 1;
  g.DrawLine(0, 0, w, h);
  g.DrawLine(0, h, w, 0);
  return picture;
}

void OmbrixAlert::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double W = g.Width(), H = g.Height(), M = kMargin;
  const fw::Color background = BackgroundOf(mType);
  const fw::Color border = graffiti::GraffitiColors::Darken(background, kBorderDarken);
  g.SetDrawingColor(background);
  g.FillRectangle(0, 0, W, H);

  closeBounds = ItemBounds{W - kCloseSize - M, M, kCloseSize, kCloseSize};
  g.DrawPicture(drawClose(), closeBounds->left, closeBounds->top, kCloseSize, kCloseSize);

  // The text keeps the margin from the left edge and from the close box.
  const double T = W - kCloseSize - 2 * M;
  double o = 0, t = 0;
  g.SetDrawingColor(kText);
  if (!mTitle.empty()) {
    g.SetFontName("Helvetica");
    g.SetFontSize(16);
    g.SetBold(true);
    const double tw = g.TextWidth(mTitle), th = g.TextHeight();
    g.DrawText(mTitle, M, M + th, std::min(T, tw), true);
    g.SetBold(false);
    o = M + (M + th) + th;
    t = M + o;
  }
  if (!mMessage.empty()) {
    g.SetFontName("Helvetica-Light");
    g.SetFontSize(12);
    g.SetBold(false);
    const double a = g.FontAscent();
    // Without a title the first line's top keeps the margin, and so does
    // the block's bottom.
    if (mTitle.empty()) {
      o = M + a;
      t = M + a + M;
    }
    const GraphicsMethods::BlockSize b =
        GraphicsMethods::drawTextBlock(g, mMessage, M, o - a, T, 0, fw::TextAlignment::Left);
    // The block starts at o - a, so a is taken off again: without a title that leaves 2 * M + b.y.
    t = t + b.y - a;
  } else if (mTitle.empty()) {
    t = 2 * M;
  }

  g.SetDrawingColor(border);
  g.SetPenSize(1);
  g.DrawRectangle(0, 0, W, H);

  // Whole points, rounded up so that nothing is cut off.
  const int wanted = static_cast<int>(std::ceil(t - 1e-9));
  // The wanted height follows from the width and the texts, not from the present height, so the
  // redraw after a change finds the two equal and the cycle ends.
  if (wanted != Height()) {
    std::weak_ptr<int> alive = alive_;
    fw::CallLater(10, [this, alive, wanted] {
      if (alive.lock()) delayedRefresh(wanted);
    });
  }
}

void OmbrixAlert::delayedRefresh(int height) {
  // Several paints may have queued the same height within the delay; the first call applies it and
  // the others stop here.
  if (IsClosed() || Height() == height) return;
  SetHeight(height);
  Refresh();
  Event_HeightChanged();
}

}  // namespace TavrelUI
