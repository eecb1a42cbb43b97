/*
 * Builds a hidden tool window whose label names the current display, blank when there is none.
 * Closing clears the caller's pointer only while it still refers to this window.
 */
#include "app/ToolWindows.h"

#include "fw/controls.h"
#include "globals/Globals.h"

DisplayToolWindow::DisplayToolWindow(const std::string& title, fw::Window** global) : global_(global) {
  SetTitle(title);
  SetBounds(fw::Rect{0, 0, 480, 320});
  SetVisible(false);
  Add<fw::Label>("DisplayName", 20, 20, 440, 24);
  ShowCurrentDisplay();
  // The constructor's own refresh is not counted.
  updates = 0;
}

void DisplayToolWindow::ShowCurrentDisplay() {
  ++updates;
  std::string name;
  if (!Globals::gGamma.IsNil()) name = Globals::gGamma.GetMonitorName();
  if (auto* label = Find<fw::Label>("DisplayName")) label->SetText(name);
}

void DisplayToolWindow::Event_Closing() {
  if (global_ && *global_ == this) *global_ = nullptr;
}
