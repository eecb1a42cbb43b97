/*
 * Joins a gallery and a proof-and-tune panel into one page and keeps their calibrated state in
 * step. Setters for the display and the state go to both panels, while the getters and the tuning
 * calls use the proof-and-tune panel alone. A change there is passed on to the gallery, and
 * closing the gallery's full-screen view sets the panel's switch in return.
 */
#include "stages/stageViewProfile.h"

#include "mainwindow/TavrelUI_Strings.h"

stageViewProfile::stageViewProfile(const fw::JSONItem& data) : OmbrixStageContainer(data) {
  header_ = &Add<TavrelUI::OmbrixHeaderLarge>("header", 20, 20, 1176, 38);
  header_->SetText(TavrelUI::Strings::ViewProfile::Header());
  header_->SetTextColor(fw::ColorFromHex(0x000000));
  containerGallery_ =
      &Add<viewProfileGallery>("containerGallery", 0, 63, viewProfileGallery::kWidth, viewProfileGallery::kHeight);
  containerGallery_->SetHasShadow(true);
  containerGallery_->SetTabIndex(1);
  containerProofTune_ = &Add<viewProfileProofTuneParent>(
      "containerProofTune", 719, 63, viewProfileProofTuneParent::kWidth, viewProfileProofTuneParent::kHeight);
  containerProofTune_->SetHasShadow(true);
  containerProofTune_->SetTabIndex(2);
  containerProofTune_->onChanged = [this] { containerProofTune_Changed(*containerProofTune_); };
  containerGallery_->onFullScreenClosed = [this](bool calibrated) { SetCalibratedSwitchTo(calibrated); };
}

plugins::Lumtra stageViewProfile::GammaObject() const { return containerProofTune_->GammaObject(); }

// Both panels must be given the same display. GammaObject reads back only the proof-and-tune
// panel's, so a gallery left behind would go unnoticed.
void stageViewProfile::SetGammaObject(const plugins::Lumtra& display) {
  containerGallery_->SetGammaObject(display);
  containerProofTune_->SetGammaObject(display);
}

bool stageViewProfile::IsCalibrated() const { return containerProofTune_->isCalibrated(); }

void stageViewProfile::SetIsCalibrated(bool calibrated) {
  containerGallery_->SetIsCalibrated(calibrated);
  containerProofTune_->SetIsCalibrated(calibrated);
}

bool stageViewProfile::isDirty() const { return containerProofTune_->IsDirty(); }
bool stageViewProfile::SaveTune() { return containerProofTune_->SaveTune(); }
void stageViewProfile::ResetTune() { containerProofTune_->ResetTune(); }
void stageViewProfile::UpdateTune() { containerProofTune_->UpdateTune(); }
void stageViewProfile::SetTuneOnly() { containerProofTune_->SetTuneOnly(); }
void stageViewProfile::SetCalibratedSwitchTo(bool value) { containerProofTune_->SetMyCalibratedSwitchTo(value); }

void stageViewProfile::Event_Shown() {
  // The gallery gets its link to the other panel before its Update, so the link is in place when
  // it refreshes. Each panel is updated first and then set to calibrated, so every showing starts
  // in that state.
  containerGallery_->SetProofTune(containerProofTune_);
  containerGallery_->Update();
  containerGallery_->SetIsCalibrated(true);
  containerProofTune_->Update();
  containerProofTune_->SetIsCalibrated(true);
  // The switch follows the calibrated state without a flip of its own, so
  // that its label says what the display shows after an uncalibrated visit.
  containerProofTune_->ShowSwitchAs(true);
  containerProofTune_->Refresh();
  OmbrixStageContainer::Event_Shown();
}

void stageViewProfile::Event_Hidden() {
  // The panel is told before the base class handles the hiding.
  containerProofTune_->OnHidden();
  OmbrixStageContainer::Event_Hidden();
}

// Only the gallery is told, since the sender already holds the new state.
void stageViewProfile::containerProofTune_Changed(viewProfileProofTuneParent& sender) {
  containerGallery_->SetIsCalibrated(sender.isCalibrated());
}
