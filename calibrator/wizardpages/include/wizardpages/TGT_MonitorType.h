// Page 25 of the classic wizard in least form: its title and the display selection panel.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

class TGT_MonitorType : public WizardPage, public MultimonitorWizardPage {
 public:
  TGT_MonitorType();

  SelectMonitorControl& m_selectMonitorControl;

  void OnSetActive() override;
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  void OnMonitorSelectPopupChange() override;
};
