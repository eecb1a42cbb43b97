// Page 0 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class CAL_BeforeAfter : public WizardPage, public CAL_BeforeAfterShared {
 public:
  CAL_BeforeAfter();
};
