#include "app/ToolWindows.h"

#include "fw/controls.h"
#include "globals/Globals.h"

ToolWindow::ToolWindow(const std::string& title, fw::Window** global) : global_(global) {
  SetTitle(title);
  SetBounds(fw::Rect{0, 0, 480, 320});
  SetVisible(false);
  Add<fw::Label>("DisplayName", 20, 20, 440, 24);
  ShowCurrentDisplay();
  updates = 0;
}

void ToolWindow::ShowCurrentDisplay() {
  ++updates;
  std::string name;
  if (!Globals::gGamma.IsNil()) name = Globals::gGamma.GetMonitorName();
  if (auto* label = Find<fw::Label>("DisplayName")) label->SetText(name);
}

void ToolWindow::Event_Closing() {
  if (global_ && *global_ == this) *global_ = nullptr;
}

Curves::Curves() : ToolWindow("Curves", &Globals::gCurves) {}
CurvesEdit::CurvesEdit() : ToolWindow("Edit Curves", &Globals::gCurvesEdit) {}
Information::Information() : ToolWindow("Information", &Globals::gInfo) {}
Colorimeter::Colorimeter() : ToolWindow("Colorimeter", &Globals::gColorimeter) {}
HistoryWindow::HistoryWindow() : ToolWindow("History", &Globals::gHistory) {}
ValidationResultsDialog::ValidationResultsDialog() : ToolWindow("Check Calibration Results", nullptr) {}
