// The up/down arrows: two bevelled halves with a triangle each, the held
// half drawn darker.
#include "curves/UpDownArrows.h"

#include "fw/graphics.h"

namespace {

constexpr fw::Color kFace = fw::ColorFromHex(0xF4F4F4);
constexpr fw::Color kHeld = fw::ColorFromHex(0xC8C8C8);
constexpr fw::Color kFrame = fw::ColorFromHex(0x8A8A8A);
constexpr fw::Color kArrow = fw::ColorFromHex(0x303030);
constexpr fw::Color kArrowDisabled = fw::ColorFromHex(0xA8A8A8);

}  // namespace

UpDownArrows::UpDownArrows() : UpDownArrows(0) {}

UpDownArrows::UpDownArrows(int index) {
  SetIndex(index);
  SetAllowFocus(false);
}

bool UpDownArrows::Event_MouseDown(int /*x*/, int y) {
  if (!IsEnabledInChain()) return false;
  pressed_ = y < Height() / 2.0 ? 1 : -1;
  Refresh();
  const int half = pressed_;
  // The event comes with the press: a handler that closes the window finds
  // the control still valid until it returns.
  if (half > 0 && onUp) onUp(Index());
  if (half < 0 && onDown) onDown(Index());
  return true;
}

void UpDownArrows::Event_MouseUp(int /*x*/, int /*y*/) {
  pressed_ = 0;
  Refresh();
}

void UpDownArrows::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& /*areas*/) {
  const double w = Width(), h = Height(), half = h / 2.0;
  const bool enabled = IsEnabledInChain();
  for (int part = 0; part < 2; ++part) {
    const double top = part == 0 ? 0 : half;
    const bool held = (part == 0 && pressed_ > 0) || (part == 1 && pressed_ < 0);
    g.SetDrawingColor(held ? kHeld : kFace);
    g.FillRoundRectangle(0, top, w, half, 4, 4);
    g.SetDrawingColor(kFrame);
    g.DrawRoundRectangle(0, top, w, half, 4, 4);
    // A triangle of 7 × 4 in the middle of the half.
    const double cx = w / 2.0, cy = top + half / 2.0;
    fw::GraphicsPath arrow;
    if (part == 0) {
      arrow.MoveToPoint(cx - 3.5, cy + 2);
      arrow.AddLineToPoint(cx + 3.5, cy + 2);
      arrow.AddLineToPoint(cx, cy - 2);
    } else {
      arrow.MoveToPoint(cx - 3.5, cy - 2);
      arrow.AddLineToPoint(cx + 3.5, cy - 2);
      arrow.AddLineToPoint(cx, cy + 2);
    }
    arrow.ClosePath();
    g.SetDrawingColor(enabled ? kArrow : kArrowDisabled);
    g.FillPath(arrow);
  }
}
