/*
 * Draws a row of tabs of equal width and lets the mouse select one. Painting stores each tab's
 * rectangle in the item, a mouse move looks the pointer up in those rectangles, and a release or
 * double press selects the tab found last. A tab can therefore be hit only once it has been
 * painted.
 */
#include "toolkit/tab_bar.h"

#include <algorithm>

#include "fw/cursor.h"
#include "fw/graphics.h"

namespace TavrelUI {
namespace {
constexpr double kCaptionMargin = 8;
}  // namespace

OmbrixTabBarItem::OmbrixTabBarItem(const std::string& text) : mText(text) {}

void OmbrixTabBarItem::SetText(const std::string& text) {
  mText = text;
  if (OmbrixTabBar* bar = Parent()) bar->Refresh();
}

void OmbrixTabBarItem::SetEnabled(bool enabled) {
  mEnabled = enabled;
  if (OmbrixTabBar* bar = Parent()) bar->Refresh();
}

OmbrixTabBar::OmbrixTabBar() = default;

void OmbrixTabBar::SetSelectedItem(const Item& item) {
  // Stored before the event, so a handler that reads the selection sees the new tab. Passing the
  // tab already selected raises the event again.
  mSelectedItem = item;
  Event_SelectionChanged();
  Refresh();
}

void OmbrixTabBar::RemoveAll() {
  if (LastItemIndex() < 0) return;
  OmbrixItemList::RemoveAll();
}

void OmbrixTabBar::Event_SelectionChanged() {
  if (onSelectionChanged) onSelectionChanged();
}

bool OmbrixTabBar::Selectable(const Item& tab) const { return tab && tab->mEnabled && tab != mSelectedItem; }

bool OmbrixTabBar::Event_MouseDown(int, int) { return true; }

void OmbrixTabBar::Event_MouseUp(int, int) {
  if (Selectable(mouseOverItem)) SetSelectedItem(mouseOverItem);
}

void OmbrixTabBar::Event_DoublePressed(int, int) {
  // Unlike a release, a double press also takes the tab already selected and so reports it once
  // more.
  if (mouseOverItem && mouseOverItem->mEnabled) SetSelectedItem(mouseOverItem);
}

void OmbrixTabBar::Event_MouseMove(int x, int y) {
  for (const Item& tab : Items()) {
    if (!tab->bounds_ || !tab->bounds_->Contains(x, y)) continue;
    mouseOverItem = tab;
    if (Selectable(tab)) SetCursor(fw::MouseCursor::FingerPointer);
    return;
  }
}

void OmbrixTabBar::Event_MouseExit() {
  mouseOverItem = nullptr;
  SetCursor(fw::MouseCursor::Arrow);
  Refresh();
}

void OmbrixTabBar::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const auto& tabs = Items();
  if (tabs.empty()) return;
  const double n = static_cast<double>(tabs.size());
  const double w = g.Width() / n, h = g.Height();
  const bool barEnabled = Enabled();
  g.SetFontName("Helvetica");
  g.SetFontSize(11);
  g.SetBold(true);
  g.SetItalic(false);
  g.SetPenSize(1);
  for (size_t i = 0; i < tabs.size(); ++i) {
    const Item& tab = tabs[i];
    // Each tab moves left by its index so that neighbours share a one-point border: three tabs in
    // 300 points start at 0, 99 and 198.
    const double x = static_cast<double>(i) * w - static_cast<double>(i);
    const bool enabled = barEnabled && tab->mEnabled;
    const bool selected = tab == mSelectedItem;
    g.SetDrawingColor(!enabled ? kDisabledFill : selected ? kSelectedFill : kFill);
    g.FillRectangle(x, 0, w, h);
    g.SetDrawingColor(!enabled ? kDisabledLine : selected ? kSelectedLine : kLine);
    // A caption keeps 4 points free on either side; a tab 8 points wide or less gets none.
    const double captionWidth = std::min(w - kCaptionMargin, g.TextWidth(tab->mText));
    if (captionWidth > 0)
      g.DrawText(tab->mText, x + (w - captionWidth) / 2, (h - g.TextHeight()) / 2 + g.FontAscent(), captionWidth,
                 true);
    g.DrawRectangle(x, 0, w, h);
    tab->bounds_ = ItemBounds{x, 0, w, h};
  }
}

}  // namespace TavrelUI
