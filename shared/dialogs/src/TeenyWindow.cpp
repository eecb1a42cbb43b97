#include "dialogs/TeenyWindow.h"

TeenyWindow::TeenyWindow() {
  SetKind(fw::WindowKind::Borderless);
  SetTitle("Untitled");
  SetTitleBarButtons(false, false, false, false);
  SetResizable(false);
  SetMinimumSize(10, 10);
  SetMaximumSize(32000, 32000);
  SetBounds({Left(), Top(), 10, 10});
  SetHasBackgroundColor(false);
  SetMenuBarVisible(true);
}

void TeenyWindow::ShowAndClose() {
  auto window = fw::NewWindow<TeenyWindow>();
  window->ShowWithoutActivating();
  window->Close();
  if (shownAndClosedObserver) shownAndClosedObserver();
}
