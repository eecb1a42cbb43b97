// The proof/tune panel beside the view-profile gallery: a proof tab and a
// tune tab under a tab bar, and the calibrated switch. The tune tab holds
// four sliders (white-point temperature, tint, gamma, brightness) and the
// display object it tunes; its calibrated state switches the display's
// correction and lookup table: calibrated is the profile's table (with the
// saved tuning in it), uncalibrated a linear ramp.
//
// The tuning itself is kept by the panel (the saved slider positions);
// writing it into the display's profile belongs to the tuning screens.
#pragma once

#include <array>
#include <functional>

#include "globals/PluginClasses.h"
#include "toolkit/button.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/slider.h"
#include "toolkit/switch.h"
#include "toolkit/tab_bar.h"

class viewProfileProofTuneParent : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 497, kHeight = 480;
  enum Slider { kWhitePoint = 0, kTint = 1, kGamma = 2, kBrightness = 3 };
  // The sliders' neutral positions (no tuning).
  static constexpr std::array<double, 4> kNeutral{50, 50, 50, 100};

  viewProfileProofTuneParent();

  // The display tuned here; reading takes Globals::gGamma when none was set.
  // Both reload the tune tab from that display (setting only when it is not
  // nil).
  plugins::Lumtra GammaObject();
  void SetGammaObject(const plugins::Lumtra& display);

  // True: the sliders' positions from before going uncalibrated come back,
  // the display's correction is on and its profile's table is loaded.
  // False: the positions are kept aside, the sliders go neutral, the
  // correction is off and a linear ramp is loaded.
  bool isCalibrated() const { return calibrated_; }
  void SetIsCalibrated(bool calibrated);

  // Any slider differs from its saved position.
  bool IsDirty() const;
  // The tune tab does nothing on hiding.
  void OnHidden() {}
  // Sliders back to neutral and the tuning removed: the saved positions
  // become neutral and the profile's table is loaded again.
  void ResetTune();
  // Keeps the slider positions as the saved tuning; True.
  bool SaveTune();
  // The saved tuning again: sliders to the saved positions, the profile's
  // table loaded.
  void UpdateTune();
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
  TavrelUI::OmbrixContainer& tuneTab() const { return *tuneTab_; }
  TavrelUI::OmbrixSlider& tuneSlider(Slider which) const { return *sliders_[which]; }
  TavrelUI::OmbrixSwitch& calibratedSwitch() const { return *switch_; }
  TavrelUI::OmbrixLabelContent& calibratedLabel() const { return *switchLabel_; }
  TavrelUI::OmbrixButton& buttonSave() const { return *buttonSave_; }
  TavrelUI::OmbrixButton& buttonReset() const { return *buttonReset_; }

 protected:
  // The stage's refresh: the tune tab reloads from the viewed display.
  void Event_Update() override;

 private:
  void calibratedSwitch_ValueChanged();
  void tabBar_SelectionChanged();
  void reloadTune();
  void setSliders(const std::array<double, 4>& positions);
  std::array<double, 4> sliderPositions() const;
  void updateButtons();
  void setSwitchLabel(bool calibrated);

  plugins::Lumtra gammaObject_;
  bool calibrated_ = true;
  std::array<double, 4> saved_ = kNeutral;  // the saved tuning
  std::array<double, 4> aside_ = kNeutral;  // the positions while uncalibrated
  TavrelUI::OmbrixTabBar* tabBar_ = nullptr;
  TavrelUI::OmbrixContainer* proofTab_ = nullptr;
  TavrelUI::OmbrixContainer* tuneTab_ = nullptr;
  std::array<TavrelUI::OmbrixSlider*, 4> sliders_{};
  TavrelUI::OmbrixSwitch* switch_ = nullptr;
  TavrelUI::OmbrixLabelContent* switchLabel_ = nullptr;
  TavrelUI::OmbrixButton* buttonSave_ = nullptr;
  TavrelUI::OmbrixButton* buttonReset_ = nullptr;
};
