// What the toolkit's push button, help button, icon button, button with icon
// and link share: the event Pressed with Press(), which raises it from code
// whatever the enabled state, and the canvas events none of them uses
// (activation, contextual menus, file drags, focus changes, the wheel),
// handled here and passed on to nobody: the window that places one of them
// never sees them. A change of the window's scale factor redraws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/menu.h"
#include "toolkit/custom_control.h"

namespace TavrelUI {

class PressControl : public OmbrixCustomControl {
 public:
  // Raises Pressed at once, enabled or not, without redrawing.
  void Press() { Event_Pressed(); }
  std::function<void()> onPressed;

 protected:
  PressControl() = default;
  // The default calls onPressed.
  virtual void Event_Pressed() {
    if (onPressed) onPressed();
  }

  void Event_Activated() override {}
  void Event_Deactivated() override {}
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) override { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) override { return false; }
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) override { return false; }
  void Event_DragExit() override {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) override {}
  void Event_FocusLost() override {}
  void Event_FocusReceived() override {}
  bool Event_MouseWheel(int, int, int, int) override { return false; }
  void Event_ScaleFactorChanged() override { Refresh(); }
};

}  // namespace TavrelUI
