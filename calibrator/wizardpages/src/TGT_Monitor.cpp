#include "wizardpages/TGT_Monitor.h"

#include "PageTitle.h"

TGT_Monitor::TGT_Monitor()
    : m_selectMonitorControl(AddSelectMonitorControl(*this, *this, 20, 60)) {
  AddPageTitle(*this, "Select the display");
}

void TGT_Monitor::OnSetActive() {
  m_selectMonitorControl.OnSetActive();
  m_selectMonitorControl.SetVisible(true);
  m_selectMonitorControl.m_switchImmidiately = true;
  WizardPage::OnSetActive();
}

bool TGT_Monitor::OnKillActive() { return m_selectMonitorControl.OnKillActive() && WizardPage::OnKillActive(); }

bool TGT_Monitor::IsMonitorChanged() { return m_selectMonitorControl.IsMonitorChanged(); }

void TGT_Monitor::OnMonitorSelectPopupChange() {}
