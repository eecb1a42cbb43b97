// Menus: a tree of named items. A menu bar is an item whose children are the
// menus, a menu an item whose children are its items. Items are held by
// reference: copies share one item, so a handle kept in a global changes the
// item shown in every bar that holds it.
//
// The item's name is its key: a chosen item reaches the handler of that name
// (see Application), and an auto-enabled item is enabled while such a
// handler can be reached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fw/variant.h"

namespace fw {

class MenuItem {
 public:
  // The special kinds move to the application menu that leads each bar,
  // unless their shown menu holds nothing else: it then keeps them.
  enum class Kind {
    Ordinary,
    Preferences,  // moved to the application menu
    Quit,         // moved to the application menu, last
    Application,  // moved to the application menu, in order
  };

  MenuItem() = default;  // nil
  // A new item. A caption of "-" makes a separator. `shortcut` is written as
  // "Cmd+S", "Cmd+Shift+Z", "Cmd+," ("Cmd" is the Ctrl key); empty for none.
  explicit MenuItem(const std::string& name, const std::string& caption = "",
                    const std::string& shortcut = "", Kind kind = Kind::Ordinary);

  bool IsNil() const { return !d_; }
  explicit operator bool() const { return static_cast<bool>(d_); }
  bool SameObject(const MenuItem& other) const { return d_ == other.d_; }

  // NilObjectException on a nil item for every member below.
  std::string Name() const;
  std::string Text() const;
  void SetText(const std::string& caption);
  std::string Shortcut() const;
  void SetShortcut(const std::string& shortcut);
  Kind ItemKind() const;
  bool IsSeparator() const { return Text() == "-"; }
  // On by default: the framework enables the item while a handler for its
  // name can be reached and disables it otherwise, before each showing.
  bool AutoEnabled() const;
  void SetAutoEnabled(bool on);
  bool Enabled() const;
  void SetEnabled(bool on);
  bool Checked() const;
  void SetChecked(bool on);
  bool Visible() const;
  void SetVisible(bool on);
  Variant Tag() const;
  void SetTag(const Variant& tag);

  // Children. An item can be the child of several bars at once.
  int Count() const;
  MenuItem Item(int index) const;  // OutOfBoundsException
  void Append(const MenuItem& child);
  void Insert(int index, const MenuItem& child);  // OutOfBoundsException past the end
  void Remove(int index);                          // OutOfBoundsException
  void RemoveAll();
  // The first child of that name (nil when none), and the first item of that
  // name anywhere below this one, depth first.
  MenuItem Child(const std::string& name) const;
  MenuItem FindItem(const std::string& name) const;

  struct Data;

 private:
  friend struct MenuAccess;
  std::shared_ptr<Data> d_;
};

}  // namespace fw
