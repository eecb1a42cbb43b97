// The base of the toolkit's value controls and inputs (switch, slider,
// separator, progress bar, text input): a drawn control that handles every
// event of its canvas but the paint, opening and closing, and by default
// does nothing with them and passes them on to nobody, answering false
// where the canvas expects an answer; a press, which it takes no more than
// a label does, goes to the control it lies on. Each control overrides the few it
// uses; the window that places one sees only the events its class declares.
// A change of the window's scale factor redraws.
#pragma once

#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/menu.h"
#include "toolkit/custom_control.h"

namespace TavrelUI {

class InertControl : public OmbrixCustomControl {
 protected:
  InertControl() = default;

  void Event_Activated() override {}
  void Event_Deactivated() override {}
  bool Event_ConstructContextualMenu(fw::MenuItem&, int, int) override { return false; }
  bool Event_ContextualMenuItemSelected(const fw::MenuItem&) override { return false; }
  void Event_DoublePressed(int, int) override {}
  bool Event_DragEnter(const std::vector<fw::FolderItem>&) override { return false; }
  void Event_DragExit() override {}
  void Event_DropObject(const std::vector<fw::FolderItem>&) override {}
  void Event_FocusLost() override {}
  void Event_FocusReceived() override {}
  bool Event_KeyDown(const std::string&) override { return false; }
  void Event_KeyUp(const std::string&) override {}
  // A press goes on to the control it lies on (a bar on a note: the note's).
  bool Event_MouseDown(int, int) override { return PassPressOn(); }
  void Event_MouseDrag(int, int) override {}
  void Event_MouseEnter() override {}
  void Event_MouseExit() override {}
  void Event_MouseMove(int, int) override {}
  void Event_MouseUp(int, int) override {}
  bool Event_MouseWheel(int, int, int, int) override { return false; }
  void Event_ScaleFactorChanged() override { Refresh(); }
};

}  // namespace TavrelUI
