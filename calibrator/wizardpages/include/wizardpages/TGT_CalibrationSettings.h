// Page 21 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_CalibrationSettings : public WizardPage, public TGT_CalibrationSettingsShared {
 public:
  TGT_CalibrationSettings();
};
