// Page 54 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class INF_SoftProofWorkflow : public WizardPage {
 public:
  INF_SoftProofWorkflow();
};
