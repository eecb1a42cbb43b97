// Page 51 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_MakeModel : public WizardPage {
 public:
  TGT_MakeModel();
};
