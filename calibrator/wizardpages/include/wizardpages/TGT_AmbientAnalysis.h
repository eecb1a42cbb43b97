// Page 18 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_AmbientAnalysis : public WizardPage {
 public:
  TGT_AmbientAnalysis();
};
