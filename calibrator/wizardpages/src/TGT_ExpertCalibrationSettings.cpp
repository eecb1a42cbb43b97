#include "wizardpages/TGT_ExpertCalibrationSettings.h"

#include "PageTitle.h"

TGT_ExpertCalibrationSettings::TGT_ExpertCalibrationSettings() { AddPageTitle(*this, "Expert console"); }

void TGT_ExpertCalibrationSettings::OnSetActive() {
  WizardSheet::mTrack = 0;
  WizardPage::OnSetActive();
}
