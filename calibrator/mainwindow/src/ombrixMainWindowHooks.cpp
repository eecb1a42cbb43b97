// The main window's handlers of navigation, stage events, sheets, notes and
// help, and its menu bar and title. The breadcrumb asks for the move to the
// step chosen; the other handlers do nothing yet.

#include "mainwindow/ombrixMainWindow.h"

#include "texts/Vask3_10_Strings.h"

void ombrixMainWindow::breadcrumb_SelectionChanged() { stepTo(breadcrumb_->IndexOf(breadcrumb_->SelectedItem())); }

void ombrixMainWindow::helpButton_Pressed() {}
void ombrixMainWindow::nextButton_Pressed() {}
void ombrixMainWindow::backButton_Pressed() {}
void ombrixMainWindow::stepWelcome_SelectionChanged() {}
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

void ombrixMainWindow::JumpIntoCalibration() { ++jumpIntoCalibrationCalls_; }
void ombrixMainWindow::JumpIntoTavrelProof() {}
void ombrixMainWindow::PressBackButton() {}
void ombrixMainWindow::PressNextButton() {}
void ombrixMainWindow::SetImageProductLogo() {}
void ombrixMainWindow::UpdateTitle() {}

void ombrixMainWindow::workflowSelectionChanged() {}
void ombrixMainWindow::displayChanged() {}
void ombrixMainWindow::calibrationComplete(stageCalibrating&, bool) {}
void ombrixMainWindow::calibrationCanceled(stageCalibrating&) {}
void ombrixMainWindow::saveProfileSelectionChanged(stageSaveProfile&, bool) {}

void ombrixMainWindow::startupAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::startupHidden() {}
void ombrixMainWindow::kelvinResetAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::kelvinResetHidden() {}
void ombrixMainWindow::ambientAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::resetLUTsAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::resetLUTsHidden() {}
void ombrixMainWindow::saveTuneAction(TavrelUI::OmbrixModalContainer&, const fw::JSONItem&) {}
void ombrixMainWindow::saveTuneHidden() {}

bool ombrixMainWindow::unproofOtherDisplays() { return true; }
void ombrixMainWindow::proofOtherDisplays() {}
