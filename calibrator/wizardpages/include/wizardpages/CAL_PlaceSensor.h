// Page 1 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class CAL_PlaceSensor : public WizardPage {
 public:
  CAL_PlaceSensor();
};
