// The proof/tune panel beside the view-profile gallery: the proof tab
// (viewProfileTavrelProof) and the tune tab (viewProfileTavrelTune) under a
// tab bar, which slide past each other when the tab changes, and the
// calibrated switch. The stage's tuning commands and the display go to the
// tune tab; the calibrated state is the tune tab's view (uncalibrated: the
// tuning parked, the display linear). Whether the tune tab can be edited
// follows the display's current profile: only one made by this program is
// tuned, and the switch is usable only for a profile that can be proofed.
#pragma once

#include <memory>
#include <vector>

#include "globals/PluginClasses.h"
#include "graffiti/animator.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/switch.h"
#include "toolkit/tab_bar.h"
#include "viewprofile/viewProfileTavrelProof.h"
#include "viewprofile/viewProfileTavrelTune.h"

class viewProfileProofTuneParent : public TavrelUI::OmbrixContainer {
 public:
  static constexpr int kWidth = 497, kHeight = 480;

  viewProfileProofTuneParent();

  // The tune tab's display; reading takes Globals::gGamma when none was set
  // and reloads the tuning, setting a display reloads it.
  plugins::Lumtra GammaObject() { return tuneTab_->GammaObject(); }
  void SetGammaObject(const plugins::Lumtra& display) { tuneTab_->SetGammaObject(display); }

  // The tune tab's view. Neither the switch nor its label is touched.
  bool isCalibrated() const { return tuneTab_->ShowCalibrated(); }
  void SetIsCalibrated(bool calibrated);

  bool IsDirty() const { return tuneTab_->isDirty(); }
  // The stage went away: a slide that was running ends at its end places.
  void OnHidden();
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
  viewProfileTavrelProof& proofTab() const { return *proofTab_; }
  // The tab content shown; setting another one slides it in.
  TavrelUI::OmbrixContainer* currentContainer() const { return mcurrentContainer; }
  void SetCurrentContainer(TavrelUI::OmbrixContainer* container);
  // The display's current profile was made by this program.
  bool IsTunable();
  // A slide of the tab contents runs.
  bool Sliding() const { return !slideEnds_.empty(); }
  viewProfileTavrelTune& tuneTab() const { return *tuneTab_; }
  TavrelUI::OmbrixSwitch& calibratedSwitch() const { return *switch_; }
  TavrelUI::OmbrixHeaderControl& calibratedLabel() const { return *switchLabel_; }

 protected:
  // The stage's refresh: the tune tab reloads from the viewed display, and
  // the switch and the tune tab follow what its current profile allows.
  void Event_Update() override;

 private:
  void tabbarProofTune_Opening();
  void tabbarProofTune_SelectionChanged();
  void switchCalibrated_ValueChanged();
  void setSwitchLabel(bool calibrated);
  plugins::Lumtra viewedDisplay() const;
  int tabIndexFromContainer(const TavrelUI::OmbrixContainer* container) const;
  void slideProgress(const graffiti::AnimatorOperation& operation, double value);
  void slideComplete();
  // Puts a running slide's contents at their end places at once.
  void finishSlide();
  // Places a tab content at `left`; of a content away from its resting
  // place only the part over the tab area shows.
  void placeContent(TavrelUI::OmbrixContainer& content, int left);
  TavrelUI::OmbrixContainer* containerForTag(const fw::Variant& tag) const;

  TavrelUI::OmbrixTabBar* tabBar_ = nullptr;
  viewProfileTavrelProof* proofTab_ = nullptr;
  viewProfileTavrelTune* tuneTab_ = nullptr;
  TavrelUI::OmbrixSwitch* switch_ = nullptr;
  TavrelUI::OmbrixHeaderControl* switchLabel_ = nullptr;
  TavrelUI::OmbrixContainer* mcurrentContainer = nullptr;
  std::unique_ptr<graffiti::GraffitiAnimator> animator;
  // The running slide: each moving container and where it ends.
  struct SlideEnd {
    TavrelUI::OmbrixContainer* container;
    int left;
  };
  std::vector<SlideEnd> slideEnds_;
};
