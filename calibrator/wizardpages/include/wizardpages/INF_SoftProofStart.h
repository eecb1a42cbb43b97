// Page 55 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class INF_SoftProofStart : public WizardPage {
 public:
  INF_SoftProofStart();
};
