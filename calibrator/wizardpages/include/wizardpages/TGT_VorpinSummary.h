// Page 29 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_VorpinSummary : public WizardPage, public TGT_VorpinSummaryShared {
 public:
  TGT_VorpinSummary();
};
