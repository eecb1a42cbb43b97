// Page 46 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class CAL_ProfileCreated : public WizardPage {
 public:
  CAL_ProfileCreated();
};
