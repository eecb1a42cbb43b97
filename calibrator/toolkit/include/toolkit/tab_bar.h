// TavrelUI.OmbrixTabBar: a row of equal-width text tabs, each overlapping
// the one before by one point, with one selected tab. Every assignment of
// the selection raises SelectionChanged (there is no LockUpdate): a click on
// another enabled tab, a double press on any enabled tab (also the selected
// one) and every assignment in code. The bar does not animate: its host
// moves its panels when the selection changes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "toolkit/custom_control.h"
#include "toolkit/item_list.h"

namespace TavrelUI {

class OmbrixTabBar;

class OmbrixTabBarItem : public OmbrixListItem<OmbrixTabBar> {
 public:
  explicit OmbrixTabBarItem(const std::string& text);

  // Setting stores and, for a tab in a bar, requests the bar's redraw.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text);
  bool Enabled() const { return mEnabled; }
  void SetEnabled(bool enabled);

  // The tab's rectangle in its bar as of the last paint; none before.
  const std::optional<ItemBounds>& Bounds() const { return bounds_; }

 private:
  friend class OmbrixTabBar;
  std::string mText;
  bool mEnabled = true;
  std::optional<ItemBounds> bounds_;
};

class OmbrixTabBar : public OmbrixCustomControl, public OmbrixItemList<OmbrixTabBar, OmbrixTabBarItem> {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  using Item = std::shared_ptr<OmbrixTabBarItem>;

  static constexpr fw::Color kFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kSelectedFill = fw::ColorFromHex(0xFCDFE4);
  static constexpr fw::Color kDisabledFill = fw::ColorFromHex(0xE3E3E3);
  static constexpr fw::Color kLine = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kSelectedLine = fw::ColorFromHex(0xA61321);
  static constexpr fw::Color kDisabledLine = fw::ColorFromHex(0x53565A);

  OmbrixTabBar();

  // Assigning stores the tab (or none), raises SelectionChanged and
  // redraws, also when the tab is the selected one already.
  Item SelectedItem() const { return mSelectedItem; }
  void SetSelectedItem(const Item& item);

  // An empty bar stays as it is (no redraw).
  void RemoveAll() override;

  std::function<void()> onSelectionChanged;

 protected:
  virtual void Event_SelectionChanged();

  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  void Event_DoublePressed(int x, int y) override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseExit() override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // Activation is taken and dropped; a change of the window's scale factor
  // redraws.
  void Event_Activated() override {}
  void Event_Deactivated() override {}
  void Event_ScaleFactorChanged() override { Refresh(); }
  void ItemsChanged() override { Refresh(); }

 private:
  void Event_MouseDrag(int, int) final {}
  void Event_MouseEnter() final {}
  void Event_FocusReceived() final {}
  void Event_FocusLost() final {}
  bool Event_KeyDown(const std::string&) final { return false; }
  void Event_KeyUp(const std::string&) final {}
  bool Event_MouseWheel(int, int, int, int) final { return false; }
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) final { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) final { return false; }
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) final { return false; }
  void Event_DragExit() final {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) final {}

  bool Selectable(const Item& tab) const;

  Item mSelectedItem;
  // The last tab the pointer moved over; cleared only when it leaves the bar.
  Item mouseOverItem;
};

}  // namespace TavrelUI
