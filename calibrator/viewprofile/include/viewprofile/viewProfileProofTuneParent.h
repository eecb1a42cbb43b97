// The proof/tune panel beside the view-profile gallery: a proof tab and the
// tune tab (viewProfileTavrelTune) under a tab bar, and the calibrated
// switch. The stage's tuning commands and the display go to the tune tab;
// the calibrated state is the tune tab's view (uncalibrated: the tuning
// parked, the display linear) and, until the profile checks of the tab
// parent come, also whether its sliders can be used.
#pragma once

#include "globals/PluginClasses.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/switch.h"
#include "toolkit/tab_bar.h"
#include "viewprofile/viewProfileTavrelTune.h"

class viewProfileProofTuneParent : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 497, kHeight = 480;

  viewProfileProofTuneParent();

  // The tune tab's display; reading takes Globals::gGamma when none was set
  // and reloads the tuning, setting a display reloads it.
  plugins::Lumtra GammaObject() { return tuneTab_->GammaObject(); }
  void SetGammaObject(const plugins::Lumtra& display) { tuneTab_->SetGammaObject(display); }

  // The tune tab's view; its sliders and fields are usable while calibrated.
  // The switch is not touched.
  bool isCalibrated() const { return tuneTab_->ShowCalibrated(); }
  void SetIsCalibrated(bool calibrated);

  bool IsDirty() const { return tuneTab_->isDirty(); }
  void OnHidden() { tuneTab_->OnHidden(); }
  void ResetTune() { tuneTab_->Reset(); }
  // True only when the tuning was written into the display's profile.
  bool SaveTune() { return tuneTab_->Save(); }
  void UpdateTune() { tuneTab_->Update(); }
  // Only the tune tab, in the proof tab's place; no tab bar.
  void SetTuneOnly();
  // When the switch differs from value: sets it (it slides, and its end is
  // handled as a flip by the user) and raises Changed.
  void SetMyCalibratedSwitchTo(bool value);
  // Puts the switch and its label at the value without a flip: no slide,
  // no handler, no Changed.
  void ShowSwitchAs(bool value);

  TavrelUI::OmbrixTabBar& tabBar() const { return *tabBar_; }
  TavrelUI::OmbrixContainer& proofTab() const { return *proofTab_; }
  viewProfileTavrelTune& tuneTab() const { return *tuneTab_; }
  TavrelUI::OmbrixSwitch& calibratedSwitch() const { return *switch_; }
  TavrelUI::OmbrixLabelContent& calibratedLabel() const { return *switchLabel_; }

 protected:
  // The stage's refresh: the tune tab reloads from the viewed display.
  void Event_Update() override;

 private:
  void calibratedSwitch_ValueChanged();
  void tabBar_SelectionChanged();
  void setSwitchLabel(bool calibrated);

  TavrelUI::OmbrixTabBar* tabBar_ = nullptr;
  TavrelUI::OmbrixContainer* proofTab_ = nullptr;
  viewProfileTavrelTune* tuneTab_ = nullptr;
  TavrelUI::OmbrixSwitch* switch_ = nullptr;
  TavrelUI::OmbrixLabelContent* switchLabel_ = nullptr;
};
