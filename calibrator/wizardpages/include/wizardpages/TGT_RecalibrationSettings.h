// Page 47 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_RecalibrationSettings : public WizardPage, public TGT_RecalibrationSettingsShared {
 public:
  TGT_RecalibrationSettings();
  // Every activation starts the track over (normal).
  void OnSetActive() override;
};
