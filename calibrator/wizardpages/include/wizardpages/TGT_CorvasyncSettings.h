// Page 41 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_CorvasyncSettings : public WizardPage {
 public:
  TGT_CorvasyncSettings();
};
