// Page 43 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class CAL_SaveTarget : public WizardPage {
 public:
  CAL_SaveTarget();
};
