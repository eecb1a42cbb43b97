// Page 23 of the classic wizard, the profile overview, in least form: it
// shows its title and keeps the gamut chart it has drawn (FilledGamut, nil
// until it has drawn one), which the printed display information carries.
#pragma once

#include "fw/picture.h"
#include "wizardframe/WizardSheet.h"

class CAL_ProfileOverview : public WizardPage {
 public:
  CAL_ProfileOverview();

  fw::Picture FilledGamut;
};
