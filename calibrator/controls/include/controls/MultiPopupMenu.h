// A pop-up menu of the classic interface that gathers several pop-up menus
// of its window into one control of two levels. It shows one row, its
// caption (SetCaption). A click opens a menu at the control's bottom-left
// corner with one submenu per registered pop-up (AddMenu, in registration
// order), built afresh at every opening from that pop-up's current rows;
// the pop-up's selected row is checked while the pop-up is visible.
// Choosing a row changes nothing by itself: the control raises its own
// Change with the source pop-up and the row index, and the owner applies
// the choice (and calls SetCaption). The registered pop-ups stay owned by
// their window; the control only refers to them. The rows of the opened
// menu are named "Menu<i>Row<r>" (registered entry i, row r).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fw/controls.h"
#include "fw/menu.h"

// What a row of the opened menu stands for: row Index of pop-up Menu.
struct PopupMenuItem {
  int64_t Index = 0;
  fw::PopupMenu* Menu = nullptr;
};

class MultiPopupMenu : public fw::PopupMenu {
 public:
  std::vector<std::string> mMenuNames;
  std::vector<fw::PopupMenu*> mMenus;

  // Appends the pop-up and its submenu caption; nothing is checked (a
  // pop-up added twice appears twice).
  void AddMenu(fw::PopupMenu& menu, const std::string& caption);
  // The control's single row, selected; no Change follows.
  void SetCaption(const std::string& caption);

  // The control's Change: the source pop-up and the chosen row. (It hides
  // the base pop-up's own change handler, which this control never raises.)
  std::function<void(fw::PopupMenu& menu, int index)> onChange;
  bool IsEventImplemented(const std::string& eventName) const override;

  // The menu of the last opening (nil before the first), as it was shown.
  const fw::MenuItem& ShownMenu() const { return shown_; }
  // What a row of the shown menu carries as its tag (the index it holds);
  // nullptr for a tag that is none of them.
  const PopupMenuItem* ItemOfTag(const fw::Variant& tag) const;

 protected:
  virtual void Event_Change(fw::PopupMenu& menu, int index);
  void Event_Change() override {}
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;

 private:
  // The submenu of registered entry `index`; OutOfBoundsException outside them.
  fw::MenuItem GetMenu(size_t index);

  fw::MenuItem shown_;
  std::vector<PopupMenuItem> items_;
};

// The expert page's help-on-hover variant: MultiPopupMenu that tells the
// interactive help first when the pointer enters it (as HelpPopupMenu does).
class HelpMultiPopupMenu : public MultiPopupMenu {
 protected:
  void Event_MouseEnter() override;
};
