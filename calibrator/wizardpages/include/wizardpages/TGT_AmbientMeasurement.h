// Page 34 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_AmbientMeasurement : public WizardPage {
 public:
  TGT_AmbientMeasurement();
};
