// TavrelUI.OmbrixOptionBox: the drawn option control, a check box or a radio
// button followed by a bold label and an optional italic second text on one
// line. Boxes of one parent that share a group name (compared without regard
// to case) form a group: checking one unchecks the others, whose
// ValueChanged events come before the checked box's own, and the arrow keys
// move the keyboard focus between them without changing any value.
//
// The whole control is the target of a click: the release toggles wherever
// the pointer is. The box handles its canvas events itself; the ones it does
// not use do nothing and are not offered to its users.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/controls.h"
#include "toolkit/custom_control.h"

namespace TavrelUI {

class OmbrixOptionBox : public OmbrixCustomControl {
 public:
  bool DisabledUnderModalSheet() const override { return true; }
  enum Types : int64_t { Checkbox = 0, Radio = 1 };

  OmbrixOptionBox();

  // Each setter stores and requests a redraw, also for an unchanged value.
  const std::string& Text() const { return mText; }
  void SetText(const std::string& text);
  const std::string& Subtext() const { return mSubtext; }
  void SetSubtext(const std::string& text);
  // The label's colour while OverrideTextColor is on and the box is enabled
  // (never the second text's). The box's own property: it hides the
  // framework control's text colour, which a drawn box does not use.
  fw::Color TextColor() const { return mTextColor; }
  void SetTextColor(fw::Color color);
  bool OverrideTextColor() const { return mOverrideTextColor; }
  void SetOverrideTextColor(bool on);
  Types Type() const { return mType; }
  void SetType(Types type);

  // Setting a new value redraws, unchecks the rest of the group when it is
  // True, then raises ValueChanged unless LockUpdate is set; setting the
  // current value does nothing.
  bool Value() const { return mValue; }
  void SetValue(bool value);

  // Stored only.
  const std::string& GroupName() const { return groupName_; }
  void SetGroupName(const std::string& name) { groupName_ = name; }
  // While True, this box raises no ValueChanged (redraws and the group's
  // unchecking still happen).
  bool LockUpdate() const { return lockUpdate_; }
  void SetLockUpdate(bool on) { lockUpdate_ = on; }

  // After Value changed.
  std::function<void()> onValueChanged;

  // The look: box sizes, the label's gap and the palette.
  static constexpr double kBoxSize = 22, kBoxSizeFractionalScale = 21, kLabelGap = 4;
  static constexpr fw::Color kSurface = fw::ColorFromHex(0xFEFEFE);
  static constexpr fw::Color kAccent = fw::ColorFromHex(0xD7172F);
  static constexpr fw::Color kDisabledFill = fw::ColorFromHex(0xC8C9C7);
  static constexpr fw::Color kText = fw::ColorFromHex(0x010101);
  static constexpr fw::Color kDisabledText = fw::ColorFromHex(0x53565A);

 protected:
  virtual void Event_ValueChanged();

  // The canvas events the box uses. Disabled boxes ignore them all, though
  // the framework delivers no input to a disabled control anyway.
  bool Event_MouseDown(int x, int y) override;
  void Event_MouseUp(int x, int y) override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_KeyUp(const std::string& key) override;
  void Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) override;
  // Activation is taken and dropped; a change of the window's scale factor
  // redraws.
  void Event_Activated() override {}
  void Event_Deactivated() override {}
  void Event_ScaleFactorChanged() override { Refresh(); }

 private:
  // The events left unused.
  void Event_MouseDrag(int, int) final {}
  void Event_MouseMove(int, int) final {}
  void Event_MouseEnter() final {}
  void Event_MouseExit() final {}
  void Event_FocusReceived() final {}
  void Event_FocusLost() final {}
  void Event_DoublePressed(int, int) final {}
  bool Event_MouseWheel(int, int, int, int) final { return false; }
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) final { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) final { return false; }
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) final { return false; }
  void Event_DragExit() final {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) final {}

  // The user's toggle: a check box flips, a radio only checks.
  void Toggle();
  OmbrixOptionBox* findNextSibling() const;
  OmbrixOptionBox* findPreviousSibling() const;
  fw::ControlHost* getNearestParent() const;
  void updateSiblings();
  // The boxes of this group in the list of `host` (this one included), in
  // the list's order.
  std::vector<OmbrixOptionBox*> GroupIn(const fw::ControlHost* host) const;

  std::string mText, mSubtext;
  fw::Color mTextColor = fw::ColorFromHex(0x000000);
  bool mOverrideTextColor = false;
  Types mType = Checkbox;
  bool mValue = false;
  std::string groupName_;
  bool lockUpdate_ = false;
};

}  // namespace TavrelUI
