#include "wizardpages/TGT_CalibrationSettings.h"

#include "PageTitle.h"

TGT_CalibrationSettings::TGT_CalibrationSettings()
    : m_selectMonitorControl(AddSelectMonitorControl(*this, *this, 20, 60)) {
  AddPageTitle(*this, "Calibration settings");
}

void TGT_CalibrationSettings::OnSetActive() {
  m_selectMonitorControl.OnSetActive();
  m_selectMonitorControl.SetVisible(true);
  WizardPage::OnSetActive();
}

bool TGT_CalibrationSettings::OnKillActive() { return m_selectMonitorControl.OnKillActive() && WizardPage::OnKillActive(); }

bool TGT_CalibrationSettings::IsMonitorChanged() { return m_selectMonitorControl.IsMonitorChanged(); }

void TGT_CalibrationSettings::OnMonitorSelectPopupChange() {}

bool TGT_CalibrationSettings::OnMonitorSelectKillActive() { return m_selectMonitorControl.OnKillActive(); }
