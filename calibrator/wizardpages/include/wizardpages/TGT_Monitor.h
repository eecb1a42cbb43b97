// Page 53 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_Monitor : public WizardPage {
 public:
  TGT_Monitor();
};
