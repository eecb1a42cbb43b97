// CrossHair: one bar of the cross that can mark the middle of the display
// being measured. A borderless classic window (HackWindow), 300 x 300 as
// designed, not resizable, without title or buttons, hidden until shown;
// HackWindow paints it all over in the classic background colour, so a thin
// instance shows as a solid light-grey line over whatever lies beneath. Its
// owner sets its bounds, shows it and closes it.
#pragma once

#include "dialogs/HackWindow.h"

class CrossHair : public HackWindow {
 public:
  static constexpr int kDesignSize = 300;

  CrossHair();

 private:
  void Layout();
  void CreateControls();
};
