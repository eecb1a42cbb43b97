// The main window's handlers of navigation and stage events. The breadcrumb
// asks for the move to the step chosen; the other handlers do nothing yet.

#include "mainwindow/ombrixMainWindow.h"

#include "texts/Vask3_10_Strings.h"

void ombrixMainWindow::breadcrumb_SelectionChanged() { stepTo(breadcrumb_->IndexOf(breadcrumb_->SelectedItem())); }

void ombrixMainWindow::nextButton_Pressed() {}
void ombrixMainWindow::backButton_Pressed() {}
void ombrixMainWindow::stepWelcome_SelectionChanged() {}

void ombrixMainWindow::JumpIntoCalibration() { ++jumpIntoCalibrationCalls_; }
void ombrixMainWindow::JumpIntoTavrelProof() {}
void ombrixMainWindow::PressBackButton() {}
void ombrixMainWindow::PressNextButton() {}

void ombrixMainWindow::workflowSelectionChanged() {}
void ombrixMainWindow::displayChanged() {}
void ombrixMainWindow::calibrationComplete(stageCalibrating&, bool) {}
void ombrixMainWindow::calibrationCanceled(stageCalibrating&) {}
void ombrixMainWindow::saveProfileSelectionChanged(stageSaveProfile&, bool) {}


bool ombrixMainWindow::unproofOtherDisplays() { return true; }
void ombrixMainWindow::proofOtherDisplays() {}
