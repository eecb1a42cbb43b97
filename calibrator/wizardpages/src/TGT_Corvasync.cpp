#include "wizardpages/TGT_Corvasync.h"

#include "PageTitle.h"

TGT_Corvasync::TGT_Corvasync() { AddPageTitle(*this, "Choose the displays to match"); }

void TGT_Corvasync::OnSetActive() {
  WizardSheet::mTrack = 1;
  WizardPage::OnSetActive();
}
