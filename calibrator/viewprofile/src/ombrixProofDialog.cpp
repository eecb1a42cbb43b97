/*
 * Shows the view-profile stage in a window of its own, tied to one display. Opening hands the
 * display to the stage and then builds the menu bar from the main window's helpers. For unsaved
 * tuning, showDirtyModal puts up a sheet, saveTuneAction carries out the answer and closes the
 * sheet, and saveTuneHidden then closes the window unless a save failed. DisplayRemoved closes the
 * window without that question.
 */
#include "viewprofile/ombrixProofDialog.h"

#include <memory>

#include "dialogs/ShellPictures.h"
#include "mainwindow/ombrixMainWindow.h"
#include "prefs/Utils.h"
#include "stages/stageViewProfile.h"
#include "texts/Vask3_10_Strings.h"
#include "viewprofile/modalSaveTavrelTune.h"

namespace {
// The stage's right edge, 20 + 1216 = 1236, meets that of the company logo, 1100 + 136 = 1236;
// change the two together.
constexpr int kStageLeft = 20, kStageTop = 73, kStageWidth = 1216, kStageHeight = 551;
}  // namespace

ombrixProofDialog::ombrixProofDialog(const plugins::Lumtra& display) : mGammaObject(display) {
  SetKind(fw::WindowKind::Document);
  SetBounds(fw::Rect{0, 0, kWidth, kHeight});
  SetResizable(false);
  // Only minimise: the main window closes it, or its own question does.
  SetTitleBarButtons(false, true, false, false);
  imageProductLogo_ = &Add<TavrelUI::OmbrixIcon>("imageProductLogo", 20, 20, 200, 34);
  imageProductLogo_->onOpening = [this] { imageProductLogo_Opening(); };
  imageProductLogo_->SetTabIndex(0);
  imageCompanyLogo_ = &Add<TavrelUI::OmbrixIcon>("imageCompanyLogo", 1100, 29, 136 , 18);
  imageCompanyLogo_->SetHasBackgroundColor(false);
  imageCompanyLogo_->SetIcon(image_logo_morvaleen());
  imageCompanyLogo_->SetTabIndex(1);
  containerProofTune_ =
      &Add<stageViewProfile>("containerProofTune", kStageLeft, kStageTop, kStageWidth, kStageHeight, fw::JSONItem());
  containerProofTune_->SetHasShadow(true);
  containerProofTune_->SetIsDark(false);
  containerProofTune_->SetIsCalibrated(false);
  containerProofTune_->SetTabIndex(2);
}

ombrixProofDialog::~ombrixProofDialog() = default;

void ombrixProofDialog::imageProductLogo_Opening() {
  imageProductLogo_->SetBackgroundColor(fw::ColorFromHex(0xF5F5F5));
  imageProductLogo_->SetHasBackgroundColor(true);
}

void ombrixProofDialog::Event_Opening() {
  // The display comes before RaiseShown, so that the stage has it by the time it is told it is
  // showing.
  containerProofTune_->SetGammaObject(mGammaObject);
  containerProofTune_->RaiseShown();
  buildMenuBar();
  SetImageProductLogo();
  UpdateTitle();
  OmbrixWindow::Event_Opening();
}

void ombrixProofDialog::buildMenuBar() {
  // The main window's bar and commands; its About item is plain "About".
  fMenuBar = ombrixMainWindow::BuildApplicationMenuBar(mLaunchUtilityMenuItem, Vask3_10_Strings::MenuItem_About());
  ombrixMainWindow::AddApplicationMenuHandlers(*this);
  SetMenuBar(fMenuBar);
}

void ombrixProofDialog::Event_MenuBarSelected() { ombrixMainWindow::EnableLaunchUtility(mLaunchUtilityMenuItem); }

void ombrixProofDialog::UpdateTitle() { SetTitle(ombrixMainWindow::TitleText()); }

void ombrixProofDialog::SetImageProductLogo() { imageProductLogo_->SetIcon(image_logo_tavrelx2()); }

bool ombrixProofDialog::isDirty() const {
  // Once the display is gone the window reports nothing to save, whatever the stage still holds.
  if (!containerProofTune_ || displayGone_) return false;
  return containerProofTune_->isDirty();
}

void ombrixProofDialog::showDirtyModal() {
  // Only one sheet at a time: a repeated request while the question is up, or after the window has
  // closed, does nothing.
  if (modalTuneSave || IsClosed()) return;
  auto content = std::make_unique<modalSaveTavrelTune>();
  content->onOnAction = [this](const fw::JSONItem& result) { saveTuneAction(result); };
  auto sheet = std::make_unique<TavrelUI::OmbrixModal>(std::move(content));
  sheet->onHidden = [this] { saveTuneHidden(); };
  modalTuneSave = TavrelUI::OmbrixModal::ShowIn(std::move(sheet), this);
}

void ombrixProofDialog::saveTuneAction(const fw::JSONItem& result) {
  if (!modalTuneSave) return;
  // No leaves this false, so the window goes; with Yes it becomes true only when SaveTune returns
  // false.
  keepOpen_ = false;
  if (result.Lookup("action", fw::Variant(false)).BooleanValue()) {
    // A save that fails (the tune tab said why) keeps the window and its
    // adjustment, as the main window keeps its stage.
    keepOpen_ = containerProofTune_ && !containerProofTune_->SaveTune();
  } else if (containerProofTune_) {
    containerProofTune_->UpdateTune();
  }
  // Closing the sheet leads to saveTuneHidden, which reads keepOpen_, so the flag has to be
  // settled before this call.
  modalTuneSave->Close();
}

void ombrixProofDialog::saveTuneHidden() {
  // Both callbacks capture this window, so they are detached before the sheet is let go.
  if (modalTuneSave) {
    modalTuneSave->onHidden = nullptr;
    if (auto* content = dynamic_cast<TavrelUI::OmbrixModalContainer*>(modalTuneSave->container()))
      content->onOnAction = nullptr;
  }
  modalTuneSave = nullptr;
  if (keepOpen_) {
    // Cleared for the next question, so that one failed save doesn't keep the window open for
    // good.
    keepOpen_ = false;
    return;
  }
  Close();
}

void ombrixProofDialog::DisplayRemoved() {
  // Set before Close, so that isDirty already answers false to anything that asks during the
  // closing.
  displayGone_ = true;
  mGammaObject = plugins::Lumtra();
  Close();
}

void ombrixProofDialog::Event_Closing() {
  if (onClosing) onClosing(*this);
}
