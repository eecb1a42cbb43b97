#include "dialogs/HelpViewerWindow.h"

#include "texts/Vask3_10_Strings.h"

HelpViewerWindow::HelpViewerWindow() : helpViewer_(Add<fw::HTMLViewer>("HelpViewer", 0, 0, kWidth, kHeight)) {
  SetKind(fw::WindowKind::Floating);
  SetTitle(Vask3_10_Strings::IDS_Help());
  SetTitleBarButtons(false, true, false, false);
  SetResizable(true);
  SetMinimumSize(64, 64);
  SetMaximumSize(32000, 32000);
  SetBounds({Left(), Top(), kWidth, kHeight});
  helpViewer_.SetLocks(true, true, true, true);
  helpViewer_.SetTabIndex(0);
  // The Edit menu's commands are the viewer's. The page is read-only, so
  // Cut, Paste and Clear find no handler here and stay disabled.
  AddMenuHandler("EditCopy", [this] {
    helpViewer_.Copy();
    return true;
  });
  AddMenuHandler("EditSelectAll", [this] {
    helpViewer_.SelectAll();
    return true;
  });
}

std::shared_ptr<HelpViewerWindow> HelpViewerWindow::Instance() { return fw::ImplicitInstance<HelpViewerWindow>(); }
