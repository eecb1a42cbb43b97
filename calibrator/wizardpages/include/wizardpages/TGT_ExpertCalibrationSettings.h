// Page 24 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_ExpertCalibrationSettings : public WizardPage, public TGT_ExpertCalibrationSettingsShared {
 public:
  TGT_ExpertCalibrationSettings();
  // Every activation starts the track over (normal).
  void OnSetActive() override;
};
