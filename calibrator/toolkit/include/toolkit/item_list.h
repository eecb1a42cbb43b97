// The item list that the selection widgets share (panel selector, tab bar
// and the selectors that follow them): an ordered list of items, each a plain
// object with a free Tag and a link to the widget that holds it. Widgets keep
// their own selection (SelectedItem, SelectionChanged) and their own rules
// for redrawing; removing items never changes the selection, so a removed
// item that was selected stays the widget's SelectedItem.
//
// Items are shared: the widget's list, its selection and the screens that
// made them may all hold one.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "fw/variant.h"

namespace TavrelUI {

// A rectangle of an item inside its widget, in points (fractional: tiles and
// tabs are laid out at fractions of the widget's width). The left and top
// edges are inside, the right and bottom edges outside.
struct ItemBounds {
  double left = 0, top = 0, width = 0, height = 0;
  bool Contains(double x, double y) const { return x >= left && x < left + width && y >= top && y < top + height; }
  friend bool operator==(const ItemBounds&, const ItemBounds&) = default;
};

template <class Widget, class Item>
class OmbrixItemList;

// The base of an item of the widget class Widget.
template <class Widget>
class OmbrixListItem {
 public:
  virtual ~OmbrixListItem() = default;

  // Free for the item's owner.
  const fw::Variant& Tag() const { return tag_; }
  void SetTag(const fw::Variant& tag) { tag_ = tag; }

  // The widget that holds the item; nullptr before it is added, after it is
  // removed and once the widget is gone. The link does not own the widget.
  Widget* Parent() const { return mParent; }

 private:
  template <class, class>
  friend class OmbrixItemList;
  fw::Variant tag_;
  Widget* mParent = nullptr;
};

// The list itself, mixed into the widget class Widget (CRTP) whose items are
// Item (an OmbrixListItem<Widget>). Every change of the list calls
// ItemsChanged, where the widget requests its redraw.
template <class Widget, class Item>
class OmbrixItemList {
 public:
  using ItemPtr = std::shared_ptr<Item>;

  OmbrixItemList() = default;
  OmbrixItemList(const OmbrixItemList&) = delete;
  OmbrixItemList& operator=(const OmbrixItemList&) = delete;
  virtual ~OmbrixItemList() {
    for (const ItemPtr& item : items_) item->mParent = nullptr;
  }

  // Appends the item and makes this widget its parent; nothing for no item.
  virtual void AddItem(const ItemPtr& item) {
    if (!item) return;
    item->mParent = static_cast<Widget*>(this);
    items_.push_back(item);
    ItemsChanged();
  }

  // Inserts the item before the one at `index` (a negative index counts as
  // 0, one past the last index appends); nothing for no item.
  virtual void AddItemAt(int index, const ItemPtr& item) {
    if (!item) return;
    if (index > LastStoredIndex()) return AddItem(item);
    index = std::max(index, 0);
    item->mParent = static_cast<Widget*>(this);
    items_.insert(items_.begin() + index, item);
    ItemsChanged();
  }

  // The item's index from 0; -1 for no item or one not in the list.
  virtual int IndexOf(const ItemPtr& item) const {
    if (!item) return -1;
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
  }

  // The item at `index`; nullptr outside 0 ... LastItemIndex().
  virtual ItemPtr ItemAt(int index) const {
    if (index < 0 || index > LastStoredIndex()) return nullptr;
    return items_[static_cast<size_t>(index)];
  }

  // The number of items minus one: -1 when the list is empty.
  virtual int LastItemIndex() const { return LastStoredIndex(); }

  // Takes the item at `index` out of the list and detaches it; nothing
  // outside 0 ... LastItemIndex().
  virtual void RemoveAt(int index) {
    if (index < 0 || index > LastStoredIndex()) return;
    items_[static_cast<size_t>(index)]->mParent = nullptr;
    items_.erase(items_.begin() + index);
    ItemsChanged();
  }

  // RemoveAt(IndexOf(item)).
  void RemoveItem(const ItemPtr& item) { RemoveAt(IndexOf(item)); }

  // Takes every item out of the list and detaches it.
  virtual void RemoveAll() {
    for (const ItemPtr& item : items_) item->mParent = nullptr;
    items_.clear();
    ItemsChanged();
  }

 protected:
  // The widget's answer to a change of the list (a redraw request).
  virtual void ItemsChanged() = 0;
  const std::vector<ItemPtr>& Items() const { return items_; }

 private:
  // The list's own bounds, which a subclass's LastItemIndex cannot widen.
  int LastStoredIndex() const { return static_cast<int>(items_.size()) - 1; }

  std::vector<ItemPtr> items_;
};

}  // namespace TavrelUI
