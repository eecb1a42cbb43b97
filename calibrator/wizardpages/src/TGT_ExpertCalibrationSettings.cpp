#include "wizardpages/TGT_ExpertCalibrationSettings.h"

#include "PageTitle.h"

TGT_ExpertCalibrationSettings::TGT_ExpertCalibrationSettings()
    : m_selectMonitorControl(AddSelectMonitorControl(*this, *this, 20, 60)) {
  AddPageTitle(*this, "Expert console");
}

void TGT_ExpertCalibrationSettings::OnSetActive() {
  WizardSheet::mTrack = 0;
  m_selectMonitorControl.m_switchImmidiately = false;
  m_selectMonitorControl.OnSetActive();
  m_selectMonitorControl.SetVisible(true);
  WizardPage::OnSetActive();
}

bool TGT_ExpertCalibrationSettings::OnKillActive() { return m_selectMonitorControl.OnKillActive() && WizardPage::OnKillActive(); }

bool TGT_ExpertCalibrationSettings::IsMonitorChanged() { return m_selectMonitorControl.IsMonitorChanged(); }

void TGT_ExpertCalibrationSettings::OnMonitorSelectPopupChange() {}
