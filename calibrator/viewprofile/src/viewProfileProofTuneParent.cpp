#include "viewprofile/viewProfileProofTuneParent.h"

#include "mainwindow/TavrelUI_Strings.h"
#include "toolkit/lock_update.h"

namespace S = TavrelUI::Strings;

namespace {

// The tab bar and the switch share the top row; both tabs stand below it.
constexpr int kTabLeft = 17, kTabTop = 58;
constexpr int kSwitchLeft = 330, kSwitchTop = 16, kSwitchWidth = 56, kSwitchHeight = 28;

}  // namespace

viewProfileProofTuneParent::viewProfileProofTuneParent() {
  tabBar_ = &Add<TavrelUI::OmbrixTabBar>("tabBar", kTabLeft, 14, 300, 32);
  proofTab_ = &Add<TavrelUI::OmbrixContainer>("proofTab", kTabLeft, kTabTop, viewProfileTavrelTune::kWidth,
                                               viewProfileTavrelTune::kHeight);
  auto& proofText = proofTab_->Add<TavrelUI::OmbrixLabelContent>("proofContent", 11, 11,
                                                                 viewProfileTavrelTune::kWidth - 22, 300);
  proofText.SetMultiline(true);
  proofText.SetText(S::ProfileView::ProofTune::ProofContent2025());

  tuneTab_ = &Add<viewProfileTavrelTune>("tuneTab", kTabLeft, kTabTop, viewProfileTavrelTune::kWidth,
                                         viewProfileTavrelTune::kHeight);
  tuneTab_->SetVisible(false);

  switch_ = &Add<TavrelUI::OmbrixSwitch>("calibratedSwitch", kSwitchLeft, kSwitchTop, kSwitchWidth, kSwitchHeight);
  switchLabel_ = &Add<TavrelUI::OmbrixLabelContent>("calibratedLabel", kSwitchLeft + kSwitchWidth + 8, kSwitchTop + 2,
                                                    kWidth - kSwitchLeft - kSwitchWidth - 8 - 12, 24);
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
}

void viewProfileProofTuneParent::SetIsCalibrated(bool calibrated) {
  tuneTab_->SetShowCalibrated(calibrated);
  tuneTab_->SetCanModify(calibrated);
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
  tuneTab_->Update();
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

void viewProfileProofTuneParent::setSwitchLabel(bool calibrated) {
  switchLabel_->SetText(calibrated ? S::Common::CalibratedText() : S::Common::UncalibratedText());
}
