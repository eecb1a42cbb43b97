// Page 20 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_Curve : public WizardPage {
 public:
  TGT_Curve();
};
