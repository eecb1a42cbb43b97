#include "dialogs/HackWindow.h"

#include "globals/AppInterface.h"

void HackWindow::Paint(fw::Graphics&, const std::vector<fw::Rect>&) {}

void HackWindow::Event_Opening() {
  ApplyClassicLook(*this);
  Open();
}

void HackWindow::Event_Activate() {
  if (mLostFocus) {
    mLostFocus = false;
    if (!mMaintenanceWindow) {
      Refresh();
      fw::Window* wizard = HasRunningApp() ? RunningApp().MainAppWindow() : nullptr;
      if (wizard && wizard != this) wizard->Refresh();
    }
  }
  Activate();
}

void HackWindow::Event_Deactivate() { mLostFocus = true; }

void HackWindow::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>& areas) {
  PaintClassicBackground(*this, g);
  Paint(g, areas);
}
