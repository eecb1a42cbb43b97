// Page 24 of the classic wizard in least form: its title and the display selection panel.
// Every activation starts the track over (normal).
#pragma once

#include "wizardframe/PageState.h"
#include "wizardframe/WizardSheet.h"
#include "wizardpages/SelectMonitorControl.h"

class TGT_ExpertCalibrationSettings : public WizardPage, public TGT_ExpertCalibrationSettingsShared, public MultimonitorWizardPage {
 public:
  TGT_ExpertCalibrationSettings();

  SelectMonitorControl& m_selectMonitorControl;

  void OnSetActive() override;
  bool OnKillActive() override;
  bool IsMonitorChanged() override;
  void OnMonitorSelectPopupChange() override;
};
