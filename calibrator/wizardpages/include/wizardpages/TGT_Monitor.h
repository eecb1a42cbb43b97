// Page 53 of the classic wizard in least form: its title and the display selection panel.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

class TGT_Monitor : public WizardPage, public MultimonitorWizardPage {
 public:
  TGT_Monitor();

  SelectMonitorControl& m_selectMonitorControl;

  void OnSetActive() override;
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  void OnMonitorSelectPopupChange() override;
};
