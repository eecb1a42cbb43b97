// Page 6 of the classic wizard: set the display's colour-temperature slider
// to the target white.
#pragma once

#include "wizardpages/KelvinPage.h"

class CLR_KelvinSlider : public KelvinPage {
 public:
  CLR_KelvinSlider();
  HelpRectangle& Rectangle1() const { return Panel(); }
  fw::Canvas& Canvas1() const { return Picture(); }

 private:
  void Layout();
  void CreateControls();
};
