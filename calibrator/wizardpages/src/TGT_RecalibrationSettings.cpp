#include "wizardpages/TGT_RecalibrationSettings.h"

#include "PageTitle.h"

TGT_RecalibrationSettings::TGT_RecalibrationSettings() { AddPageTitle(*this, "Recalibration settings"); }

void TGT_RecalibrationSettings::OnSetActive() {
  WizardSheet::mTrack = 0;
  WizardPage::OnSetActive();
}
