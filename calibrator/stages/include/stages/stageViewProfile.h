// The view-profile stage: the gallery of sample images beside the proof/tune
// panel, kept in one calibrated state. Each showing refreshes both panels
// and puts both, and the calibrated switch, in the calibrated state, which
// loads the display's calibrated table with its saved tuning. Reads and
// writes no flow data; the tuning operations pass to the proof/tune panel.
#pragma once

#include "fw/json.h"
#include "globals/PluginClasses.h"
#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "viewprofile/viewProfileGallery.h"
#include "viewprofile/viewProfileProofTuneParent.h"

class stageViewProfile : public TavrelUI::OmbrixStageContainer {
 public:
  explicit stageViewProfile(const fw::JSONItem& data);

  // Reading: the proof/tune panel's. Setting: the gallery's first, then the
  // panel's.
  plugins::Lumtra GammaObject() const;
  void SetGammaObject(const plugins::Lumtra& display);
  bool IsCalibrated() const;
  void SetIsCalibrated(bool calibrated);

  bool isDirty() const;
  bool SaveTune();
  void ResetTune();
  void UpdateTune();
  void SetTuneOnly();
  void SetCalibratedSwitchTo(bool value);

  TavrelUI::OmbrixHeaderLarge& header() const { return *header_; }
  viewProfileGallery& containerGallery() const { return *containerGallery_; }
  viewProfileProofTuneParent& containerProofTune() const { return *containerProofTune_; }

 protected:
  void Event_Shown() override;
  void Event_Hidden() override;

 private:
  void containerProofTune_Changed(viewProfileProofTuneParent& sender);

  TavrelUI::OmbrixHeaderLarge* header_ = nullptr;
  viewProfileGallery* containerGallery_ = nullptr;
  viewProfileProofTuneParent* containerProofTune_ = nullptr;
};
