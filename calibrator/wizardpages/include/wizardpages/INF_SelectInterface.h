// Page 4 of the classic wizard in least form: it shows its title.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"

class INF_SelectInterface : public WizardPage, public INF_SelectInterfaceShared {
 public:
  INF_SelectInterface();
  // Every activation starts the track over (normal).
  void OnSetActive() override;
};
