// Page 15 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_IdentifyControls : public WizardPage {
 public:
  TGT_IdentifyControls();
};
