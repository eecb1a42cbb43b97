#include "ui/popup_menu.h"

#include <algorithm>
#include <cmath>

#include "fw/graphics.h"
#include "fw/window.h"

namespace TavrelUI {
namespace {

constexpr const char* kLabelFont = "Helvetica-Light";
constexpr double kLabelSize = 14;
// The container's size as built; an opening sizes it to the rows.
constexpr int kContainerWidth = 400, kContainerHeight = 326;

}  // namespace

// --- the item ----------------------------------------------------------------------------

OmbrixPopupMenuItem::OmbrixPopupMenuItem(const std::string& text) : mText(text) {}

void OmbrixPopupMenuItem::SetText(const std::string& text) {
  mText = text;
  if (OmbrixPopupMenu* menu = Parent()) menu->Refresh();
}

// --- the menu ----------------------------------------------------------------------------

OmbrixPopupMenu::OmbrixPopupMenu() {
  auto container = std::make_unique<fw::ContainerControl>();
  container->SetBounds(fw::Rect{0, 0, kContainerWidth, kContainerHeight});
  container->SetLocks(true, true, true, true);
  menuListbox = &container->Add<OmbrixListbox>("menuListbox", 0, 0, kContainerWidth, kContainerHeight);
  menuListbox->SetDefaultRowHeight(kRowHeight);
  menuListbox->SetLocks(true, true, true, true);
  menuListbox->SetRequiresSelection(true);
  menuListbox->SetHasBorder(false);
  menuListbox->onChange = [this] { handler_menuChange(); };
  // A press on the row already selected changes no selection, so the list
  // raises no change: the menu closes and nothing is chosen, unless the
  // menu's user asked for such a press to choose the row again.
  menuListbox->onCellPressed = [this](int row, int, int, int) {
    if (!menuListbox || row != menuListbox->ListIndex()) return false;
    if (choosesSelectedRowAgain_) {
      handler_menuChange();
    } else if (menuWindow) {
      menuWindow->SetHeight(0);
      menuWindow->Hide();
    }
    return true;
  };
  menuContainer = container.get();
  menuWindow = fw::NewWindow<GraffitiMenuWindow>(this, std::move(container));
  menuWindow->SetVisible(false);
  menuWindow->onHidden = [this] { handler_menuHidden(); };
}

OmbrixPopupMenu::~OmbrixPopupMenu() { CloseMenu(); }

void OmbrixPopupMenu::Event_Closing() {
  CloseMenu();
  OmbrixCustomControl::Event_Closing();
}

void OmbrixPopupMenu::CloseMenu() {
  if (pendingHide) fw::CancelCallLater(pendingHide);
  pendingHide = 0;
  if (!menuWindow) return;
  if (menuListbox) menuListbox->onChange = nullptr;
  if (menuListbox) menuListbox->onCellPressed = nullptr;
  menuWindow->onHidden = nullptr;
  menuListbox = nullptr;
  menuContainer = nullptr;
  menuWindow->Close();
  menuWindow.reset();
}

void OmbrixPopupMenu::ItemsChanged() { Refresh(); }

void OmbrixPopupMenu::AddSeparator() { AddItem(std::make_shared<OmbrixPopupMenuItem>(OmbrixListbox::kSeparatorText)); }

void OmbrixPopupMenu::AddSeparatorAt(int index) {
  AddItemAt(index, std::make_shared<OmbrixPopupMenuItem>(OmbrixListbox::kSeparatorText));
}

void OmbrixPopupMenu::RemoveAt(int index) {
  if (Item item = ItemAt(index); item && item == mSelectedItem) mSelectedItem = nullptr;
  OmbrixItemList::RemoveAt(index);
}

void OmbrixPopupMenu::RemoveAll() {
  mSelectedItem = nullptr;
  OmbrixItemList::RemoveAll();
}

void OmbrixPopupMenu::SetSelectedItem(const Item& item) {
  mSelectedItem = item;
  Refresh();
  if (!lockUpdate_) Event_SelectionChanged();
}

void OmbrixPopupMenu::Event_SelectionChanged() {
  if (onSelectionChanged) onSelectionChanged();
}

void OmbrixPopupMenu::Event_KeyPressed(const std::string& key) {
  if (onKeyPressed) onKeyPressed(key);
}

// --- opening and choosing ----------------------------------------------------------------

void OmbrixPopupMenu::PopUp() {
  if (!menuWindow || !menuListbox) return;
  menuListbox->RemoveAllRows();
  rowItems.clear();
  const auto& items = Items();
  if (items.empty()) return;
  // Selecting the row of the selected item reaches handler_menuChange, which
  // under the lock only hides the window that is not shown yet. The lock is
  // off afterwards, also when it was on before: the open menu's choice is
  // the user's and reaches SelectionChanged.
  for (const Item& item : items) {
    menuListbox->AddRow(item->Text());
    rowItems.push_back(item);
    lockUpdate_ = true;
    if (item == mSelectedItem) menuListbox->SetListIndex(menuListbox->RowCount() - 1);
    lockUpdate_ = false;
  }
  menuWindow->SetWidth(Width());
  menuContainer->SetHeight(menuListbox->RowCount() * kRowHeight);
  menuListbox->SetWidth(menuWindow->Width());
  // The list reaches half a point past the window's right edge per extra
  // device pixel, so that no sliver of its edge shows on a scaled display.
  const double scale = menuWindow->ScaleFactor();
  menuListbox->SetWidth(static_cast<int>(menuWindow->Width() + (scale - 1) * 0.5));
  menuListbox->SetScrollPosition(0);
  menuWindow->ShowInPlace();
  isMenuOpen = true;
}

void OmbrixPopupMenu::handler_menuChange() {
  if (!menuWindow || !menuListbox) return;
  menuWindow->SetHeight(0);
  menuWindow->Hide();
  if (!menuListbox) return;  // the control closed while the window hid
  const int row = menuListbox->ListIndex();
  if (lockUpdate_ || row < 0 || row > LastItemIndex() || row >= static_cast<int>(rowItems.size())) return;
  SetSelectedItem(rowItems[static_cast<size_t>(row)]);
}

void OmbrixPopupMenu::handler_menuHidden() {
  if (!menuWindow) return;
  menuWindow->SetHeight(0);
  if (pendingHide) fw::CancelCallLater(pendingHide);
  pendingHide = fw::CallLater(kReopenDelayMilliseconds, [this] {
    pendingHide = 0;
    setMenuHidden();
  });
}

void OmbrixPopupMenu::setMenuHidden() { isMenuOpen = false; }

// --- input -------------------------------------------------------------------------------

bool OmbrixPopupMenu::Event_MouseDown(int, int) { return IsEnabledInChain() && !isMenuOpen; }

void OmbrixPopupMenu::Event_MouseUp(int, int) { PopUp(); }

bool OmbrixPopupMenu::Event_KeyDown(const std::string&) { return true; }

void OmbrixPopupMenu::Event_KeyUp(const std::string& key) { Event_KeyPressed(key); }

// --- drawing -----------------------------------------------------------------------------

void OmbrixPopupMenu::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) {
  const double w = g.Width(), h = g.Height();
  const bool enabled = IsEnabledInChain();
  g.SetPenSize(1);
  g.SetDrawingColor(enabled ? kFill : kDisabledFill);
  g.FillRectangle(0, 0, w, h);

  const double x0 = w - kChevronFromRight, y0 = (h - kChevronHeight) / 2;
  g.SetDrawingColor(kChevron);
  g.DrawLine(x0, y0, x0 + kChevronHeight, y0 + kChevronHeight);
  g.DrawLine(x0 + kChevronHeight, y0 + kChevronHeight, x0 + kChevronWidth, y0);

  const std::string label = mSelectedItem ? mSelectedItem->Text() : mTextWhenEmpty;
  if (!label.empty()) {
    g.SetFontName(kLabelFont);
    g.SetFontSize(kLabelSize);
    g.SetBold(false);
    g.SetItalic(false);
    g.SetDrawingColor(kLabel);
    const double room = std::min(g.TextWidth(label), x0 - kLabelLeft);
    if (room > 0) g.DrawText(label, kLabelLeft, (h - g.TextHeight()) / 2 + g.FontAscent(), room, true);
  }

  g.SetDrawingColor(enabled ? kOutline : kDisabledOutline);
  g.DrawRectangle(0, 0, w, h);
}

}  // namespace TavrelUI
