// The classic wizard's profile-overview page in least form: the gamut chart
// the page has drawn (FilledGamut, nil until it has drawn one), which the
// printed display information carries. Its drawing and its buttons are the
// page's own work.
#pragma once

#include "fw/picture.h"
#include "wizardframe/WizardSheet.h"

class CAL_ProfileOverview : public WizardPage {
 public:
  using WizardPage::WizardPage;

  fw::Picture FilledGamut;
};
