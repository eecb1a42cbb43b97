// Page 12 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class INF_Introduction : public WizardPage {
 public:
  INF_Introduction();
};
