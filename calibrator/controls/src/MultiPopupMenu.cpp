/*
 * Gathers several pop-up menus into one contextual menu with a submenu for each. A mouse release
 * inside the control rebuilds the menu from the attached pop-ups; each row's tag is its index in
 * items_, which leads a pick back to its source and row for Event_Change. The attached menus are
 * held by pointer, so they must outlive this control.
 */
#include "controls/MultiPopupMenu.h"

#include "classiccontrols/HelpControls.h"
#include "fw/application.h"
#include "fw/exceptions.h"
#include "fw/text.h"

void MultiPopupMenu::AddMenu(fw::PopupMenu& menu, const std::string& caption) {
  mMenus.push_back(&menu);
  mMenuNames.push_back(caption);
}

// The control's own list holds just this one row; the attached menus' rows are never added to it.
void MultiPopupMenu::SetCaption(const std::string& caption) {
  RemoveAllRows();
  AddRow(caption);
  SetListIndex(0);
}

bool MultiPopupMenu::IsEventImplemented(const std::string& eventName) const {
  if (fw::EqualsIgnoringCase(eventName, "Change")) return static_cast<bool>(onChange);
  return fw::PopupMenu::IsEventImplemented(eventName);
}

// Yields null for a tag that is not an integer or lies outside the current items_.
const PopupMenuItem* MultiPopupMenu::ItemOfTag(const fw::Variant& tag) const {
  if (tag.GetType() != fw::Variant::Type::Integer) return nullptr;
  const int64_t k = tag.IntegerValue();
  if (k < 0 || k >= static_cast<int64_t>(items_.size())) return nullptr;
  return &items_[static_cast<size_t>(k)];
}

void MultiPopupMenu::Event_Change(fw::PopupMenu& menu, int index) {
  if (onChange) onChange(menu, index);
}

// Nothing opens at the press; Event_MouseUp does the work.
bool MultiPopupMenu::Event_MouseDown(int, int) { return true; }

fw::MenuItem MultiPopupMenu::GetMenu(size_t index) {
  if (index >= mMenus.size()) throw fw::OutOfBoundsException("MultiPopupMenu: no menu " + std::to_string(index));
  fw::PopupMenu& source = *mMenus[index];
  fw::MenuItem sub("Menu" + std::to_string(index), mMenuNames[index]);
  for (int r = 0; r < source.RowCount(); ++r) {
    // The index runs on across submenus: after a first menu of three rows, the second starts at 3.
    const auto k = static_cast<int64_t>(items_.size());
    items_.push_back(PopupMenuItem{r, &source});
    fw::MenuItem child("Menu" + std::to_string(index) + "Row" + std::to_string(r), source.RowText(r));
    child.SetTag(fw::Variant(k));
    child.SetAutoEnabled(false);
    child.SetEnabled(true);
    child.SetChecked(r == source.ListIndex() && source.Visible());
    sub.Append(child);
  }
  return sub;
}

void MultiPopupMenu::Event_MouseUp(int x, int y) {
  if (x < 0 || x >= Width() || y < 0 || y >= Height()) return;
  // Tags restart at 0 with every opening, so the old entries must go first.
  items_.clear();
  fw::MenuItem root("MultiPopupMenu");
  for (size_t i = 0; i < mMenus.size(); ++i) root.Append(GetMenu(i));
  shown_ = root;
  fw::Application* app = fw::Application::Current();
  if (!app) return;
  const fw::MenuItem chosen = app->PopUpContextualMenu(root, DesktopLeft(), DesktopTop() + Height());
  // Nil means that no row was picked.
  if (chosen.IsNil()) return;
  const PopupMenuItem* item = ItemOfTag(chosen.Tag());
  if (!item || !item->Menu) return;
  Event_Change(*item->Menu, static_cast<int>(item->Index));
}

void HelpMultiPopupMenu::Event_MouseEnter() {
  NotifyHoverHelp(*this);
  MultiPopupMenu::Event_MouseEnter();
}
