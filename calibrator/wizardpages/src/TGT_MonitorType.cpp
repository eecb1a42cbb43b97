#include "wizardpages/TGT_MonitorType.h"

#include "PageTitle.h"

TGT_MonitorType::TGT_MonitorType()
    : m_selectMonitorControl(AddSelectMonitorControl(*this, *this, 20, 60)) {
  AddPageTitle(*this, "Display type");
}

void TGT_MonitorType::OnSetActive() {
  m_selectMonitorControl.OnSetActive();
  m_selectMonitorControl.SetVisible(false);
  m_selectMonitorControl.m_switchImmidiately = true;
  WizardPage::OnSetActive();
}

bool TGT_MonitorType::OnKillActive() { return m_selectMonitorControl.OnKillActive() && WizardPage::OnKillActive(); }

bool TGT_MonitorType::IsMonitorChanged() { return m_selectMonitorControl.IsMonitorChanged(); }

void TGT_MonitorType::OnMonitorSelectPopupChange() {}
