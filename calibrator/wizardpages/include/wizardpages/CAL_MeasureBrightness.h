// Page 35 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class CAL_MeasureBrightness : public WizardPage {
 public:
  CAL_MeasureBrightness();
};
