// Page 6 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class CLR_KelvinSlider : public WizardPage {
 public:
  CLR_KelvinSlider();
};
