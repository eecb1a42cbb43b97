// Page 47 of the classic wizard in least form: its title and the display selection panel.
// Every activation starts the track over (normal).
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

class TGT_RecalibrationSettings : public WizardPage, public TGT_RecalibrationSettingsShared, public MultimonitorWizardPage {
 public:
  TGT_RecalibrationSettings();

  SelectMonitorControl& m_selectMonitorControl;

  void OnSetActive() override;
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  void OnMonitorSelectPopupChange() override;
  // The panel's answer on leaving, for the page that asks it.
  bool OnMonitorSelectKillActive();
};
