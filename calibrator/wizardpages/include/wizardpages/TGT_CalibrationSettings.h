// Page 21 of the classic wizard in least form: its title and the display selection panel.
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

class TGT_CalibrationSettings : public WizardPage, public TGT_CalibrationSettingsShared, public MultimonitorWizardPage {
 public:
  TGT_CalibrationSettings();

  SelectMonitorControl& m_selectMonitorControl;

  void OnSetActive() override;
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  void OnMonitorSelectPopupChange() override;
  // The panel's answer on leaving, for the page that asks it.
  bool OnMonitorSelectKillActive();
};
