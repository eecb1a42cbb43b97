// Page 5 of the classic wizard: set the display's colour-temperature preset
// to the target white.
#pragma once

#include "wizardpages/KelvinPage.h"

class CLR_KelvinPreset : public KelvinPage {
 public:
  CLR_KelvinPreset();
  HelpRectangle& Canvas2() const { return Panel(); }
  fw::Canvas& Canvas3() const { return Picture(); }

 private:
  void Layout();
  void CreateControls();
};
