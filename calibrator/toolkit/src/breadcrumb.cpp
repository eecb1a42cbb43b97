/*
 * Draws a row of numbered steps divided by chevrons and finds the step under the pointer from a
 * hidden picture. Each paint rebuilds that picture, hitAreas, where a pixel's colour encodes the
 * index of its step, so that slanted edges are hit as they are drawn. Mouse moves read it to set
 * mouseOverItem, and a release selects that step if it is enabled. Before the first paint no step
 * can be hovered.
 */
#include "toolkit/breadcrumb.h"

#include <cmath>

#include "fw/cursor.h"
#include "fw/graphics.h"
#include "fw/window.h"

namespace TavrelUI {
namespace {

// A step's code in the hit map: index + 1 over red and green, 0 (a
// transparent pixel) for no step.
fw::Color HitColor(int index) {
  // Index 299 gives code 300, so red 44 and green 1, which indexFromXY turns back into 44 + 256 -
  // 1 = 299. The two bytes carry indexes up to 65534.
  const int code = index + 1;
  return fw::RGB(static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>((code >> 8) & 0xFF), 0);
}

}  // namespace

OmbrixBreadcrumbItem::OmbrixBreadcrumbItem(const std::string& text) : mText(text) {}

void OmbrixBreadcrumbItem::SetText(const std::string& text) {
  mText = text;
  if (OmbrixBreadcrumb* crumb = Parent()) crumb->Refresh();
}

void OmbrixBreadcrumbItem::SetEnabled(bool enabled) {
  mEnabled = enabled;
  if (OmbrixBreadcrumb* crumb = Parent()) crumb->Refresh();
}

OmbrixBreadcrumb::OmbrixBreadcrumb() = default;

void OmbrixBreadcrumb::SetSelectedItem(const Item& item) {
  mSelectedItem = item;
  Refresh();
  if (!LockUpdate) Event_SelectionChanged();
}

void OmbrixBreadcrumb::Event_SelectionChanged() {
  if (onSelectionChanged) onSelectionChanged();
}

int OmbrixBreadcrumb::indexFromXY(double x, double y) const {
  if (hitAreas.IsNil()) return -1;
  const int px = static_cast<int>(x), py = static_cast<int>(y);
  // The signs are tested on x and y themselves, since truncation would turn -0.5 into 0.
  if (x < 0 || y < 0 || px >= hitAreas.Width() || py >= hitAreas.Height()) return -1;
  const fw::Color c = hitAreas.Pixel(px, py);
  if (c.alpha > 127) return -1;
  return c.red + 256 * c.green - 1;
}

bool OmbrixBreadcrumb::Event_MouseDown(int, int) {
  if (!Enabled()) return false;
  isMouseOver = true;
  return true;
}

void OmbrixBreadcrumb::Event_MouseUp(int, int) {
  if (Enabled() && isMouseOver && mouseOverItem && mouseOverItem->Enabled()) SetSelectedItem(mouseOverItem);
}

void OmbrixBreadcrumb::Event_MouseMove(int x, int y) {
  if (!Enabled()) return;
  const int h = indexFromXY(x, y);
  // The map shows the steps as of the last paint, so an index may lie past the end of a list
  // shortened since.
  Item hovered = h >= 0 && h <= LastItemIndex() ? ItemAt(h) : nullptr;
  if (hovered == mouseOverItem) return;
  SetCursor(hovered && hovered->Enabled() ? fw::MouseCursor::FingerPointer : fw::MouseCursor::Arrow);
  mouseOverItem = hovered;
  Refresh();
}

void OmbrixBreadcrumb::Event_MouseEnter() { isMouseOver = true; }

void OmbrixBreadcrumb::Event_MouseExit() {
  SetCursor(fw::MouseCursor::Arrow);
  isMouseOver = false;
  mouseOverItem = nullptr;
  Refresh();
}

void OmbrixBreadcrumb::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double W = g.Width(), H = g.Height();
  g.SetDrawingColor(kFill);
  g.FillRectangle(0, 0, W, H);
  // One pixel for each point, whatever the window's scale, so mouse coordinates index it directly.
  // It is renewed even for an empty bar, which leaves no old step to hit.
  hitAreas = fw::Picture(static_cast<int>(W), static_cast<int>(H), 32);
  const int n = LastItemIndex() + 1;
  if (n == 0) return;
  const double w = W / n;
  // Right to left, because drawStep also writes the hit map, where the tip of a step's chevron
  // lies over its right neighbour and has to be drawn after it.
  for (int i = n - 1; i >= 0; --i) {
    // A subclass's own count may name a step its list does not hold.
    if (ItemAt(i)) g.DrawPicture(drawStep(i, w), i * w, 0);
  }
  g.SetPenSize(1);
  g.SetDrawingColor(kRule);
  g.DrawRectangle(0, 0, W, H);
}

fw::Picture OmbrixBreadcrumb::drawStep(int i, double w) {
  const Item item = ItemAt(i);
  const int n = LastItemIndex() + 1;
  const int sel = IndexOf(mSelectedItem);
  const double H = Height();
  const std::string label = std::to_string(i + 1) + ". " + item->Text();

  fw::Window* window = TrueWindow();
  const double s = window ? window->ScaleFactor() : 1;
  fw::Picture P = window ? window->BitmapForCaching(static_cast<int>(w), Height())
                         : fw::Picture::ForScale(static_cast<int>(w), H, 1);
  fw::Graphics& g = P.GetGraphics();
  const double pw = g.Width();

  // The hit picture: 15 points wider than the step, placed 15 points left of
  // it, filled up to the base of the step's chevron.
  fw::Picture Q(static_cast<int>(w + kChevronDepth), Height(), 32);
  fw::Graphics& q = Q.GetGraphics();
  // Smoothed edges would mix codes: halfway between 255 and 256 red is about 128, which names a
  // step far away.
  q.SetAntiAliased(false);
  q.SetDrawingColor(HitColor(i));
  const int Qw = Q.Width();

  g.SetFontName("Helvetica");
  g.SetFontSize(14);
  g.SetBold(!(sel < i || !item->Enabled()));
  const double tw = g.TextWidth(label), th = g.TextHeight(), a = g.FontAscent();
  double x = (pw - tw) / 2;
  if (i > 0 && i < n - 1) x -= kChevronDepth / 2;
  const double y = a + (H - th) / 2;

  const bool enabled = Enabled() && item->Enabled();
  if (item == mouseOverItem && enabled) {
    g.SaveState();
    g.SetPenSize(3);
    g.SetDrawingColor(kUnderline);
    g.DrawLine(x, y + a / 2, x + tw, y + a / 2);
    g.RestoreState();
  }

  // The later lines win: disabled overrides the place relative to the selection. With sel at -1
  // every step counts as after it.
  fw::Color color = kBefore;
  if (i == sel) color = kSelected;
  if (sel < i) color = kAfter;
  if (!enabled) color = kDisabled;
  g.SetDrawingColor(color);
  g.DrawText(label, x, y, tw, true);

  if (i < n - 1) {
    g.SetDrawingColor(kRule);
    g.SetPenSize(1);
    g.DrawLine(pw - kChevronDepth, 0, pw - s, H / 2);
    g.DrawLine(pw - s, H / 2, pw - kChevronDepth, H);
    // With w at 100, step 1 has a hit picture 115 wide, placed at 85: the rectangle covers 85 to
    // 185, and the right half of the diamond carries the tip on to 200.
    q.FillRectangle(0, 0, Qw - kChevronDepth, H);
    fillDiamond(q, Qw - 30, 0, 30, static_cast<int>(H));
  } else {
    q.FillRectangle(0, 0, Qw, H);
  }
  // At a whole pixel, so the codes are copied and never blended.
  hitAreas.GetGraphics().DrawPicture(Q, std::floor(i * w - kChevronDepth), 0);
  return P;
}

// A w or h of -1 takes the full size of g. With a pen size of 1, a diamond of 30 by 40 at the
// origin has its corners at (15, 0), (0, 19), (15, 39) and (29, 19).
void OmbrixBreadcrumb::fillDiamond(fw::Graphics& g, int x, int y, int w, int h) {
  if (w == -1) w = static_cast<int>(g.Width());
  if (h == -1) h = static_cast<int>(g.Height());
  const double p = g.PenSize();
  fw::GraphicsPath path;
  path.MoveToPoint(x + w / 2.0 - p + 1, y);
  path.AddLineToPoint(x, y + h / 2.0 - p);
  path.AddLineToPoint(x + w / 2.0 - p + 1, y + h - p);
  path.AddLineToPoint(x + w - p, y + h / 2.0 - p);
  path.ClosePath();
  g.FillPath(path);
}

}  // namespace TavrelUI
