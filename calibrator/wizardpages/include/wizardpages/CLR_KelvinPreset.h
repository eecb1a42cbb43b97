// Page 5 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class CLR_KelvinPreset : public WizardPage {
 public:
  CLR_KelvinPreset();
};
