#include "wizardpages/TGT_RecalibrationSettings.h"

#include "PageTitle.h"

TGT_RecalibrationSettings::TGT_RecalibrationSettings()
    : m_selectMonitorControl(AddSelectMonitorControl(*this, *this, 20, 60)) {
  AddPageTitle(*this, "Recalibration settings");
}

void TGT_RecalibrationSettings::OnSetActive() {
  WizardSheet::mTrack = 0;
  m_selectMonitorControl.OnSetActive();
  m_selectMonitorControl.SetVisible(true);
  WizardPage::OnSetActive();
}

bool TGT_RecalibrationSettings::OnKillActive() { return m_selectMonitorControl.OnKillActive() && WizardPage::OnKillActive(); }

bool TGT_RecalibrationSettings::IsMonitorChanged() { return m_selectMonitorControl.IsMonitorChanged(); }

void TGT_RecalibrationSettings::OnMonitorSelectPopupChange() {}

bool TGT_RecalibrationSettings::OnMonitorSelectKillActive() { return m_selectMonitorControl.OnKillActive(); }
