#include "dialogs/HackWindow.h"

#include "fw/controls.h"
#include "globals/AppInterface.h"

void ApplyClassicLook(fw::Window& window) {
  if (window.HasBackgroundColor()) window.SetHasBackgroundColor(false);
  const fw::Color text = RunningApp().GetCustomTextColor();
  for (int i = 0; i < window.ControlCount(); ++i) {
    if (auto* label = dynamic_cast<fw::Label*>(window.ControlAt(i))) label->SetTextColor(text);
  }
}

void PaintClassicBackground(fw::Window& window, fw::Graphics& g) {
  g.SetDrawingColor(RunningApp().GetCustomBackColor());
  g.FillRectangle(0, 0, window.Width() + 1, window.Height() + 1);
}

void HackWindow::Paint(fw::Graphics&, const std::vector<fw::Rect>&) {}

void HackWindow::Event_Opening() {
  ApplyClassicLook(*this);
  Open();
}

void HackWindow::Event_Activate() {
  if (mLostFocus) {
    mLostFocus = false;
    Refresh();
    fw::Window* wizard = HasRunningApp() ? RunningApp().MainAppWindow() : nullptr;
    if (wizard && wizard != this) wizard->Refresh();
  }
  Activate();
}

void HackWindow::Event_Deactivate() { mLostFocus = true; }

void HackWindow::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  PaintClassicBackground(*this, g);
  Paint(g, areas);
}
