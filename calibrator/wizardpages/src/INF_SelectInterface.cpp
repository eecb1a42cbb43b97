#include "wizardpages/INF_SelectInterface.h"

#include "PageTitle.h"

INF_SelectInterface::INF_SelectInterface() { AddPageTitle(*this, "Choose a workflow"); }

void INF_SelectInterface::OnSetActive() {
  WizardSheet::mTrack = 0;
  WizardPage::OnSetActive();
}
