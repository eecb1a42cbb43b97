// TavrelUI.OmbrixPopupMenu: a flat box showing the selected item's text and
// a small downward chevron. Releasing a press on it opens a GraffitiMenuWindow
// under it, as wide as the box, listing every item in an OmbrixListbox of
// 32-point rows; choosing a row closes the window, selects that row's item
// and raises SelectionChanged (a press on the row already selected only
// closes it). Items whose text is "-" are separators, which
// the list never lets be chosen. The list, its container and the window are
// built once with the control and refilled at every opening.
//
// While the window is open and for 100 ms after it hid, presses on the
// control are refused, so that the click that closes the menu by landing
// on the control does not open it again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/events.h"
#include "toolkit/custom_control.h"
#include "toolkit/item_list.h"
#include "toolkit/listbox.h"
#include "ui/menu_window.h"

namespace TavrelUI {

class OmbrixPopupMenu;

class OmbrixPopupMenuItem : public OmbrixListItem<OmbrixPopupMenu> {
 public:
  explicit OmbrixPopupMenuItem(const std::string& text = "");

  // The row text; setting it redraws the menu that holds the item.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text);
  bool IsSeparator() const { return mText == OmbrixListbox::kSeparatorText; }

 private:
  std::string mText;
};

class OmbrixPopupMenu : public OmbrixCustomControl, public OmbrixItemList<OmbrixPopupMenu, OmbrixPopupMenuItem> {
 public:
  using Item = std::shared_ptr<OmbrixPopupMenuItem>;

  static constexpr int kRowHeight = 32;
  static constexpr int64_t kReopenDelayMilliseconds = 100;
  static constexpr fw::Color kFill = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kDisabledFill = fw::ColorFromHex(0xC8C9C7);
  static constexpr fw::Color kChevron = fw::ColorFromHex(0x97999B);
  static constexpr fw::Color kOutline = fw::ColorFromHex(0x97999B);
  static constexpr fw::Color kDisabledOutline = fw::ColorFromHex(0x53565A);
  static constexpr fw::Color kLabel = fw::ColorFromHex(0x53565A);
  static constexpr double kLabelLeft = 10;
  static constexpr double kChevronFromRight = 21, kChevronWidth = 11, kChevronHeight = 5.5;

  OmbrixPopupMenu();
  ~OmbrixPopupMenu() override;

  // Appends (or inserts) an item whose text is "-".
  void AddSeparator();
  void AddSeparatorAt(int index);
  // The item at `index` leaves the menu; when it was the selected item the
  // menu selects nothing, without SelectionChanged. Nothing outside
  // 0 ... LastItemIndex().
  void RemoveItem(int index) { RemoveAt(index); }
  using OmbrixItemList::RemoveItem;
  void RemoveAt(int index) override;
  // Empties the menu and selects nothing, without SelectionChanged.
  void RemoveAll() override;

  // Setting stores the item (whether in the menu or not), redraws, and
  // raises SelectionChanged unless LockUpdate is set, also when it did not
  // change.
  Item SelectedItem() const { return mSelectedItem; }
  void SetSelectedItem(const Item& item);

  // The label while nothing is selected; shown from the next redraw.
  const std::string& UnselectedText() const { return mTextWhenEmpty; }
  void SetUnselectedText(const std::string& text) { mTextWhenEmpty = text; }

  // While set, SetSelectedItem raises nothing and a row chosen in the open
  // menu only closes it.
  bool LockUpdate() const { return lockUpdate_; }
  void SetLockUpdate(bool on) { lockUpdate_ = on; }

  // A press on the row that is already selected closes the menu and changes
  // nothing; with this set, it chooses that row again (its item is set as
  // SelectedItem, which raises SelectionChanged), for a screen that acts on
  // every choice, also of the current entry.
  bool ChoosesSelectedRowAgain() const { return choosesSelectedRowAgain_; }
  void SetChoosesSelectedRowAgain(bool on) { choosesSelectedRowAgain_ = on; }

  // From the opening of the menu window until 100 ms after it hid.
  bool IsMenuOpen() const { return isMenuOpen; }

  // Fills the list with the items and opens the menu window under the
  // control; nothing for a menu without items.
  void PopUp();

  // The parts the menu is built from, for placing screens and tests.
  fw::ContainerControl* MenuContainer() const { return menuContainer; }
  OmbrixListbox* MenuListbox() const { return menuListbox; }
  GraffitiMenuWindow* MenuWindow() const { return menuWindow.get(); }

  std::function<void()> onSelectionChanged;
  // The text of a key released while the control has the focus.
  std::function<void(const std::string& key)> onKeyPressed;

 protected:
  virtual void Event_SelectionChanged();
  virtual void Event_KeyPressed(const std::string& key);

  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_KeyUp(const std::string& key) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // A change of the window's scale factor redraws.
  void Event_ScaleFactorChanged() override { Refresh(); }
  void Event_Closing() override;
  void ItemsChanged() override;

 private:
  void Event_MouseDrag(int, int) final {}
  void Event_MouseMove(int, int) final {}
  void Event_MouseEnter() final {}
  void Event_MouseExit() final {}
  void Event_FocusReceived() final {}
  void Event_FocusLost() final {}
  void Event_DoublePressed(int, int) final {}
  void Event_Activated() final {}
  void Event_Deactivated() final {}
  bool Event_MouseWheel(int, int, int, int) final { return false; }
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) final { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) final { return false; }
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) final { return false; }
  void Event_DragExit() final {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) final {}

  void handler_menuChange();
  void handler_menuHidden();
  void setMenuHidden();
  void CloseMenu();

  Item mSelectedItem;
  std::string mTextWhenEmpty;
  bool lockUpdate_ = false;
  bool choosesSelectedRowAgain_ = false;
  bool isMenuOpen = false;
  fw::ContainerControl* menuContainer = nullptr;  // owned by the menu window
  OmbrixListbox* menuListbox = nullptr;           // owned by the container
  std::shared_ptr<GraffitiMenuWindow> menuWindow;
  // The item each row of the list stands for, as of the last opening.
  std::vector<Item> rowItems;
  fw::CallLaterID pendingHide = 0;
};

}  // namespace TavrelUI
