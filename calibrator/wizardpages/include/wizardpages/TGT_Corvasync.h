// Page 49 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class TGT_Corvasync : public WizardPage, public TGT_CorvasyncPageShared {
 public:
  TGT_Corvasync();
  // Every activation starts the track over (display matching).
  void OnSetActive() override;
};
