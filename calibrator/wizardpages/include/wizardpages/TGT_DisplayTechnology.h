// Page 52 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_DisplayTechnology : public WizardPage {
 public:
  TGT_DisplayTechnology();
};
