// Page 25 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/WizardSheet.h"

class TGT_MonitorType : public WizardPage {
 public:
  TGT_MonitorType();
};
