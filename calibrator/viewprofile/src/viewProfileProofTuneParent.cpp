#include "viewprofile/viewProfileProofTuneParent.h"

#include "globals/Globals.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/lock_update.h"

namespace S = TavrelUI::Strings;

namespace {

constexpr int kInner = 20, kInnerWidth = viewProfileProofTuneParent::kWidth - 2 * kInner;
constexpr int kTabTop = 64, kTabHeight = 330;
constexpr int kRowHeight = 60, kSliderTop = 30;

}  // namespace

viewProfileProofTuneParent::viewProfileProofTuneParent() {
  tabBar_ = &Add<TavrelUI::OmbrixTabBar>("tabBar", kInner, kInner, kInnerWidth, 32);
  proofTab_ = &Add<TavrelUI::OmbrixContainer>("proofTab", kInner, kTabTop, kInnerWidth, kTabHeight);
  auto& proofText = proofTab_->Add<TavrelUI::OmbrixLabelContent>("proofContent", 0, 0, kInnerWidth, kTabHeight);
  proofText.SetMultiline(true);
  proofText.SetText(S::ProfileView::ProofTune::ProofContent2025());

  tuneTab_ = &Add<TavrelUI::OmbrixContainer>("tuneTab", kInner, kTabTop, kInnerWidth, kTabHeight);
  tuneTab_->SetVisible(false);
  const std::string names[4] = {
      S::Common::WhitePointText(),
      S::ProfileView::ProofTune::MagentaLabel() + " / " + S::ProfileView::ProofTune::GreenLabel(),
      S::Common::GammaText(), S::Common::BrightnessText()};
  for (int i = 0; i < 4; ++i) {
    tuneTab_->Add<TavrelUI::OmbrixHeaderControl>("tuneLabel", 0, i * kRowHeight, kInnerWidth, 20).SetText(names[i]);
    TavrelUI::OmbrixSlider& slider =
        tuneTab_->Add<TavrelUI::OmbrixSlider>("tuneSlider", 0, i * kRowHeight + kSliderTop - 8, kInnerWidth, 24);
    slider.SetMinimum(0);
    slider.SetMaximum(100);
    slider.SetValue(kNeutral[i]);
    slider.onValueChanged = [this] { updateButtons(); };
    sliders_[i] = &slider;
  }
  buttonReset_ = &tuneTab_->Add<TavrelUI::OmbrixButton>("buttonReset", 0, 4 * kRowHeight + 20, 120, 38);
  buttonReset_->SetText(S::ProfileView::ProofTune::ResetButton());
  buttonReset_->SetType(TavrelUI::OmbrixButton::Types::Outlined);
  buttonReset_->onPressed = [this] { ResetTune(); };
  buttonSave_ = &tuneTab_->Add<TavrelUI::OmbrixButton>("buttonSave", kInnerWidth - 120, 4 * kRowHeight + 20, 120, 38);
  buttonSave_->SetText(S::ProfileView::ProofTune::SaveButton());
  buttonSave_->onPressed = [this] { SaveTune(); };

  switchLabel_ = &Add<TavrelUI::OmbrixLabelContent>("calibratedLabel", kInner, kHeight - 60, 300, 24);
  switch_ = &Add<TavrelUI::OmbrixSwitch>("calibratedSwitch", kWidth - kInner - 56, kHeight - 62, 56, 28);
  {
    TavrelUI::ScopedLockUpdate lock(*switch_);
    switch_->SetValue(true);
  }
  setSwitchLabel(true);
  switch_->onValueChanged = [this] { calibratedSwitch_ValueChanged(); };

  tabBar_->AddItem(std::make_shared<TavrelUI::OmbrixTabBarItem>(S::Common::TavrelProof()));
  tabBar_->AddItem(std::make_shared<TavrelUI::OmbrixTabBarItem>(S::Common::TavrelTune()));
  tabBar_->onSelectionChanged = [this] { tabBar_SelectionChanged(); };
  tabBar_->SetSelectedItem(tabBar_->ItemAt(0));
  updateButtons();
}

plugins::Lumtra viewProfileProofTuneParent::GammaObject() {
  if (gammaObject_.IsNil()) gammaObject_ = Globals::gGamma;
  reloadTune();
  return gammaObject_;
}

void viewProfileProofTuneParent::SetGammaObject(const plugins::Lumtra& display) {
  gammaObject_ = display;
  if (!display.IsNil()) reloadTune();
}

void viewProfileProofTuneParent::SetIsCalibrated(bool calibrated) {
  if (gammaObject_.IsNil()) gammaObject_ = Globals::gGamma;
  if (calibrated) {
    setSliders(aside_);
    if (!gammaObject_.IsNil()) {
      gammaObject_.GammaOn();
      plugins::LoadLUTFromProfile(gammaObject_);
    }
  } else {
    if (calibrated_) aside_ = sliderPositions();
    setSliders(kNeutral);
    if (!gammaObject_.IsNil()) {
      gammaObject_.GammaOff();
      gammaObject_.SetLinear();
    }
  }
  calibrated_ = calibrated;
  for (TavrelUI::OmbrixSlider* slider : sliders_) slider->SetEnabled(calibrated);
  updateButtons();
}

bool viewProfileProofTuneParent::IsDirty() const { return sliderPositions() != saved_; }

void viewProfileProofTuneParent::ResetTune() {
  saved_ = kNeutral;
  aside_ = kNeutral;
  setSliders(kNeutral);
  if (!gammaObject_.IsNil() && calibrated_) plugins::LoadLUTFromProfile(gammaObject_);
  updateButtons();
}

bool viewProfileProofTuneParent::SaveTune() {
  saved_ = sliderPositions();
  aside_ = saved_;
  updateButtons();
  return true;
}

void viewProfileProofTuneParent::UpdateTune() {
  reloadTune();
  if (!gammaObject_.IsNil() && calibrated_) plugins::LoadLUTFromProfile(gammaObject_);
}

void viewProfileProofTuneParent::SetTuneOnly() {
  tabBar_->SetVisible(false);
  proofTab_->SetVisible(false);
  tuneTab_->SetVisible(true);
}

void viewProfileProofTuneParent::SetMyCalibratedSwitchTo(bool value) {
  if (switch_->Value() == value) return;
  switch_->SetValue(value);
  RaiseChanged();
}

void viewProfileProofTuneParent::ShowSwitchAs(bool value) {
  {
    TavrelUI::ScopedLockUpdate lock(*switch_);
    switch_->SetValue(value);
  }
  setSwitchLabel(value);
}

void viewProfileProofTuneParent::Event_Update() {
  if (gammaObject_.IsNil()) gammaObject_ = Globals::gGamma;
  reloadTune();
  OmbrixContainer::Event_Update();
}

void viewProfileProofTuneParent::calibratedSwitch_ValueChanged() {
  const bool on = switch_->Value();
  setSwitchLabel(on);
  SetIsCalibrated(on);
  RaiseChanged();
}

void viewProfileProofTuneParent::tabBar_SelectionChanged() {
  const bool tune = tabBar_->SelectedItem() == tabBar_->ItemAt(1);
  proofTab_->SetVisible(!tune);
  tuneTab_->SetVisible(tune);
}

void viewProfileProofTuneParent::reloadTune() {
  aside_ = saved_;
  if (calibrated_) setSliders(saved_);
  updateButtons();
}

void viewProfileProofTuneParent::setSliders(const std::array<double, 4>& positions) {
  for (int i = 0; i < 4; ++i) {
    TavrelUI::ScopedLockUpdate lock(*sliders_[i]);
    sliders_[i]->SetValue(positions[i]);
  }
}

std::array<double, 4> viewProfileProofTuneParent::sliderPositions() const {
  std::array<double, 4> positions{};
  for (int i = 0; i < 4; ++i) positions[i] = sliders_[i]->Value();
  return positions;
}

void viewProfileProofTuneParent::updateButtons() {
  buttonSave_->SetEnabled(calibrated_ && IsDirty());
  buttonReset_->SetEnabled(calibrated_ && (sliderPositions() != kNeutral || saved_ != kNeutral));
}

void viewProfileProofTuneParent::setSwitchLabel(bool calibrated) {
  switchLabel_->SetText(calibrated ? S::Common::CalibratedText() : S::Common::UncalibratedText());
}
