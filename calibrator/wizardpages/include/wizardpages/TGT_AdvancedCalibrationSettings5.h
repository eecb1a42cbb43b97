// Page 22 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_AdvancedCalibrationSettings5 : public WizardPage, public TGT_AdvancedCalibrationSettings5Shared {
 public:
  TGT_AdvancedCalibrationSettings5();
};
