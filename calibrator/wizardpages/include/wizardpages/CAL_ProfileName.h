// Page 2 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class CAL_ProfileName : public WizardPage {
 public:
  CAL_ProfileName();
};
