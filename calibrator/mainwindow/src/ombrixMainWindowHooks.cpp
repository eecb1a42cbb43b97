// The main window's handlers of navigation, stage events, sheets, notes and
// help, and its menu bar and title; those of the routing are in
// MainWindowRouting.cpp. These handlers do nothing yet.

#include "mainwindow/ombrixMainWindow.h"

#include "texts/Vask3_10_Strings.h"

void ombrixMainWindow::helpButton_Pressed() {}
void ombrixMainWindow::alertController_NotePressed(TavrelUI::OmbrixAlert&) {}
void ombrixMainWindow::alertController_NoteHidden(TavrelUI::OmbrixAlert&) {}
void ombrixMainWindow::imageProductLogo_Opening() {}

// The window's own bar; the framework puts the application's menu first.
void ombrixMainWindow::buildMenuBar() {
  fMenuBar = fw::MenuItem("ombrixMainWindowMenuBar");
  // The quit command (Ctrl+Q), which the framework moves into that menu; the
  // application answers it.
  fMenuBar.Append(fw::MenuItem("FileQuit", Vask3_10_Strings::MenuItem_Quit(), "Cmd+Q", fw::MenuItem::Kind::Quit));
  SetMenuBar(fMenuBar);
}

void ombrixMainWindow::SetImageProductLogo() {}
void ombrixMainWindow::UpdateTitle() {}

void ombrixMainWindow::startupAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::startupHidden() {}
void ombrixMainWindow::kelvinResetAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::kelvinResetHidden() {}
void ombrixMainWindow::ambientAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::resetLUTsAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::resetLUTsHidden() {}
void ombrixMainWindow::saveTuneAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::saveTuneHidden() {}

